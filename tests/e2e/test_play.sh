#!/usr/bin/env bash
# A one-player game in a real window: the countdown, a turn with a real key press,
# pause and resume, the quit prompt with N then Y, the game-over picture and a restart
# with Return that shows the reset menu.
source "$(dirname "$0")/lib.sh" "$@"
start_game
press Down Down Down Return
wait_countdown grass
sleep 2  # past the blinking that follows the countdown

press Down
sleep 0.15
wait_heading vypra_head-D.png 100 below || fail "the snake did not turn down"
"$SHOT" find "$SHOT_FILE" "$GV_SRC/pixmaps/vypra_head-R.png" keyed && fail "a head still looks right"

press p
# A slow (sanitizer) build may still be busy with a respawn: ask once more if needed.
if ! TRIES=8 try_banner text_paused.png 208 150; then
  echo "note: no pause banner after the first P; pressing it again"
  press p
  wait_for_banner text_paused.png 208 150
fi
before=$SNAP
press F12 Up
sleep 0.5
[ -e "$WORK/snaps/snap$((before + 1)).bmp" ] && fail "F12 worked while paused"
press r
sleep 0.5
shot; f=$SHOT_FILE
shows "$f" text_paused.png 208 150 && fail "the pause banner stayed"

press Escape
wait_for_banner text_quitgame.png 180 150
press n
sleep 0.5
shot; f=$SHOT_FILE
shows "$f" text_quitgame.png 180 150 && fail "the quit banner stayed after N"

press Escape
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
kill -0 "$GV_PID" || fail "the game ended instead of waiting for Return"

press Return
wait_for menu_difficulty_alt.png 140 255
shot; f=$SHOT_FILE
expect_shows "$f" menu_1.png 400 255
expect_shows "$f" menu_adventure.png 400 315
press Escape
expect_exit 0
echo "play: ok"
