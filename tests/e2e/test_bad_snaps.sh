#!/usr/bin/env bash
# Screenshots with a damaged counter file or without a place to write them: F12 still
# takes the next number and stores it, and nothing crashes, in the menu and in play.
source "$(dirname "$0")/lib.sh" "$@"
source "$GV_SRC/tests/bad_input/lib.sh"

# Presses F12 in the menu (start_game has let the events of the new window pass: the
# menu acts on held keys at every event, and one F12 must take one screenshot) and
# waits until the counter file holds STORED and the screenshot SHOT is written, each
# where given; the game must still run.
snap_in_menu() {
  local label=$1 stored=${2:-} shot=${3:-}
  press F12
  for _ in $(seq 1 "$(tries 2 5)"); do
    { [ -z "$stored" ] || [ "$(first_number "$WORK/data1")" = "$stored" ]; } &&
      { [ -z "$shot" ] || [ -e "$shot" ]; } && break
    sleep 0.05
  done
  kill -0 "$GV_PID" 2>/dev/null || fail "$label: the game ended after F12"
}

quit_from_menu() {
  press Escape
  expect_exit 0
}

# Counter file contents, the number of the screenshot F12 must write, and the number
# it must store. A counter beyond the screenshot numbers starts again from 0; one below
# 0 counts as 0.
CASES=(
  "text only|Snap|1|1"
  "negative|-35 Snap|1|1"
  "hexadecimal|0x1F Snap|32|32"
  "octal|017 Snap|16|16"
  "beyond int|4294967296 Snap|0|0"
  "binary|\\001\\376|1|1"
  "directory|<dir>|1|"
  "read-only|<ro>5 Snap|6|"
)
n=0
for case in "${CASES[@]}"; do
  IFS='|' read -r label contents number stored <<<"$case"
  n=$((n + 1))
  use_work "counter$n"
  rm -f "$WORK/data1"
  case $contents in
    "<dir>") mkdir "$WORK/data1" ;;
    "<ro>"*)
      printf '%s' "${contents#<ro>}" >"$WORK/data1"
      chmod 444 "$WORK/data1"
      # Only a writable file takes the new number (permissions do not bind root).
      stored=5
      [ -w "$WORK/data1" ] && stored=6
      ;;
    *) printf -- "$contents" >"$WORK/data1" ;;
  esac
  start_game
  snap_in_menu "$label" "$stored" "$WORK/snaps/snap$number.bmp"
  [ -s "$WORK/snaps/snap$number.bmp" ] || fail "$label: no snap$number.bmp: $(ls "$WORK/snaps")"
  if [ -n "$stored" ]; then
    [ "$(first_number "$WORK/data1")" = "$stored" ] || fail "$label: the counter file holds '$(cat "$WORK/data1")'"
  fi
  quit_from_menu
done

# No snaps folder: the counter still advances and is stored, in the menu and in play.
use_work nosnaps
rmdir "$WORK/snaps"
start_game
snap_in_menu "no snaps folder" 1
press Down Down Down Return
SHOOTER=xshot wait_countdown grass
press F12
wait_number "$WORK/data1" 2 || true
press Escape y
SHOOTER=xshot wait_for text_gameover.png 160 150
[ "$(first_number "$WORK/data1")" = 2 ] || fail "no snaps folder: the counter file holds '$(cat "$WORK/data1")'"
[ -e "$WORK/snaps" ] && fail "a snaps folder appeared"
press Return
wait_menu_idle
quit_from_menu

# A snaps folder that cannot be written: read-only, or a plain file in its place.
for place in read-only file; do
  use_work "snaps-$place"
  rmdir "$WORK/snaps"
  if [ "$place" = file ]; then
    printf 'not a folder' >"$WORK/snaps"
  else
    mkdir -m 555 "$WORK/snaps"
  fi
  start_game
  snap_in_menu "$place snaps" 1
  [ "$(first_number "$WORK/data1")" = 1 ] || fail "$place snaps: the counter file holds '$(cat "$WORK/data1")'"
  # A plain file in the way stops root too; the game then says the picture was not saved.
  if [ "$place" = file ]; then
    grep -q "Unable to save the screenshot snaps/snap1.bmp" "$GV_LOG" || fail "no word of the unsaved screenshot"
  fi
  quit_from_menu
done
echo "bad snaps: ok"
