#!/usr/bin/env bash
# With every picture and sound broken the same way at once (missing, cut in half,
# random bytes, a directory), both a one-player and a two-player game can be started
# from the menu and played with real keys (turns, pause, screenshot, quit prompt), and
# the program ends cleanly from the menu. Nothing can be seen, so the checks are on the
# process, its exit status and what it prints.
source "$(dirname "$0")/lib.sh" "$@"
source "$GV_SRC/tests/bad_input/lib.sh"

make_template

play_damaged() {
  local kind=$1 file
  new_run_dir "$ROOT/$kind"
  use_work "$kind"
  for file in $(asset_files); do damage "$kind" "$WORK/$file"; done
  start_game
  press Down Down Down Return  # adventure
  sleep 6                      # the countdown, though its pictures are gone
  press Down Left p
  sleep 0.3
  press r F12 Up
  sleep 0.5
  [ "$(cat "$WORK/data1")" = "1 Snap" ] || fail "$kind: F12 in play stored '$(cat "$WORK/data1")'"
  [ -s "$WORK/snaps/snap1.bmp" ] || fail "$kind: F12 in play wrote no screenshot"
  press Escape y
  sleep 1
  kill -0 "$GV_PID" 2>/dev/null || fail "$kind: the game ended after the quit prompt"

  press Return     # a new game: this time head to head, which loads player 2's snake
  wait_menu_idle   # keys pressed during its load phase would be lost
  start_mode 2
  sleep 6
  press Up w Escape n Right d Escape y
  sleep 1
  press Return
  wait_menu_idle
  press Escape
  expect_exit 0

  expect_no_report "$GV_LOG"
  grep -qx 'GV safely exited' "$GV_LOG" || fail "$kind: no farewell line"
  local stray
  stray=$(our_lines "$GV_LOG" | grep -vx "Error: Couldn't load pixmaps/[^ ]*\.png" | grep -vx 'GV safely exited' || true)
  [ -z "$stray" ] || fail "$kind: unexpected output: $stray"
  # The first game reached play (its level was set up), the second was a two-player one.
  grep -qx "Error: Couldn't load pixmaps/grass_bg.png" "$GV_LOG" || fail "$kind: no level was set up"
  grep -qx "Error: Couldn't load pixmaps/vypra_head-U2.png" "$GV_LOG" ||
    fail "$kind: player 2's snake was never loaded"
  echo "$kind: ok ($(grep -c '^Error: ' "$GV_LOG") failed picture loads)"
}

for kind in $DAMAGE_KINDS; do play_damaged "$kind"; done
echo "bad play: ok"
