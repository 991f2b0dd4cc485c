# The private servers that the bench scripts run the programs against, in a work folder of the run's
# own; everything started here is stopped, and the folder removed, when the script ends. Source it:
#   . "$(dirname "$0")/servers.sh"
work=$(mktemp -d)
pids=()
bench_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap bench_cleanup EXIT

# A PulseAudio server with a null sink as the default sink, as users run one but without a sound
# card; its clients in this script find it through the exported variables.
bench_pulse() {
    export PULSE_RUNTIME_PATH=$work PULSE_STATE_PATH=$work PULSE_SERVER=unix:$work/native
    export PULSE_CLIENTCONFIG=$work/client.conf
    echo "autospawn = no" >"$work/client.conf"
    HOME=$work pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --log-target=stderr -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
        -L "module-null-sink sink_name=speakers" 2>"$work/pulse.log" &
    pids+=($!)
    for _ in $(seq 200); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    cat "$work/pulse.log"
    return 1
}

# An X server (Xvfb); its display, ":N", in xdisplay.
bench_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; return 1; }
    xdisplay=:$(head -1 "$work/display")
}

# A window manager on the X server of bench_xvfb (twm, as small as they come): without one an X11
# window cannot be minimised. It places each window where its program asks, at once, and a
# minimised window is unmapped without an icon. Stop it with
# bench_wm_stop; its pid is in wm_pid.
bench_wm() {
    cat >"$work/twmrc" <<'TWMRC'
RandomPlacement
UsePPosition "on"
NoGrabServer
IconifyByUnmapping
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
TWMRC
    # Xvfb has no fonts but its built-in "fixed", which the C locale's font set can take.
    DISPLAY=$xdisplay LANG=C LC_ALL=C twm -f "$work/twmrc" 2>"$work/twm.log" &
    wm_pid=$!
    pids+=($wm_pid)
    # twm manages the screen once it holds the root window's substructure redirection, which a
    # second client then fails to take; xprop cannot tell, so give it a moment.
    sleep 1
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/twm.log"; return 1; }
}

bench_wm_stop() {
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
}
