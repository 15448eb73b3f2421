#!/usr/bin/env bash
# Wake-ups and CPU of a network game against the same game on one computer, in real
# windows (two Xvfb servers, 800x600x16), measured from outside: the context switches of
# the game's own threads (from /proc/PID/task/*/status) and the process's CPU time over
# SECONDS of instant head to head at difficulty 9 with the music off, both snakes turning
# round a square (a turn every five moves) so that nobody dies while it is measured.
# Locally both players share one keyboard (arrows and W/A/S/D); over the network each
# computer's player turns with its arrows, the host over 127.0.0.1.
#   bench/net_wakeups.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
BENCH_NAME=net_wakeups
source "$root/bench/two_x.sh"

# All switches of the game's own threads (not SDL's audio thread, nor Mesa's), and the
# process's CPU seconds.
switches() {
  local task name total=0
  for task in /proc/"$1"/task/*; do
    name=$(cat "$task/comm" 2>/dev/null) || continue
    [[ $name == SDLAudio* || $name == llvmpipe* || $name == *:* ]] && continue
    total=$((total + $(awk '/^voluntary_ctxt/ {print $2}' "$task/status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# Turns round a square with the given keys on the display each game shows on, until
# SECONDS have passed; the wake-ups and CPU of each game over that time.
measure() {
  local -a pids=($1) displays=($2) keys=($3)
  local -a before cpu0
  local i turn=0 end
  for i in "${!pids[@]}"; do
    before[$i]=$(switches "${pids[$i]}")
    cpu0[$i]=$(cpu_seconds "${pids[$i]}")
  done
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt "$end" ]; do
    sleep 0.45
    for i in "${!displays[@]}"; do
      DISPLAY=${displays[$i]} xdotool key "$(cut -d, -f$((turn % 4 + 1)) <<<"${keys[$i]}")"
    done
    turn=$((turn + 1))
  done
  for i in "${!pids[@]}"; do
    awk -v w="$(($(switches "${pids[$i]}") - before[i]))" -v c="$(echo "$(cpu_seconds "${pids[$i]}") - ${cpu0[$i]}" | bc -l)" \
      -v s="$seconds" 'BEGIN {printf "%.1f wake-ups a second, %.2f s of CPU a minute; ", w / s, c * 60 / s}'
  done
  echo
}

# The menu: difficulty 9, instant head to head, START.
start_instant_head_to_head() { press 9 Down Right Right Right Down Down Return; }

use_sdl_runtime
port=$((20000 + RANDOM % 20000))

# On one computer.
start_x
prepare_work
printf 'music = off\n' >"$WORK/settings"
GV_ARGS="--window" start_game
start_instant_head_to_head
sleep 5
echo "one computer:   $(measure "$GV_PID" "$DISPLAY" "Down,Left,Up,Right s,a,w,d")"
kill "$GV_PID"
wait_ended "$GV_PID" 5 || true

# Two computers: the host in this X server, the joiner in a second one.
start_side host "--host $port"
start_side joiner "--join 127.0.0.1 $port"
DISPLAY=$HOST_DISPLAY start_instant_head_to_head
sleep 6
echo "host, joiner:   $(measure "$HOST_PID $GV_PID" "$HOST_DISPLAY $DISPLAY" "Down,Left,Up,Right Up,Right,Down,Left")"
