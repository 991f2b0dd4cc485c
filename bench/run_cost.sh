#!/usr/bin/env bash
# Runs the cost benchmarks as the README reports them, with the windows mapped on an X server (Xvfb)
# and sound going to a PulseAudio server with a null sink as the default sink, as users run one but
# without a sound card. Both servers are private to this run and stopped at its end.
#
#   bench/run_cost.sh [build folder, default build] [seconds per measurement, default 60]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
. "$(dirname "$0")/servers.sh"
export XDG_RUNTIME_DIR=$work
bench_pulse
bench_xvfb
export DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio

bare=$("$build/bench/bench_bare_window" "$seconds")
# The same window whose title also shows the time, as the program's does while a countdown runs.
titled=$("$build/bench/bench_bare_window" "$seconds" title)
idle=$("$build/bench/bench_audio_cost" idle "$seconds")
counting=$("$build/bench/bench_audio_cost" counting "$seconds")
# Twenty timer windows counting at once, and the memory each window after the first adds.
timers=$("$build/bench/bench_audio_cost" timers "$seconds" 20)
printf '%s\n%s\n%s\n%s\n%s\n' "$bare" "$titled" "$idle" "$counting" "$timers"
timers=$(tail -1 <<<"$timers")
# Each line reads "<what>: <cpu> s of CPU time, <n> wake-ups over <s> s".
cpu() { sed -E 's/.*: ([0-9.]+) s of CPU time.*/\1/' <<<"$1"; }
wakeups() { sed -E 's/.*, ([0-9]+) wake-ups.*/\1/' <<<"$1"; }
# ratio <measured line> <yardstick line>
ratio() {
    awk -v what="${1%%:*}" -v c="$(cpu "$1")" -v w="$(wakeups "$1")" -v bc="$(cpu "$2")" -v bw="$(wakeups "$2")" \
        -v than="${2%%:*}" \
        'BEGIN { printf "%s: %.2f times the CPU time and %.2f times the wake-ups of the %s\n", what, c / bc, w / bw, than }'
}
ratio "$idle" "$bare"
ratio "$counting" "$bare"
ratio "$counting" "$titled"
ratio "$timers" "$counting"
"$build/bench/bench_audio_cost" latency 9
