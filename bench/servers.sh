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
