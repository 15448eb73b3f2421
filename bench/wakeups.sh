#!/usr/bin/env bash
# Wake-ups of the game's own threads, in a real window (Xvfb 800x600x16): their context
# switches (from /proc/PID/task/*/status) over SECONDS in the idle menu with the music
# off and over SECONDS of play at difficulty 1 with a turn every fifth tick. SDL's audio
# thread and the renderer's threads are not the game's and are left out.
# With SDL_RUNTIME=classic it runs on Debian's classic SDL 1.2 library instead of the
# compatibility layer (unpacked into a temporary folder).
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

# The game's own threads: all but SDL's audio thread ("SDLAudioP…") and Mesa's
# renderer threads ("llvmpipe-N", and "gv:…" helpers such as its disk cache).
game_tasks() {
  local task name
  for task in /proc/"$1"/task/*; do
    name=$(cat "$task/comm" 2>/dev/null) || continue
    [[ $name == SDLAudio* || $name == llvmpipe* || $name == *:* ]] || echo "$task"
  done
}

# "TID voluntary involuntary" for each of the game's threads so far. A voluntary switch
# is a thread going to sleep, so each wake-up is one; involuntary ones are the
# scheduler's, and grow with the machine's load.
switches() {
  local task
  for task in $(game_tasks "$1"); do
    awk -v tid="${task##*/}" '/^voluntary_ctxt/ {v = $2} /^nonvoluntary_ctxt/ {i = $2} END {print tid, v + 0, i + 0}' \
      "$task/status" 2>/dev/null || true
  done
}

# Runs the command and prints, for its time: "voluntary/s involuntary/s cpu_s_per_minute"
# of all the game's threads together, then the main thread's, then each other thread's
# wake-ups a second (the classic library names no thread, so its audio thread shows
# among them: about 21.5 a second, one for each 1024-sample buffer).
measure() {
  local before after c0 c1
  before=$(switches "$GV_PID")
  c0=$(cpu_seconds "$GV_PID")
  "$@"
  after=$(switches "$GV_PID")
  c1=$(cpu_seconds "$GV_PID")
  join <(sort <<<"$before") <(sort <<<"$after") | awk -v pid="$GV_PID" -v s="$seconds" -v cpu="$(echo "($c1 - $c0) * 60 / $seconds" | bc -l)" '
    {v = ($4 - $2) / s; i = ($5 - $3) / s; all_v += v; all_i += i
     if ($1 == pid) main = v; else others = others sprintf(" %.1f", v)}
    END {printf "%.1f/s (+ %.1f/s preempted), %.3f s CPU a minute for the whole process; main thread %.1f/s; others:%s\n",
         all_v, all_i, cpu, main, others}'
}

use_sdl_runtime

start_x
prepare_work
printf 'music = off\n' >"$WORK/settings"
start_game
wait_menu_idle
echo "idle menu, music off: $(measure sleep "$seconds")"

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
echo "play at difficulty 1: $(measure play)"
kill "$GV_PID"
wait_ended "$GV_PID" 5 || true
