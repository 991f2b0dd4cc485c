#!/usr/bin/env bash
# Runs the cost benchmarks as the README reports them, with the windows mapped on an X server (Xvfb)
# and sound going to a PulseAudio server with a null sink as the default sink, as users run one but
# without a sound card. Both servers are private to this run and stopped at its end; a window manager
# (twm) runs only while windows are minimised.
#
#   bench/run_cost.sh [build folder, default build] [seconds per measurement, default 60] [rounds,
#                     default 1] [windows, default 20]
#
# Each round measures in turns: the bare window, with and without the time in its title; the
# program's window idle and counting; N bare windows against N counting timers; the same with all
# windows but the first minimised, against as many minimised bare windows. Then it prints each
# measurement's ratio to its yardstick. The alarm latency is measured once, at the end.
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
rounds=${3:-1}
windows=${4:-20}
. "$(dirname "$0")/servers.sh"
export XDG_RUNTIME_DIR=$work
bench_pulse
bench_xvfb
export DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio
bare_window=$build/bench/bench_bare_window
audio_cost=$build/bench/bench_audio_cost

# Each cost line reads "<what>: <cpu> s of CPU time, <n> wake-ups over <s> s", each memory line
# "memory: <MiB> MiB a window over <n> windows (...)".
cpu() { sed -E 's/.*: ([0-9.]+) s of CPU time.*/\1/' <<<"$1"; }
wakeups() { sed -E 's/.*, ([0-9]+) wake-ups.*/\1/' <<<"$1"; }
perWindow() { sed -nE 's/^memory: ([0-9.]+) MiB a window.*/\1/p' <<<"$1"; }
# ratio <measured line> <yardstick line>
ratio() {
    awk -v what="${1%%:*}" -v c="$(cpu "$1")" -v w="$(wakeups "$1")" -v bc="$(cpu "$2")" -v bw="$(wakeups "$2")" \
        -v than="${2%%:*}" \
        'BEGIN { printf "%s: %.2f times the CPU time and %.2f times the wake-ups of the %s\n", what, c / bc, w / bw, than }'
}
load() { echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"; }

for round in $(seq "$rounds"); do
    if [ "$rounds" -gt 1 ]; then echo "round $round"; fi
    load
    bare=$("$bare_window" "$seconds")
    # The same window whose title also shows the time, as the program's does while a countdown runs.
    titled=$("$bare_window" "$seconds" title)
    idle=$("$audio_cost" idle "$seconds")
    counting=$("$audio_cost" counting "$seconds")
    # N windows counting at once, and the memory that each window after the first adds.
    bareMany=$("$bare_window" "$seconds" windows "$windows")
    timers=$("$audio_cost" timers "$seconds" "$windows")
    bench_wm
    bareMinimised=$("$bare_window" "$seconds" windows "$windows" minimised)
    timersMinimised=$("$audio_cost" timers "$seconds" "$windows" minimised)
    bench_wm_stop
    load
    printf '%s\n' "$bare" "$titled" "$idle" "$counting" "$bareMany" "$timers" "$bareMinimised" "$timersMinimised"
    ratio "$idle" "$bare"
    ratio "$counting" "$bare"
    ratio "$counting" "$titled"
    ratio "$(tail -1 <<<"$timers")" "$counting"
    ratio "$(tail -1 <<<"$timers")" "$(tail -1 <<<"$bareMany")"
    ratio "$(tail -1 <<<"$timersMinimised")" "$(tail -1 <<<"$bareMinimised")"
    echo "memory: $(perWindow "$timers") MiB a timer window after the first, $(perWindow "$bareMany") MiB a bare window"
done
"$audio_cost" latency 9
