#!/usr/bin/env bash
# The menu in a real window: rows and values change with the arrows, Enter and the
# digit keys, the high score of the chosen mode shows, and Escape ends the program.
source "$(dirname "$0")/lib.sh" "$@"
prepare_work
printf '1234 HighScore' >"$WORK/data"
printf '56 HighScore' >"$WORK/data2"
start_game

shot; f=$SHOT_FILE
expect_shows "$f" menu_difficulty_alt.png 140 255
expect_shows "$f" menu_1.png 400 255
expect_shows "$f" menu_adventure.png 400 315
expect_shows "$f" menu_music_menu.png 400 375
expect_shows "$f" menu_1.png 470 550
expect_shows "$f" menu_2.png 500 550
expect_shows "$f" menu_3.png 530 550
expect_shows "$f" menu_4.png 560 550

press Right Return 7      # difficulty 1 -> 2 -> 3, then 7 directly
shot; f=$SHOT_FILE
expect_shows "$f" menu_7.png 400 255
press Left
shot; f=$SHOT_FILE
expect_shows "$f" menu_6.png 400 255

press Down Right          # mode row: adventure -> longest, whose best score is its own
shot; f=$SHOT_FILE
expect_shows "$f" menu_players_alt.png 140 315
expect_shows "$f" menu_difficulty.png 140 255
expect_shows "$f" menu_longest.png 400 315
expect_shows "$f" menu_5.png 530 550
expect_shows "$f" menu_6.png 560 550

press Down Left           # music row: menu track -> off
shot; f=$SHOT_FILE
expect_shows "$f" menu_off.png 400 375

press Up Up Up            # wraps from difficulty to exit
shot; f=$SHOT_FILE
expect_shows "$f" menu_exit_alt.png 335 490
[ "$(cat "$WORK/data1")" = "$SNAP Snap" ] || fail "counter file holds '$(cat "$WORK/data1")'"

press Escape
expect_exit 0
grep -q '^GV safely exited$' "$GV_LOG" || fail "no farewell line"
echo "menu: ok"
