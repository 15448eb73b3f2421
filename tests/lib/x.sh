# The real game in a real X server, for the end-to-end tests and the CPU bench: a
# private Xvfb (800x600x16, or the WIDTHxHEIGHTxDEPTH in X_SCREEN) with no window
# manager, a working folder as a player's checkout holds it, the game started in it and
# left waiting in its menu, and real key presses (xdotool).
# The caller sets GV_BIN (the game), GV_SRC (the source tree), WORK (a folder of its
# own) and GV_LOG (the game's output), and defines `fail MESSAGE`, which reports and
# does not return: a test fails, the bench gives up. GV_PID is the game being watched.

GV_PID=""
XVFB_PID=""
# Every deadline below is multiplied by this factor: a sanitizer build runs slower, and
# its runner sets the factor (tests/sanitize/run.sh) in this one place.
TIME_FACTOR=${GV_TIME_FACTOR:-1}

# Tries for a wait of about SECONDS seconds in steps of STEP hundredths, times the factor.
tries() { echo $((($1 * TIME_FACTOR * 100 + $2 - 1) / $2)); }

# Benches: with SDL_RUNTIME=classic, Debian's classic SDL 1.2 library (and the one
# dependency of it that the compatibility layer does not bring) is unpacked into WORK
# and used instead of the compatibility layer by every program started from here on.
use_sdl_runtime() {
  [ "${SDL_RUNTIME:-compat}" = classic ] || return 0
  (cd "$WORK" && apt-get download -qq libsdl1.2debian libcaca0 >/dev/null 2>&1 &&
    for deb in ./*.deb; do dpkg -x "$deb" classic; done) || fail "cannot unpack the classic SDL 1.2 library"
  export LD_LIBRARY_PATH="$WORK/classic/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
}

# CPU seconds of all of process PID's threads so far, as the scheduler counts them to
# the nanosecond (the tick-sampled user and system times are too coarse for programs
# that wake for a moment now and then).
cpu_seconds() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.3f", ns / 1e9}'; }

# Stops the game and the X server and removes the working folder (kept with KEEP_WORK).
cleanup() {
  [ -n "$GV_PID" ] && kill "$GV_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "${KEEP_WORK:-}" = "" ]; then rm -rf "$WORK"; else echo "work dir kept: $WORK"; fi
}

# How a process ended, from the status `wait` gave for it: a crash shows as the signal.
ending() {
  if [ "$1" -gt 128 ]; then echo "killed by SIG$(kill -l $(($1 - 128)))"; else echo "exit status $1"; fi
}

# Collects the ended game GV_PID; how it ended is left in GV_ENDING.
reap_game() {
  local status=0
  wait "$GV_PID" 2>/dev/null || status=$?
  GV_PID=""
  GV_ENDING=$(ending "$status")
}

# True once process PID has ended, false if it still runs after about SECONDS seconds.
wait_ended() {
  for _ in $(seq 1 "$(tries "$2" 10)"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# True while the private X server answers. Its process id alone does not tell: a server
# that crashed stays a zombie until the script collects it.
x_answers() {
  xdpyinfo >/dev/null 2>&1
}

# Starts a private X server; the server itself picks a free display number, so runs
# started at the same moment never share one. Its output goes to WORK/xvfb.log, for
# the report of a failure.
start_x() {
  local fifo="$WORK/displayfd" number
  if [ -n "$XVFB_PID" ]; then
    x_answers && return 0
    fail "the X server on $DISPLAY stopped answering"
  fi
  rm -f "$fifo"
  mkfifo "$fifo"
  # No key repeat: on a loaded machine a key release can come late, and a repeated
  # press would act twice. No reset when the last client leaves: between two programs
  # of one test the server would otherwise tear down and rebuild itself, and a program
  # started in that moment finds no server.
  Xvfb -displayfd 3 -noreset -ardelay 60000 -arinterval 60000 -screen 0 "${X_SCREEN:-800x600x16}" -nolisten tcp \
    3>"$fifo" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t $((20 * TIME_FACTOR)) number <"$fifo" || fail "no X server could be started"
  export DISPLAY=":$number"
  for _ in $(seq 1 "$(tries 5 5)"); do
    x_answers && return 0
    sleep 0.05
  done
  fail "the X server on $DISPLAY does not answer"
}

# What a failure report adds about the X server: whether it still answers, and the end
# of its output.
x_report() {
  [ -n "$XVFB_PID" ] || return 0
  x_answers || echo "--- the X server on $DISPLAY no longer answers"
  [ -s "$WORK/xvfb.log" ] && { echo "--- X server output:"; tail -n 20 "$WORK/xvfb.log"; }
  return 0
}

# Prepares the working folder DIR (WORK by default) the way a player's checkout holds
# it: the committed pictures and sounds (linked, unless copies are already there), an
# empty snaps/ and fresh number files.
prepare_work() {
  local dir=${1:-$WORK} tree
  for tree in pixmaps music; do
    [ -e "$dir/$tree" ] || ln -s "$GV_SRC/$tree" "$dir/$tree"
  done
  mkdir -p "$dir/snaps"
  printf '0 HighScore' >"$dir/data"
  printf '0 HighScore' >"$dir/data2"
  printf '0 Snap' >"$dir/data1"
}

# Starts the game (with the environment NAME=VALUE arguments added) and waits until
# its window shows and it waits in its menu. A start whose window never shows (seen
# once on a loaded machine under a sanitizer) is given one more try.
start_game() {
  start_x
  [ -e "$WORK/pixmaps" ] || prepare_work
  launch_game "$@" && return 0
  kill -9 "$GV_PID" 2>/dev/null || true
  wait "$GV_PID" 2>/dev/null || true
  launch_game "$@" || fail "no game window"
}

launch_game() {
  # The demo stays out of the menu (a slow build may sit there longer than its idle
  # time) unless the test asks for it with GV_DEMO_IDLE=seconds among its arguments.
  (cd "$WORK" && SDL_AUDIODRIVER=dummy GV_DEMO_IDLE=0 exec env "$@" "$GV_BIN" ${GV_ARGS:-} >"$GV_LOG" 2>&1) &
  GV_PID=$!
  wait_window "Grimsy Vypra" || return 1
  focus_window "Grimsy Vypra" || true  # an unfocused game shows in its menu checks
  wait_menu_idle
}

# Fails if the program GV_PID, which has a window NAME to show, has ended.
expect_running() {
  kill -0 "$GV_PID" 2>/dev/null && return 0
  reap_game
  fail "$1 ended at start ($GV_ENDING)"
}

# Waits (up to 30 s) until a window named NAME shows, while the program GV_PID runs;
# false if none showed.
wait_window() {
  local window=""
  for _ in $(seq 1 "$(tries 30 5)"); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && return 0
    expect_running "$1"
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
    expect_running "$1"
  done
  return 1
}

# Milliseconds the main thread of process PID has run so far, and waited on the run
# queue for a processor; false once the process has ended.
main_thread_ms() {
  local run wait
  read -r run wait _ 2>/dev/null <"/proc/$1/schedstat" || return 1
  echo "$((run / 1000000)) $((wait / 1000000))"
}

# Waits until process PID idles as the game does in a menu waiting for a key: over half
# a second its main thread runs at most 80 ms and sleeps at least half the time. A load
# phase that a busy machine keeps from the processor runs little too, but it is not
# asleep: it waits for the processor. Gives up after about 30 seconds.
# Status: 0 idle, 1 the process ended, 2 it never idled.
wait_idle() {
  local run0 wait0 run1 wait1
  for _ in $(seq 1 "$(tries 30 50)"); do
    read -r run0 wait0 < <(main_thread_ms "$1") || return 1
    sleep 0.5
    read -r run1 wait1 < <(main_thread_ms "$1") || return 1
    [ $((run1 - run0)) -le 80 ] && [ $((run1 - run0 + wait1 - wait0)) -le 250 ] && return 0
  done
  return 2
}

# Waits until the game sleeps in its menu: the load phase before it reads no keys, and
# on a slow (sanitizer) build it lasts seconds after the window shows.
wait_menu_idle() {
  local status=0
  wait_idle "$GV_PID" || status=$?
  case $status in
    0) ;;
    1)
      reap_game
      fail "the game ended instead of waiting in its menu ($GV_ENDING)"
      ;;
    *) fail "the game never settled in its menu" ;;
  esac
}

# Holds each key down for a moment, so both the event and the held state are seen.
press() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.08
    xdotool keyup "$k"
    sleep 0.08
  done
}
