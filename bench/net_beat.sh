#!/usr/bin/env bash
# The beat of network play in real windows (two Xvfb servers, the joiner over
# 127.0.0.1, no delay): instant head to head at difficulty 4 (110 ms a move), music off,
# both snakes turning round a square with each computer's arrow keys for SECONDS. Each
# game writes when it played each move and when it showed a correction (GV_NET_TRACE);
# printed per side: the intervals between moves and how many lie within 10 ms of the
# period, the corrections a minute, and how far apart in wall-clock time the two
# computers play the same move. With STOP_MS, the joiner's program is stopped that long
# half way through (a computer that was not scheduled for a while): the figures of the
# last quarter show whether the two came back into step.
#   bench/net_beat.sh [BUILD_DIR] [SECONDS] [STOP_MS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
stop_ms=${3:-0}
BENCH_NAME=net_beat
source "$root/bench/two_x.sh"

use_sdl_runtime
port=$((20000 + RANDOM % 20000))
start_side host "--host $port" GV_NET_TRACE="$ROOT/host.trace"
start_side joiner "--join 127.0.0.1 $port" GV_NET_TRACE="$ROOT/joiner.trace"
# Difficulty 4, instant head to head, START.
DISPLAY=$HOST_DISPLAY press 4 Down Right Right Right Down Down Return
sleep 6
end=$((SECONDS + seconds)) turn=0 half=$((SECONDS + seconds / 2))
host_keys=(Down Left Up Right) joiner_keys=(Up Right Down Left)
while [ $SECONDS -lt $end ]; do
  if [ "$stop_ms" -gt 0 ] && [ $SECONDS -ge $half ]; then
    kill -STOP "$GV_PID"
    sleep "$(echo "$stop_ms / 1000" | bc -l)"
    kill -CONT "$GV_PID"
    stop_ms=0
  fi
  sleep 0.5
  DISPLAY=$HOST_DISPLAY xdotool key "${host_keys[$((turn % 4))]}"
  DISPLAY=$DISPLAY xdotool key "${joiner_keys[$((turn % 4))]}"
  turn=$((turn + 1))
done
kill "$HOST_PID" "$GV_PID" 2>/dev/null || true
sleep 1
python3 - "$ROOT/host.trace" "$ROOT/joiner.trace" 110 <<'EOF'
import sys, statistics
period = float(sys.argv[3])
sides = {}
for name, path in (("host", sys.argv[1]), ("joiner", sys.argv[2])):
    moves, corrections = {}, 0
    for line in open(path):
        t, what, value = line.split()
        if what == "M" and int(value) not in moves: moves[int(value)] = float(t)
        if what == "C": corrections += 1
    sides[name] = moves
    # The countdown's first moves left out; the last few too, where the game was closed.
    keys = sorted(moves)[20:-5]
    gaps = [moves[k + 1] - moves[k] for k in keys if k + 1 in moves]
    beat = sum(1 for g in gaps if abs(g - period) <= 10)
    short = sum(1 for g in gaps if g < period / 2)
    long_ = sum(1 for g in gaps if g > period * 1.5)
    minutes = (moves[keys[-1]] - moves[keys[0]]) / 60000
    print(f"{name}: {len(gaps)} intervals, within 10 ms of {period:.0f}: {beat} ({100 * beat / len(gaps):.1f} %), "
          f"under half: {short}, over 1.5 periods: {long_}, min {min(gaps):.1f} max {max(gaps):.1f} ms; "
          f"corrections {corrections}, {corrections / minutes:.1f} a minute")
both = [k for k in sorted(sides["host"])[20:-5] if k in sides["joiner"]]
for what, moves in (("all", both), ("last quarter", both[len(both) * 3 // 4:])):
    apart = sorted(abs(sides["host"][k] - sides["joiner"][k]) for k in moves)
    print(f"the same move on the two computers ({what}), ms apart: median {statistics.median(apart):.1f}, "
          f"90th {apart[len(apart) * 9 // 10]:.1f}, worst {apart[-1]:.1f} ({len(apart)} moves)")
EOF
