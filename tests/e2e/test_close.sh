#!/usr/bin/env bash
# Asking the program to end (closing its window, or SIGTERM, which SDL turns into the
# same quit request, or SIGHUP from a closed terminal) ends it cleanly from the menu, from play, and while a pause or the
# quit prompt holds the game.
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
echo "close: ok"
