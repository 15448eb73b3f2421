#!/usr/bin/env bash
# A window hidden and shown again (minimised and restored, covered and uncovered) shows
# its whole picture again at once, whatever the game is doing: the menu, a pause, the
# quit prompt, the game over. Without a window manager nor backing store the X server
# keeps nothing of a hidden window: only the game can draw it again.
source "$(dirname "$0")/lib.sh" "$@"
GV_ARGS=--window start_game
window=$(xdotool search --onlyvisible --name "Grimsy Vypra" | tail -n 1)

uncover() {
  xdotool windowunmap --sync "$window"
  xdotool windowmap --sync "$window"
}

uncover
SHOOTER=xshot wait_for menu_difficulty_alt.png 140 255
press Down Down Down Return
wait_countdown grass
press p
wait_for_banner text_paused.png 208 150
uncover
wait_for_banner text_paused.png 208 150
xshot
shows "$SHOT_FILE" lives_1.png 130 546 || fail "the playfield did not come back with the pause banner"
press r
wait_banner_gone text_paused.png 208 150
press Escape
wait_for_banner text_quitgame.png 180 150
uncover
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
uncover
SHOOTER=xshot wait_for text_gameover.png 160 150
press Return
SHOOTER=xshot wait_for menu_difficulty_alt.png 140 255
press Escape
expect_exit 0
echo "expose: ok"
