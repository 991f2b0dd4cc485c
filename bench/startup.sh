#!/usr/bin/env bash
# Compares how fast Brevimo's first window appears with a bare Qt window's, the two started in turns,
# on X11 (a private Xvfb) and on Wayland (a private headless weston), with a private session bus and
# sound server; then their memory 3 seconds after the start. Run after a build:
#   bench/startup.sh [runs, default 21] [memory runs, default 7] [yardstick, default the bare window]
# (another build's brevimo as the yardstick, in a folder of its own, compares two builds).
set -euo pipefail
# A desktop session has a session bus; without one Qt would start dbus-launch at every start.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-21}
memoryRuns=${2:-7}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
# A sound server, as on a desktop: the program starts audio once its window shows.
export PULSE_RUNTIME_PATH=$work PULSE_STATE_PATH=$work PULSE_SERVER=unix:$work/native
export PULSE_CLIENTCONFIG=$work/client.conf SDL_AUDIODRIVER=pulseaudio
echo "autospawn = no" >"$work/client.conf"
HOME=$work pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=stderr -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
    -L "module-null-sink sink_name=speakers" 2>"$work/pulse.log" &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { cat "$work/pulse.log"; exit 1; }
# The program keeps its settings beside itself: run a copy in a folder of its own.
mkdir "$work/bin"
cp -r "$root/build/bin/." "$work/bin/"
bare=${3:-$root/build/bench/bench_bare_window}
brevimo=$work/bin/brevimo
bench=$root/build/bench/bench_startup_time
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; exit 1; }
DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb "$bench" x11 "$runs" "$bare" "$brevimo"
DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb "$bench" memory "$memoryRuns" "$bare" "$brevimo"

weston --backend=headless-backend.so --socket=bench --width=1280 --height=800 --idle-time=0 --no-config \
    --logger-scopes=proto --log="$work/weston.log" 2>"$work/weston.err" &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/bench" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/bench" ] || { cat "$work/weston.err"; exit 1; }
sleep 1 # the shell's own clients start
(
    unset DISPLAY
    export WAYLAND_DISPLAY=bench QT_QPA_PLATFORM=wayland
    "$bench" wayland "$work/weston.log" "$runs" "$bare" "$brevimo"
    "$bench" memory "$memoryRuns" "$bare" "$brevimo"
)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
