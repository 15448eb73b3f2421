#!/usr/bin/env bash
# CPU per minute of play in a real window (Xvfb 800x600x16), and peak resident memory,
# for the game and for the floor program (bench_floor) side by side, at difficulty 1
# (130 ms ticks) and 9 (90 ms ticks).
#   bench/cpu_per_minute.sh [BUILD_DIR] [SECONDS]
# With SDL_RUNTIME=classic it first unpacks Debian's classic SDL 1.2 library into a
# temporary folder and runs both programs on it instead of the compatibility layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
work=$(mktemp -d /tmp/gv-cpu-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

if [ "${SDL_RUNTIME:-compat}" = classic ]; then
  (cd "$work" && apt-get download -qq libsdl1.2debian >/dev/null && dpkg -x libsdl1.2debian_*.deb classic)
  export LD_LIBRARY_PATH="$work/classic/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi

for n in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -ardelay 60000 -arinterval 60000 -screen 0 800x600x16 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=":$n"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
ln -s "$root/pixmaps" "$work/pixmaps"
ln -s "$root/music" "$work/music"
mkdir "$work/snaps"
export SDL_AUDIODRIVER=dummy

# User plus system CPU seconds of a process so far, and its peak resident KiB.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.2f", ($14 + $15) / hz}' "/proc/$1/stat"; }
peak_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

focus() {
  local w
  for _ in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  sleep 0.5
  w=$(xdotool search --onlyvisible --name "$1" | tail -n 1)
  xdotool windowfocus "$w"
}

tap() { xdotool keydown "$1"; sleep 0.05; xdotool keyup "$1"; }

# Plays for the given seconds at the given difficulty, steering in a small square so
# the snake keeps moving; prints "cpu_seconds peak_kib".
measure_game() {
  local difficulty=$1 period=$2
  (cd "$work" && exec "$build/gv" >"$work/gv.log" 2>&1) &
  local pid=$!
  focus "Grimsy Vypra"
  tap "$difficulty"; tap Down; tap Down; tap Down; tap Return
  sleep 5.5  # the countdown
  local start end turns
  start=$(cpu_seconds "$pid")
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    for turn in Down Left Up Right; do
      tap "$turn"
      sleep "$(echo "$period * 4 / 1000 - 0.05" | bc -l)"
    done
  done
  echo "$(echo "$(cpu_seconds "$pid") - $start" | bc) $(peak_kib "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

measure_floor() {
  local period=$1
  "$build/bench/bench_floor" "$period" 90 $((seconds + 2)) &
  local pid=$!
  sleep 2
  local start
  start=$(cpu_seconds "$pid")
  sleep "$seconds"
  echo "$(echo "$(cpu_seconds "$pid") - $start" | bc) $(peak_kib "$pid")"
  wait "$pid" 2>/dev/null || true
}

printf '%-10s %-6s %12s %12s %10s %14s %14s\n' runtime level "game cpu s" "floor cpu s" ratio "game peak KiB" "floor peak KiB"
for level in "1 130" "9 90"; do
  set -- $level
  read -r game_cpu game_peak < <(measure_game "$1" "$2")
  read -r floor_cpu floor_peak < <(measure_floor "$2")
  ratio=$(echo "scale=2; $game_cpu / $floor_cpu" | bc)
  printf '%-10s %-6s %12s %12s %10s %14s %14s\n' "${SDL_RUNTIME:-compat}" "d$1" "$game_cpu" "$floor_cpu" "$ratio" "$game_peak" "$floor_peak"
done
echo "(CPU seconds over $seconds s of play)"
