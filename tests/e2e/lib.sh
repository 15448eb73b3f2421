# Shared steps of the end-to-end tests: a real X server (Xvfb, 800x600x16), the real
# game binary in a temporary working directory with the committed pictures and
# sounds, real key presses (xdotool), and checks on the game's own F12 screenshots.
# Usage from a test: source lib.sh "$@"  (arguments: gv binary, source dir, shot checker,
# storm watcher)

set -euo pipefail
GV_BIN=$1
GV_SRC=$2
SHOT=$3
STORM_WATCH=${4:-}
WORK=$(mktemp -d /tmp/gv-e2e-XXXXXX)
GV_LOG=$WORK/gv.log
GV_PID=""
XVFB_PID=""
SNAP=0  # number of the last screenshot taken
# Every deadline below is multiplied by this factor: a sanitizer build runs slower, and
# its runner sets the factor (tests/sanitize/run.sh) in this one place.
TIME_FACTOR=${GV_TIME_FACTOR:-1}

# Tries for a wait of about SECONDS seconds in steps of STEP seconds, times the factor.
tries() { echo $(( ($1 * TIME_FACTOR * 100 + $2 - 1) / $2 )); }

cleanup() {
  [ -n "$GV_PID" ] && kill "$GV_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "${KEEP_WORK:-}" = "" ]; then rm -rf "$WORK"; else echo "work dir kept: $WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- game output:" >&2
  cat "$GV_LOG" >&2 || true
  exit 1
}

# Starts a private X server; the server itself picks a free display number, so tests
# started at the same moment never share one.
start_x() {
  local fifo="$WORK/displayfd" number
  [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null && return 0
  rm -f "$fifo"
  mkfifo "$fifo"
  # No key repeat: on a loaded machine a key release can come late, and a repeated
  # press would act twice.
  Xvfb -displayfd 3 -ardelay 60000 -arinterval 60000 -screen 0 800x600x16 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t $((20 * TIME_FACTOR)) number <"$fifo" || fail "no X server could be started"
  export DISPLAY=":$number"
  for _ in $(seq 1 "$(tries 5 5)"); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "the X server on $DISPLAY does not answer"
}

# Prepares the working directory the way a player's checkout holds it.
prepare_work() {
  ln -s "$GV_SRC/pixmaps" "$WORK/pixmaps"
  ln -s "$GV_SRC/music" "$WORK/music"
  mkdir -p "$WORK/snaps"
  printf '0 HighScore' >"$WORK/data"
  printf '0 HighScore' >"$WORK/data2"
  printf '0 Snap' >"$WORK/data1"
}

# Starts the game and waits for its window. A start whose window never shows (seen
# once on a loaded machine under a sanitizer) is given one more try.
start_game() {
  start_x
  [ -e "$WORK/pixmaps" ] || prepare_work
  launch_game && return 0
  kill -9 "$GV_PID" 2>/dev/null || true
  wait "$GV_PID" 2>/dev/null || true
  launch_game || fail "no game window"
}

launch_game() {
  (cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$GV_BIN" >"$GV_LOG" 2>&1) &
  GV_PID=$!
  wait_window "Grimsy Vypra" || return 1
  focus_window "Grimsy Vypra" || true  # an unfocused game shows in its menu checks
  wait_menu_idle
}

# Waits (up to 30 s) until a window named NAME shows, while the program GV_PID runs;
# false if none showed.
wait_window() {
  local window=""
  for _ in $(seq 1 "$(tries 30 5)"); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$GV_PID" 2>/dev/null || fail "$1 ended at start"
    sleep 0.05
  done
  return 1
}

# Gives the keyboard to the window named NAME. The window may be replaced while the
# display opens: the one that stays is focused. False if none could be focused.
focus_window() {
  local window
  for _ in $(seq 1 "$(tries 10 20)"); do
    sleep 0.2
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null && return 0
    kill -0 "$GV_PID" 2>/dev/null || fail "$1 ended at start"
  done
  return 1
}

# CPU seconds (in clock ticks) the game has used so far.
game_cpu() { awk '{print $14 + $15}' "/proc/$GV_PID/stat" 2>/dev/null || echo 0; }

# Waits until the game sleeps in its menu: the load phase before it reads no keys, and
# on a slow (sanitizer) build it lasts seconds after the window shows.
wait_menu_idle() {
  local before after
  for _ in $(seq 1 "$(tries 30 50)"); do
    before=$(game_cpu)
    sleep 0.5
    after=$(game_cpu)
    [ $((after - before)) -le 8 ] && return 0
  done
  fail "the game never settled in its menu"
}

key() {
  xdotool key --delay 60 "$@"
}

# Holds a key down for a moment, so both the event and the held state are seen.
press() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.08
    xdotool keyup "$k"
    sleep 0.08
  done
}

# Takes an F12 screenshot and waits until its file shows (the game writes it under
# another name and renames it when complete); its path is left in SHOT_FILE (not
# printed: the counter must survive in this shell).
shot() {
  SNAP=$((SNAP + 1))
  local file="$WORK/snaps/snap$SNAP.bmp"
  press F12
  for _ in $(seq 1 "$(tries 10 5)"); do
    if [ -e "$file" ]; then
      SHOT_FILE=$file
      return 0
    fi
    sleep 0.05
  done
  fail "screenshot $SNAP never appeared"
}

# Captures the X screen itself, for the moments when the game takes no screenshots
# (paused, quit prompt, game over); its path is left in SHOT_FILE.
XSHOT=0
xshot() {
  XSHOT=$((XSHOT + 1))
  local file="$WORK/xshot$XSHOT.bmp"
  import -window root "bmp3:$file" 2>/dev/null || fail "cannot capture the X screen"
  SHOT_FILE=$file
}

# True if IMAGE shows at (X, Y) in the screenshot.
shows() {
  local file=$1 image=$2 x=$3 y=$4
  shift 4
  "$SHOT" match "$file" "$GV_SRC/pixmaps/$image" "$x" "$y" "$@" >/dev/null
}

expect_shows() {
  local file=$1 image=$2 x=$3 y=$4
  shows "$@" || fail "$image not at ($x, $y) in $(basename "$file")"
}

# Takes screenshots (the game's own, or with SHOOTER=xshot the X screen's) until
# IMAGE shows at (X, Y), for at most about 15 seconds.
wait_for() {
  local image=$1 x=$2 y=$3
  shift 3
  for _ in $(seq 1 "$(tries 15 50)"); do
    ${SHOOTER:-shot}
    shows "$SHOT_FILE" "$image" "$x" "$y" "$@" && return 0
    sleep 0.4
  done
  fail "$image never showed at ($x, $y)"
}

# True if the head sprite IMAGE shows in a cell below (or above) the row at Y: the
# snake that started on that row has turned.
heading() {
  local file=$1 image=$2 row=$3 side=$4 cell
  while read -r cell; do
    local y=${cell#* }
    [ "$side" = below ] && [ "$y" -gt "$row" ] && return 0
    [ "$side" = above ] && [ "$y" -lt "$row" ] && return 0
  done < <("$SHOT" find "$file" "$GV_SRC/pixmaps/$image" keyed || true)
  return 1
}

# Takes screenshots until `heading` holds, for at most about 10 seconds: a snake blinks
# (is see-through on every other tick) for its first 14 ticks, and a loaded machine may
# be late.
wait_heading() {
  local deadline=$((SECONDS + 10 * TIME_FACTOR))
  while [ "$SECONDS" -lt "$deadline" ]; do
    shot
    heading "$SHOT_FILE" "$@" && return 0
  done
  return 1
}

# Waits (on X captures: the game takes no screenshots while it holds) until the top of
# the banner IMAGE shows at (X, Y), for at most about 15 seconds. Only its top is
# compared: a countdown running under the banner draws its pictures over the lower part.
wait_for_banner() {
  banner_shows "$@" || fail "$1 never showed at ($2, $3)"
}

# Waits the same way until the banner is gone from the window.
wait_banner_gone() {
  banner_shows "$@" gone || fail "$1 stayed at ($2, $3)"
}

# True once the top of banner IMAGE shows at (X, Y) in an X capture (with "gone": once
# it does not); false if that never happened within about 15 seconds.
banner_shows() {
  local image=$1 x=$2 y=$3 want=${4:-shown} top state
  top=$(banner_top "$image")
  for _ in $(seq 1 "$(tries 15 40)"); do
    xshot
    state=gone
    "$SHOT" match "$SHOT_FILE" "$top" "$x" "$y" >/dev/null && state=shown
    [ "$state" = "$want" ] && return 0
    sleep 0.2
  done
  return 1
}

# Prints the path of the top 45 rows of banner IMAGE (made once per test).
banner_top() {
  local top="$WORK/top-$1"
  [ -e "$top" ] || convert "$GV_SRC/pixmaps/$1" -crop x45+0+0 +repage "$top"
  echo "$top"
}

# True if a countdown picture of THEME shows in the screenshot.
countdown_shows() {
  local picture
  for picture in ready 3 2 1; do
    shows "$1" "${2}_$picture.png" 300 200 && return 0
  done
  return 1
}

# Waits through the level countdown of THEME: first until one of its pictures shows,
# then until none does (the first frame of play has covered them).
wait_countdown() {
  local theme=$1 seen=""
  for _ in $(seq 1 "$(tries 30 20)"); do
    shot
    if countdown_shows "$SHOT_FILE" "$theme"; then
      seen=yes
    elif [ -n "$seen" ]; then
      return 0
    fi
  done
  fail "the $theme countdown never showed, or never ended"
}

# Waits until the game process ends and checks its exit status; a game still running
# after 10 seconds is a failure.
expect_exit() {
  local status=0
  for _ in $(seq 1 "$(tries 10 10)"); do
    kill -0 "$GV_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GV_PID" 2>/dev/null && fail "the game did not end"
  wait "$GV_PID" || status=$?
  GV_PID=""
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

# From the fresh menu: choose a mode with Right presses on the mode row, then Start.
start_mode() {
  local rights=$1 i
  press Down
  for ((i = 0; i < rights; i++)); do press Right; done
  press Down Down Return
}
