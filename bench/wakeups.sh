#!/usr/bin/env bash
# Wake-ups of the game's own threads, in a real window (Xvfb 800x600x16): how often the
# scheduler switched them in and out (voluntary and involuntary context switches, from
# /proc/PID/task/*/status), over SECONDS in the idle menu with the music off and over
# SECONDS of play at difficulty 1 with a turn every fifth tick. SDL's audio thread and
# the renderer's threads are not the game's and are left out: the game's threads are
# the main thread and the threads it started itself (the input thread), told apart by
# name.
#   bench/wakeups.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
GV_SRC=$root
GV_BIN=$build/gv
WORK=$(mktemp -d /tmp/gv-wake-XXXXXX)
GV_LOG=$WORK/gv.log
source "$root/tests/lib/x.sh"
trap cleanup EXIT

fail() {
  echo "wakeups: $*" >&2
  [ -s "$GV_LOG" ] && cat "$GV_LOG" >&2
  x_report >&2
  exit 1
}

# The game's own threads: the main thread and SDL threads the game created, which the
# compatibility layer names "SDL12 thread" (SDL's audio thread is "SDLAudioP…", Mesa's
# threads have names of their own).
game_tasks() {
  local task name
  for task in /proc/"$1"/task/*; do
    name=$(cat "$task/comm" 2>/dev/null) || continue
    if [ "${task##*/}" = "$1" ] || [[ $name == SDL12* ]] || [ "$name" = SDLThread ]; then echo "$task"; fi
  done
}

# Context switches of the game's threads so far, and how many threads were counted.
switches() {
  local total=0 count=0 task n
  for task in $(game_tasks "$1"); do
    n=$(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null) || continue
    total=$((total + n))
    count=$((count + 1))
  done
  echo "$total $count"
}

cpu_seconds() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.3f", ns / 1e9}'; }

# Prints "switches_per_second cpu_seconds_per_minute threads" over the given seconds.
measure() {
  local s0 s1 c0 c1 threads
  read -r s0 _ < <(switches "$GV_PID")
  c0=$(cpu_seconds "$GV_PID")
  "$@"
  read -r s1 threads < <(switches "$GV_PID")
  c1=$(cpu_seconds "$GV_PID")
  echo "$(echo "scale=2; ($s1 - $s0) / $seconds" | bc) $(echo "scale=3; ($c1 - $c0) * 60 / $seconds" | bc) $threads"
}

start_x
prepare_work
printf 'music = off\n' >"$WORK/settings"
start_game
wait_menu_idle
read -r menu_rate menu_cpu menu_threads < <(measure sleep "$seconds")
echo "idle menu, music off: $menu_rate wake-ups/s of the game's threads ($menu_threads counted), $menu_cpu s CPU a minute (whole process)"

# Difficulty 1 (130 ms ticks), adventure, music off; a turn every fifth tick.
press 1 Down Down Down Return
sleep 4
play() {
  local turns=(Down Left Up Right) turn=0 end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    sleep 0.65
    xdotool key "${turns[$((turn++ % 4))]}"
  done
}
read -r play_rate play_cpu play_threads < <(measure play)
echo "play at difficulty 1: $play_rate wake-ups/s of the game's threads ($play_threads counted), $play_cpu s CPU a minute (whole process)"
kill "$GV_PID"
wait_ended "$GV_PID" 5 || true
