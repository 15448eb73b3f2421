#!/usr/bin/env bash
# With every picture and sound broken the same way at once (missing, cut in half,
# random bytes, a directory), both a one-player and a two-player game can be started
# from the menu and played with real keys (turns, pause, screenshot, quit prompt), and
# the program ends cleanly from the menu. Nothing can be seen, so the checks are on the
# process, its exit status and what it prints.
source "$(dirname "$0")/lib.sh" "$@"
source "$GV_SRC/tests/bad_input/lib.sh"

make_template

# Waits through the countdown of the Nth game of this run. Its pictures are gone, so only
# its start can be seen: the input thread, which runs only during a game, has started
# (the game has more threads than in its menu, MENU_THREADS). The countdown then shows
# four pictures for a second each.
wait_blind_countdown() {
  for _ in $(seq 1 "$(tries 30 10)"); do
    if [ "$(ls "/proc/$GV_PID/task" | wc -l)" -gt "$MENU_THREADS" ]; then
      sleep $((4 + TIME_FACTOR))
      return 0
    fi
    sleep 0.1
  done
  fail "$kind: game $1 never began"
}

# Waits until the game is over after the quit prompt's Yes, as far as can be seen with
# every picture gone: the input thread, which only runs during a game, has stopped, so
# the game has no more threads than in its menu (MENU_THREADS). Only then does Return
# reach the wait for the next game.
wait_game_over() {
  for _ in $(seq 1 "$(tries 10 10)"); do
    if ! kill -0 "$GV_PID" 2>/dev/null; then
      reap_game
      fail "$kind: the game ended after the quit prompt ($GV_ENDING)"
    fi
    [ "$(ls "/proc/$GV_PID/task" | wc -l)" -le "$MENU_THREADS" ] && return 0
    sleep 0.1
  done
  fail "$kind: the game was not over after the quit prompt's Yes"
}

play_damaged() {
  local kind=$1 file
  new_run_dir "$ROOT/$kind"
  use_work "$kind"
  for file in $(asset_files); do damage "$kind" "$WORK/$file"; done
  start_game
  MENU_THREADS=$(ls "/proc/$GV_PID/task" | wc -l)
  press Down Down Down Return  # adventure
  wait_blind_countdown 1
  press Down Left p
  sleep 0.3                    # paused for a moment
  press r F12 Up
  wait_number "$WORK/data1" 1 || true
  [ "$(cat "$WORK/data1")" = "1 Snap" ] || fail "$kind: F12 in play stored '$(cat "$WORK/data1")'"
  [ -s "$WORK/snaps/snap1.bmp" ] || fail "$kind: F12 in play wrote no screenshot"
  press Escape y
  wait_game_over

  press Return     # a new game: this time head to head, with player 2's snake
  wait_menu_idle   # keys pressed during its load phase would be lost
  start_mode 2
  wait_blind_countdown 2
  press Up w Escape n Right d Escape y
  wait_game_over
  press Return
  wait_menu_idle
  press Escape
  expect_exit 0

  grep -qx 'GV safely exited' "$GV_LOG" || fail "$kind: no farewell line"
  local stray
  stray=$(our_lines "$GV_LOG" | grep -vx "Error: Couldn't load \(pixmaps/[^ ]*\.png\|music/[^ ]*\.ogg\)" |
    grep -vx 'GV safely exited' || true)
  [ -z "$stray" ] || fail "$kind: unexpected output: $stray"
  # Every picture a game can show was read before the menu, once: a theme's tiles and
  # player 2's snake too, named once each however many games were played.
  [ "$(grep -cx "Error: Couldn't load pixmaps/grass_bg.png" "$GV_LOG")" = 1 ] || fail "$kind: the tiles were not read once"
  [ "$(grep -cx "Error: Couldn't load pixmaps/vypra_head-U2.png" "$GV_LOG")" = 1 ] ||
    fail "$kind: player 2's snake was not read once"
  echo "$kind: ok ($(grep -c '^Error: ' "$GV_LOG") failed picture loads)"
}

for kind in $DAMAGE_KINDS; do play_damaged "$kind"; done
echo "bad play: ok"
