#!/usr/bin/env bash
# CPU per minute of play in a real window (Xvfb 800x600x16), and peak resident memory,
# for the game and for the floor program (bench_floor) side by side, at difficulty 1
# (130 ms ticks) and 9 (90 ms ticks). The game runs with libgv_push_trace preloaded,
# which records each of its pushes to the window; the floor then replays exactly those
# pushes at the same times, so both show the same picture changes, and the difference
# is the game's own work.
#   [ROUNDS=3] [GV_MUSIC=off] bench/cpu_per_minute.sh [BUILD_DIR] [SECONDS]
# With SDL_RUNTIME=classic it first unpacks Debian's classic SDL 1.2 library into a
# temporary folder and runs both programs on it instead of the compatibility layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
GV_SRC=$root
GV_BIN=$build/gv
WORK=$(mktemp -d /tmp/gv-cpu-XXXXXX)
GV_LOG=$WORK/gv.log
source "$root/tests/lib/x.sh"
trap cleanup EXIT

fail() {
  echo "cpu_per_minute: $*" >&2
  if [ -s "$GV_LOG" ]; then
    echo "--- game output:" >&2
    cat "$GV_LOG" >&2
  fi
  x_report >&2
  exit 1
}

use_sdl_runtime

start_x
prepare_work
# GV_MUSIC=off plays with the music switched off, to compare with the floor without it.
[ "${GV_MUSIC:-on}" = off ] && printf 'music = off\n' >"$WORK/settings"
export SDL_AUDIODRIVER=dummy

# A process's peak resident KiB.
peak_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

now_ms() { date +%s%3N; }

# Ends the game as a closed window would; a game that crashed or does not end cleanly
# spoils the measurement.
stop_game() {
  kill "$GV_PID" 2>/dev/null || true
  wait_ended "$GV_PID" 5 || kill -9 "$GV_PID" 2>/dev/null || true
  reap_game
  [ "$GV_ENDING" = "exit status 0" ] || fail "the game did not end cleanly ($GV_ENDING)"
}

# Plays for the given seconds at the given difficulty, from the first tick after the
# countdown, steering round a square five cells wide; leaves the pushes of those
# seconds in $WORK/replay (offsets from the start) and "cpu_seconds peak_kib ticks" in
# GAME_RESULT, ticks being the pushes of changed cells.
measure_game() {
  local difficulty=$1 period=$2
  rm -f "$WORK/trace"
  start_game LD_PRELOAD="$build/bench/libgv_push_trace.so" GV_PUSH_TRACE="$WORK/trace"
  press "$difficulty" Down Down Down Return
  for _ in $(seq 1 "$(tries 15 5)"); do
    grep -q ' R ' "$WORK/trace" 2>/dev/null && break
    sleep 0.05
  done
  grep -q ' R ' "$WORK/trace" 2>/dev/null || fail "play never began"
  local start start_ms end_ms next_ms wait_ms
  start=$(cpu_seconds "$GV_PID")
  start_ms=$(now_ms)
  end_ms=$((start_ms + seconds * 1000))
  # A turn every fifth tick, timed from the start: the time the presses take does not
  # add up.
  local turns=(Down Left Up Right) turn=0
  while :; do
    next_ms=$((start_ms + (turn + 1) * 5 * period))
    [ "$next_ms" -lt "$end_ms" ] || next_ms=$end_ms
    wait_ms=$((next_ms - $(now_ms)))
    [ "$wait_ms" -le 0 ] || sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
    [ "$next_ms" -lt "$end_ms" ] || break
    press "${turns[$((turn++ % 4))]}"
  done
  end_ms=$(now_ms)
  local cpu peak
  cpu=$(echo "$(cpu_seconds "$GV_PID") - $start" | bc)
  peak=$(peak_kib "$GV_PID")
  stop_game
  awk -v from="$start_ms" -v to="$end_ms" '$1 >= from && $1 < to {print $1 - from, $2, $3, $4}' "$WORK/trace" >"$WORK/replay"
  GAME_RESULT="$cpu $peak $(awk '$2 == "R"' "$WORK/replay" | wc -l)"
}

# The obstacles lie at random: a run in which the snake met one and spent much of the
# time dying and counting down is played again, up to three runs; the best is kept
# (its replay in $WORK/best, "cpu_seconds peak_kib ticks" in BEST_RESULT).
measure_best_game() {
  local difficulty=$1 period=$2 most=$((seconds * 1000 / $2)) best_ticks=-1 ticks
  for _ in 1 2 3; do
    measure_game "$difficulty" "$period"
    read -r _ _ ticks <<<"$GAME_RESULT"
    if [ "$ticks" -gt "$best_ticks" ]; then
      best_ticks=$ticks
      BEST_RESULT=$GAME_RESULT
      cp "$WORK/replay" "$WORK/best"
    fi
    [ $((best_ticks * 10)) -ge $((most * 9)) ] && break
  done
}

# The time between two ticks in a replay: between two pushes of changed cells with no
# whole-window push between them (a countdown or level change is not a tick). Prints
# "count median max" in milliseconds.
tick_intervals() {
  awk '$2 == "W" {last = ""} $2 == "R" {if (last != "") print $1 - last; last = $1}' "$1" | sort -n |
    awk '{v[NR] = $1} END {if (NR) print NR, v[int((NR + 1) / 2)], v[NR]; else print 0, "-", "-"}'
}

# Replays the pushes of the game's measured seconds, with the extra parts given
# (--waiter, --music FILE); prints "cpu_seconds peak_kib".
measure_floor() {
  "$build/bench/bench_floor" --replay "$WORK/best" "$@" | awk '/floor_cpu_seconds/ {print $2, $4}'
}

# The software renderer under the compatibility layer makes single runs noisy, so the
# seconds are played in ROUNDS rounds (3 by default), each game run followed by its
# floors; the table sums the rounds and gives the range of the rounds' ratios.
rounds=${ROUNDS:-3}
total=$seconds
seconds=$((total / rounds))
sum() { echo "$1 + $2" | bc; }
max() { [ "$1" -gt "$2" ] && echo "$1" || echo "$2"; }

printf '%-8s %-5s %8s %10s %11s %6s %11s %14s %14s %10s %10s\n' runtime level "ticks" "game cpu s" "floor cpu s" ratio \
  "round range" "game peak KiB" "floor peak KiB" "+waiter" "+music"
for level in "1 130" "9 90"; do
  set -- $level
  game_cpu=0 floor_cpu=0 waiter_cpu=0 music_cpu=0 game_peak=0 floor_peak=0 pushes=0 low="" high=""
  for _ in $(seq 1 "$rounds"); do
    measure_best_game "$1" "$2"
    read -r g_cpu g_peak g_pushes <<<"$BEST_RESULT"
    read -r f_cpu f_peak < <(measure_floor)
    read -r w_cpu _ < <(measure_floor --waiter)
    read -r m_cpu _ < <(measure_floor --waiter --music "$root/music/gv1.ogg")
    game_cpu=$(sum "$game_cpu" "$g_cpu") floor_cpu=$(sum "$floor_cpu" "$f_cpu")
    waiter_cpu=$(sum "$waiter_cpu" "$w_cpu") music_cpu=$(sum "$music_cpu" "$m_cpu")
    game_peak=$(max "$game_peak" "$g_peak") floor_peak=$(max "$floor_peak" "$f_peak")
    pushes=$((pushes + g_pushes))
    read -r n median most < <(tick_intervals "$WORK/best")
    echo "d$1 tick intervals: $n, median $median ms, longest $most ms (period $2 ms)" >&2
    r=$(echo "scale=2; $g_cpu / $f_cpu" | bc)
    if [ -z "$low" ] || [ "$(echo "$r < $low" | bc)" = 1 ]; then low=$r; fi
    if [ -z "$high" ] || [ "$(echo "$r > $high" | bc)" = 1 ]; then high=$r; fi
  done
  ratio=$(echo "scale=2; $game_cpu / $floor_cpu" | bc)
  ticks="$pushes/$((rounds * seconds * 1000 / $2))"
  printf '%-8s %-5s %8s %10s %11s %6s %11s %14s %14s %10s %10s\n' "${SDL_RUNTIME:-compat}" "d$1" "$ticks" "$game_cpu" \
    "$floor_cpu" "$ratio" "$low-$high" "$game_peak" "$floor_peak" "$waiter_cpu" "$music_cpu"
done
echo "(CPU seconds over $((rounds * seconds)) s of play in $rounds rounds; ticks: pushed ticks of the most the"
echo " period allows; +waiter: the floor with a thread waiting in SDL_WaitEvent; +music: and the level music)"
