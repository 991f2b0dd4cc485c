#!/usr/bin/env bash
# Compares how fast Brevimo's first window appears with a bare Qt window's, on a private Xvfb and
# a private session bus. Run after a build: bench/startup.sh [runs, default 15]
set -euo pipefail
# A desktop session has a session bus; without one Qt would start dbus-launch at every start.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
copy=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$copy"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$copy/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The program keeps its settings beside itself: run a copy in a folder of its own.
mkdir "$copy/bin"
cp -r "$root/build/bin/." "$copy/bin/"
"$root/build/bench/bench_startup_time" "$runs" "$root/build/bench/bench_bare_window"
"$root/build/bench/bench_startup_time" "$runs" "$copy/bin/brevimo"
