#!/usr/bin/env bash
# What a countdown costs with an X11 tray (trayer, XEmbed) on the screen: CPU time and wake-ups of
# the program counting (bench_audio_cost counting, whose window shows the tray icon) against the bare
# window that sets its title every second as the program's does (bench_bare_window S title), run in
# turns on a private X server and sound server.
#
#   bench/tray_cost.sh [build folder, default build] [seconds per measurement, default 20] [rounds, default 3]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-20}
rounds=${3:-3}
. "$(dirname "$0")/servers.sh"
export XDG_RUNTIME_DIR=$work
bench_pulse
bench_xvfb
export DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio
# No StatusNotifier watcher on this session: Qt uses the XEmbed tray.
trayer >"$work/trayer.log" 2>&1 &
pids+=($!)
sleep 2 # the tray takes its selection
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# Each line reads "<what>: <cpu> s of CPU time, <n> wake-ups over <s> s".
cpu() { sed -E 's/.*: ([0-9.]+) s of CPU time.*/\1/' <<<"$1"; }
wakeups() { sed -E 's/.*, ([0-9]+) wake-ups.*/\1/' <<<"$1"; }
for round in $(seq "$rounds"); do
    "$build/bench/bench_bare_window" "$seconds"
    titled=$("$build/bench/bench_bare_window" "$seconds" title)
    counting=$("$build/bench/bench_audio_cost" counting "$seconds")
    printf '%s\n%s\n' "$titled" "$counting"
    awk -v c="$(cpu "$counting")" -v w="$(wakeups "$counting")" -v bc="$(cpu "$titled")" \
        -v bw="$(wakeups "$titled")" -v r="$round" \
        'BEGIN { printf "round %d: %.2f times the CPU time and %.2f times the wake-ups of the bare window with title\n", r, c / bc, w / bw }'
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
