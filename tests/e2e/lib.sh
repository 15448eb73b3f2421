# Shared steps of the end-to-end tests: the real game binary in a real X server with
# real key presses (tests/lib/x.sh, shared with the CPU bench), in a temporary working
# folder, and checks on the game's own F12 screenshots and on captures of the X screen.
# Usage from a test: source lib.sh "$@"  (arguments: gv binary, source dir, shot checker,
# storm watcher)

set -euo pipefail
GV_BIN=$1
GV_SRC=$2
SHOT=$3
STORM_WATCH=${4:-}
WORK=$(mktemp -d /tmp/gv-e2e-XXXXXX)
GV_LOG=$WORK/gv.log
SNAP=0  # number of the last screenshot taken
source "$GV_SRC/tests/lib/x.sh"
# No demo in the menus of the game or the tools the tests run, unless a test asks.
export GV_DEMO_IDLE=0
trap cleanup EXIT

# Where each thread of a game that still runs stands, for the report of a failure that
# may be a game waiting on the wrong thing.
game_stacks() {
  [ -n "$GV_PID" ] && kill -0 "$GV_PID" 2>/dev/null && command -v gdb >/dev/null || return 0
  echo "--- the game's threads:"
  timeout 60 gdb -p "$GV_PID" -batch -ex "thread 1" -ex "bt 30" -ex "thread apply all bt 10" 2>/dev/null |
    grep -E '^(\[Current|Thread|#)' | head -n 160
  return 0
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- game output:" >&2
  cat "$GV_LOG" >&2 || true
  x_report >&2
  game_stacks >&2
  exit 1
}

# Takes an F12 screenshot and waits until its file shows in SNAPS_DIR (the working
# folder's snaps/ unless set; the game writes it under another name and renames it when
# complete); its path is left in SHOT_FILE (not printed: the counter must survive in
# this shell).
shot() {
  SNAP=$((SNAP + 1))
  local file="${SNAPS_DIR:-$WORK/snaps}/snap$SNAP.bmp"
  press F12
  for _ in $(seq 1 "$(tries 10 5)"); do
    if [ -e "$file" ]; then
      SHOT_FILE=$file
      return 0
    fi
    sleep 0.05
  done
  local dir=${SNAPS_DIR:-$WORK/snaps} state=running
  kill -0 "$GV_PID" 2>/dev/null || state=ended
  fail "screenshot $SNAP never appeared (game $state; newest in $(basename "$dir"): $(ls -t "$dir" 2>/dev/null | head -n 3 | tr '\n' ' ')counter: $(cat "$WORK/data1" 2>/dev/null))"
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
# then until none does (the first frame of play has covered them). Looks at the game's
# screenshots, or with SHOOTER=xshot at the X screen.
wait_countdown() {
  local theme=$1 seen="" deadline=$((SECONDS + 30 * TIME_FACTOR))
  # By the clock, not by a count of looks: an X screen captured in a few milliseconds
  # would run through a count before the countdown's four seconds are over.
  while [ "$SECONDS" -lt "$deadline" ]; do
    ${SHOOTER:-shot}
    if countdown_shows "$SHOT_FILE" "$theme"; then
      seen=yes
    elif [ -n "$seen" ]; then
      return 0
    fi
  done
  fail "the $theme countdown never showed, or never ended"
}

# Watches the X screen itself through the level countdown of THEME until play covers
# it, and fails unless its last picture, the "1", stayed in sight for at least half of
# its second. The display shows a push only at a later collection of events: a picture
# left unshown through its second flashed up only with the first move, for a tenth of a
# second. Captures further apart than 0.4 s (a loaded machine) cannot tell, and pass.
watch_countdown_end() {
  local theme=$1 first="" last="" before="" now widest=0 deadline=$((SECONDS + 30 * TIME_FACTOR))
  while [ "$SECONDS" -lt "$deadline" ]; do
    xshot
    now=$(date +%s%3N)
    [ -n "$before" ] && [ $((now - before)) -gt "$widest" ] && widest=$((now - before))
    before=$now
    if shows "$SHOT_FILE" "${theme}_1.png" 300 200; then
      [ -n "$first" ] || first=$now
      last=$now
    elif [ -n "$first" ]; then
      [ $((last - first)) -ge 500 ] || [ "$widest" -gt 400 ] ||
        fail "the countdown's 1 showed for only $((last - first)) ms"
      return 0
    fi
  done
  fail "the $theme countdown's 1 never showed on the screen, or never left"
}

# Waits until the game process ends and checks its exit status: a crash (a signal)
# or another status fails, and so does a game still running after 10 seconds.
expect_exit() {
  wait_ended "$GV_PID" 10 || fail "the game did not end"
  reap_game
  [ "$GV_ENDING" = "exit status $1" ] || fail "the game ended with $GV_ENDING, expected exit status $1"
}

# From the fresh menu: choose a mode with Right presses on the mode row, then Start.
start_mode() {
  local rights=$1 i
  press Down
  for ((i = 0; i < rights; i++)); do press Right; done
  press Down Down Return
}

# Starts an installed game as a player would, from its launcher LAUNCHER, and waits for
# its menu. No XDG_DATA_HOME, so the player's folder (left in FOLDER) goes under a
# fresh HOME, where the screenshots land too. The launcher must not need the directory
# it is started from: WORK gets an empty pixmaps/, so a game left running there would
# find no pictures.
start_installed() {
  export HOME=$WORK/home
  unset XDG_DATA_HOME
  FOLDER=$HOME/.local/share/grimsy-vypra
  SNAPS_DIR=$FOLDER/snaps
  GV_BIN=$1
  mkdir -p "$WORK/pixmaps" "$HOME"
  start_game
  shot
  expect_shows "$SHOT_FILE" menu_difficulty_alt.png 140 255
}

# Fails unless the player's folder links to the pictures and sounds under PREFIX.
expect_links_to() {
  local data name
  data=$(cd "$1/share/grimsy-vypra" && pwd -P)
  for name in pixmaps music; do
    [ "$(readlink "$FOLDER/$name")" = "$data/$name" ] || fail "$name links to $(readlink "$FOLDER/$name")"
  done
}

# Watches the kept game REPLAY with --replay in a window of its own, and fails unless it
# says it ended as recorded and its game-over picture equals PLAYED (the capture of the
# game-over picture when the game was played), pixel for pixel. The watcher is left with
# the key LEAVE (Escape unless given).
expect_replay_as_played() {
  local replay=$1 played=$2 leave=${3:-Escape} deadline differ
  (cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$GV_BIN" ${GV_ARGS:-} --replay "$replay" >"$GV_LOG" 2>&1) &
  GV_PID=$!
  wait_window "Grimsy Vypra" || fail "no window for the replay $replay"
  focus_window "Grimsy Vypra" || true
  deadline=$((SECONDS + 40 * TIME_FACTOR))
  until grep -q "the replay" "$GV_LOG"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the replay $replay never ended"
    sleep 0.2
  done
  grep -qx "the replay ended as recorded" "$GV_LOG" || fail "the replay $replay did not end as recorded"
  xshot
  differ=$(compare -metric AE "$played" "$SHOT_FILE" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "the game-over picture of $replay differs from the game's in $differ pixels"
  press "$leave"
  expect_exit 0
}

# The end of a test of two games, each in its own X server (HOST_PID and HOST_X, JOIN_PID
# and JOIN_X) under ROOT: both games and servers stop, and ROOT goes unless KEEP_WORK.
cleanup_both() {
  for pid in "$HOST_PID" "$JOIN_PID" "$GV_PID"; do [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true; done
  for pid in "$HOST_X" "$JOIN_X" "$XVFB_PID"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "${KEEP_WORK:-}" = "" ]; then rm -rf "$ROOT"; else echo "work dir kept: $ROOT"; fi
}
