#!/usr/bin/env bash
# Keys from the settings file in a real window: a rebound key steers and pauses, the
# keys it replaced no longer do, a clashing binding is refused with one warning; and the
# window losing the keyboard pauses the game until the resume key.
source "$(dirname "$0")/lib.sh" "$@"
prepare_work
cat >"$WORK/settings" <<'KEYS'
# player 1 steers down with J, pauses with K; player 2's W is not to be taken
player1.down = j
key.pause = k
player1.up = w
KEYS
start_game
grep -q "^settings:4: w is already player2.up's key; player1.up stays up" "$GV_LOG" ||
  fail "no warning for the clashing binding"
[ "$(grep -c '^settings:' "$GV_LOG")" = 1 ] || fail "more than one warning"

press Down Down Down Return
wait_countdown grass
press Down p
shot
heading "$SHOT_FILE" vypra_head-D.png 100 below && fail "the old key still steers"
shows "$SHOT_FILE" text_paused.png 208 150 && fail "the old pause key still pauses"
press j
wait_heading vypra_head-D.png 100 below || fail "the rebound key did not steer"

press k
wait_for_banner text_paused.png 208 150
press r
wait_banner_gone text_paused.png 208 150

# Another window takes the keyboard (here the root window): the game pauses and stays so.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
wait_for_banner text_paused.png 208 150
focus_window "Grimsy Vypra"
sleep 0.5
wait_for_banner text_paused.png 208 150
press r
wait_banner_gone text_paused.png 208 150
press Escape y
SHOOTER=xshot wait_for text_gameover.png 160 150
press Return
wait_for menu_difficulty_alt.png 140 255
press Escape
expect_exit 0
grep -qx "player1.down = j" "$WORK/settings" || fail "the settings file lost a binding"
echo "keys: ok"
