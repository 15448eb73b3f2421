#!/usr/bin/env bash
# Asking the program to end (closing its window, or SIGTERM, which SDL turns into the
# same quit request, or SIGHUP from a closed terminal) ends it cleanly from the menu, from
# play, and while a pause or the quit prompt holds the game; so does losing the display.
source "$(dirname "$0")/lib.sh" "$@"
start_game
kill -TERM "$GV_PID"
expect_exit 0
grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line after a quit request in the menu"

for signal in TERM HUP; do
  start_game
  press Down Down Down Return
  wait_countdown grass
  kill -"$signal" "$GV_PID"
  expect_exit 0
  grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line after SIG$signal in play"
done
# While a pause or the quit prompt holds the game, the request still ends it.
for hold in "p text_paused.png 208 150" "Escape text_quitgame.png 180 150"; do
  read -r key banner x y <<<"$hold"
  start_game
  press Down Down Down Return
  wait_countdown grass
  press "$key"
  wait_for_banner "$banner" "$x" "$y"
  kill -TERM "$GV_PID"
  expect_exit 0
  grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line after a quit request with $banner shown"
done
# The X server itself going away ends the game with one line, in the menu and in play,
# instead of leaving it to wait for the dead display with the processor busy.
for place in menu play; do
  start_game
  if [ "$place" = play ]; then
    press Down Down Down Return
    wait_countdown grass
  fi
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  expect_exit 1
  grep -q '^The display was lost; the game ends.$' "$GV_LOG" || fail "no line when the display was lost in the $place"
done
echo "close: ok"
