#!/usr/bin/env bash
# Runs the cost benchmarks as the README reports them, with the windows mapped on an X server (Xvfb)
# and sound going to a PulseAudio server with a null sink as the default sink, as users run one but
# without a sound card. Both servers are private to this run and stopped at its end.
#
#   bench/run_cost.sh [build folder, default build] [seconds per measurement, default 60]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work PULSE_RUNTIME_PATH=$work PULSE_STATE_PATH=$work
export PULSE_SERVER=unix:$work/native PULSE_CLIENTCONFIG=$work/client.conf
echo "autospawn = no" >"$work/client.conf"
HOME=$work pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=stderr -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
    -L "module-null-sink sink_name=speakers" 2>"$work/pulse.log" &
pids+=($!)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do
    [ -s "$work/display" ] && pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; exit 1; }
pactl info >/dev/null || { cat "$work/pulse.log"; exit 1; }
export DISPLAY=:$(head -1 "$work/display") QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio

bare=$("$build/bench/bench_bare_window" "$seconds")
# The same window whose title also shows the time, as the program's does while a countdown runs.
titled=$("$build/bench/bench_bare_window" "$seconds" title)
idle=$("$build/bench/bench_audio_cost" idle "$seconds")
counting=$("$build/bench/bench_audio_cost" counting "$seconds")
printf '%s\n%s\n%s\n%s\n' "$bare" "$titled" "$idle" "$counting"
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
"$build/bench/bench_audio_cost" latency 9
