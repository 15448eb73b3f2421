#!/usr/bin/env bash
# The computer in a real window: player 2 against the computer moves with nobody at
# W/A/S/D; left alone, the menu plays a demo, and a key brings the menu back unchanged,
# with every file as it was.
source "$(dirname "$0")/lib.sh" "$@"

# The demo plays after a few seconds without a key, not the default half minute.
start_game GV_DEMO_IDLE=$((4 * TIME_FACTOR))

# Head to head against the computer: the mode row's fifth value.
press Down Right Right Right Right
shot
expect_shows "$SHOT_FILE" menu_versus_computer.png 400 315
press Down Down Return
wait_countdown grass
# Nobody presses W/A/S/D: player 2's snake leaves its start row on its own.
turned=""
deadline=$((SECONDS + 15 * TIME_FACTOR))
while [ "$SECONDS" -lt "$deadline" ]; do
  shot
  if heading "$SHOT_FILE" vypra_head-U2.png 400 above || heading "$SHOT_FILE" vypra_head-D2.png 400 below; then
    turned=yes
    break
  fi
done
[ -n "$turned" ] || fail "the computer's snake never turned"
press Escape
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
press Return
SHOOTER=xshot wait_for menu_versus_computer.png 400 315

# Left alone, the menu plays the demo: its mark shows on the score panel. A key that
# does nothing in the menu starts the idle time afresh before the menu is captured.
press a
xshot
menu_before=$SHOT_FILE
files_before=$(cd "$WORK" && md5sum data data1 data2 settings 2>/dev/null; ls "$WORK/snaps")
SHOOTER=xshot wait_for text_demo.png 350 546
# Any key ends it; the menu comes back exactly as it was, and no file changed.
press a
SHOOTER=xshot wait_for menu_versus_computer.png 400 315
xshot
differing=$(compare -metric AE "$menu_before" "$SHOT_FILE" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the menu after the demo differs from before in $differing pixels"
files_after=$(cd "$WORK" && md5sum data data1 data2 settings 2>/dev/null; ls "$WORK/snaps")
[ "$files_before" = "$files_after" ] || fail "the demo changed a file: $files_before / $files_after"
press Escape
expect_exit 0
echo "computer: ok"
