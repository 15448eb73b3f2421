#!/usr/bin/env bash
# Asking the program to end (closing its window, or SIGTERM, which SDL turns into the
# same quit request) ends it cleanly from the menu and from play.
source "$(dirname "$0")/lib.sh" "$@"
start_game
kill -TERM "$GV_PID"
expect_exit 0
grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line after a quit request in the menu"

start_game
press Down Down Down Return
wait_countdown grass
kill -TERM "$GV_PID"
expect_exit 0
grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line after a quit request in play"
echo "close: ok"
