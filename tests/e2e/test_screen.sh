#!/usr/bin/env bash
# Window or whole screen in a real window: F11 and Alt+Return switch in the menu, in
# play, while paused and after a game; each switch shows the whole picture again and is
# kept in the settings file, and Alt+Return is never taken for Return.
source "$(dirname "$0")/lib.sh" "$@"
start_game

# Waits until the settings file says the screen is MODE (window or fullscreen).
expect_screen() {
  for _ in $(seq 1 "$(tries 10 10)"); do
    grep -qx "screen = $1" "$WORK/settings" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the settings file never said 'screen = $1'"
}

# Takes captures (with SHOOTER=shot the game's own screenshots) until one shows a
# snake's head looking right: the playfield is there. A new snake blinks (is see-through
# on every other tick), so a few tries are needed.
playfield_shows() {
  for _ in $(seq 1 "$(tries 5 20)"); do
    ${SHOOTER:-xshot}
    "$SHOT" find "$SHOT_FILE" "$GV_SRC/pixmaps/vypra_head-R.png" keyed >/dev/null && return 0
    sleep 0.2
  done
  return 1
}

[ -e "$WORK/settings" ] && fail "a settings file was written before any choice changed"
press F11
expect_screen window
xshot; f=$SHOT_FILE
expect_shows "$f" menu_difficulty_alt.png 140 255
expect_shows "$f" menu_1.png 400 255
expect_shows "$f" menu_exit.png 335 490

# Alt+Return switches back; Return on the difficulty row would have raised it to 2.
xdotool keydown alt; press Return; xdotool keyup alt
expect_screen fullscreen
xshot; f=$SHOT_FILE
expect_shows "$f" menu_difficulty_alt.png 140 255
expect_shows "$f" menu_1.png 400 255

press Down Down Down Return
wait_countdown grass
press F11
expect_screen window
playfield_shows || fail "no snake on the screen after the switch in play"
SHOOTER=shot playfield_shows || fail "no snake in the screenshots after the switch in play"

press p
wait_for_banner text_paused.png 208 150
xdotool keydown alt; press Return; xdotool keyup alt
expect_screen fullscreen
wait_for_banner text_paused.png 208 150
# The snake may have crashed and come back blinking before the pause: the score panel,
# which every frame draws, shows that the picture under the banner was kept.
xshot
shows "$SHOT_FILE" lives_1.png 130 546 || fail "the playfield is gone after the switch while paused"
press r
wait_banner_gone text_paused.png 208 150

press Escape
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
press F11
expect_screen window
SHOOTER=xshot wait_for text_gameover.png 160 150
# Alt+Return after a game switches; it does not start a new game.
xdotool keydown alt; press Return; xdotool keyup alt
expect_screen fullscreen
SHOOTER=xshot wait_for text_gameover.png 160 150

press Return
wait_for menu_difficulty_alt.png 140 255
press Escape
expect_exit 0

# The next run opens as the file says unless the command line says otherwise; the
# game only rewrites the file when a choice changes.
sed -i 's/^screen = .*/screen = window/' "$WORK/settings"
GV_ARGS=--fullscreen start_game
grep -qx "screen = window" "$WORK/settings" || fail "the command line's choice was written"
press Escape
expect_exit 0
grep -q "warning\|skipped" "$GV_LOG" && fail "the game's own file was not understood"
echo "screen: ok"
