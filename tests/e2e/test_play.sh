#!/usr/bin/env bash
# A one-player game in a real window: the countdown, a turn with a real key press,
# pause and resume, the quit prompt with N then Y, the game-over picture and a restart
# with Return that shows the reset menu. The game was kept: its replay, watched in a
# window, ends on the very same game-over picture and says it ended as recorded.
source "$(dirname "$0")/lib.sh" "$@"
start_game
press Down Down Down Return
watch_countdown_end grass

press Down
wait_heading vypra_head-D.png 100 below || fail "the snake did not turn down"
"$SHOT" find "$SHOT_FILE" "$GV_SRC/pixmaps/vypra_head-R.png" keyed && fail "a head still looks right"

press p
wait_for_banner text_paused.png 208 150
# Neither a screenshot nor a turn while paused: the next screenshot, taken after the
# banner is gone, gets the next number and shows no banner.
press F12 Up
press r
wait_banner_gone text_paused.png 208 150
shot
shows "$SHOT_FILE" text_paused.png 208 150 && fail "F12 worked while paused"

press Escape
wait_for_banner text_quitgame.png 180 150
press n
wait_banner_gone text_quitgame.png 180 150

press Escape
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
played_over=$SHOT_FILE
kill -0 "$GV_PID" || fail "the game ended instead of waiting for Return"

press Return
wait_for menu_difficulty_alt.png 140 255
shot; f=$SHOT_FILE
expect_shows "$f" menu_1.png 400 255
expect_shows "$f" menu_adventure.png 400 315
press Escape
expect_exit 0

replays=("$WORK"/replays/game-*.replay)
[ "${#replays[@]}" = 1 ] && [ -f "${replays[0]}" ] || fail "not one replay kept: ${replays[*]}"
# Its game-over picture asks for Enter, which ends the watching.
expect_replay_as_played "${replays[0]}" "$played_over" Return
echo "play: ok"
