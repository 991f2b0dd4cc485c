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
. "$root/bench/servers.sh"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
# A sound server, as on a desktop: the program starts audio with its first countdown.
export SDL_AUDIODRIVER=pulseaudio
bench_pulse
# The program keeps its settings beside itself: run a copy in a folder of its own.
mkdir "$work/bin"
cp -r "$root/build/bin/." "$work/bin/"
bare=${3:-$root/build/bench/bench_bare_window}
brevimo=$work/bin/brevimo
bench=$root/build/bench/bench_startup_time
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

bench_xvfb
DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb "$bench" x11 "$runs" "$bare" "$brevimo"
DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb "$bench" memory "$memoryRuns" "$bare" "$brevimo"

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
