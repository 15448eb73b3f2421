#!/usr/bin/env bash
# Damaged best-score files in a real window: whatever "data" and "data2" hold, the
# menu shows four digits and nothing else changes on screen, switching modes never
# carries one mode's best score over to the other, and a game's score is stored where
# the file can be written.
source "$(dirname "$0")/lib.sh" "$@"
source "$GV_SRC/tests/bad_input/lib.sh"

# Contents of a best-score file and the four digits the menu must show for it.
CASES=(
  "zero|0 HighScore|0000"
  "empty||0000"
  "text only|HighScore|0000"
  "negative|-35 HighScore|0000"
  "hexadecimal|0x1F HighScore|0031"
  "octal|017 HighScore|0015"
  "long word|7 $(printf 'w%.0s' $(seq 1 100))|0007"
  "long number|$(printf '9%.0s' $(seq 1 100)) HighScore|9999"
  "beyond int|4294967296 HighScore|9999"
  "below int|-4294967296 HighScore|0000"
  "binary|\\000\\001\\376\\377|0000"
  "number then binary|12 \\001\\377|0012"
  "directory|<dir>|0000"
  "read-only|<ro>4321 HighScore|4321"
)

put_number_file() {
  local file=$WORK/$1 contents=$2
  chmod -R u+w "$file" 2>/dev/null || true
  rm -rf "$file"
  case $contents in
    "<dir>") mkdir "$file" ;;
    "<ro>"*)
      printf '%s' "${contents#<ro>}" >"$file"
      chmod 444 "$file"
      ;;
    *) printf -- "$contents" >"$file" ;;
  esac
}

expect_digits() {
  local shot=$1 digits=$2 i
  for i in 0 1 2 3; do
    expect_shows "$shot" "menu_${digits:i:1}.png" $((470 + 30 * i)) 550
  done
}

# Starting in the mode whose best-score file is OTHER (holding 500, which must never
# show for FILE), AWAY switches to the mode of FILE and BACK returns.
check_file() {
  local file=$1 other=$2 away=$3 back=$4 case label contents digits reference=""
  printf '500 HighScore' >"$WORK/$other"
  for case in "${CASES[@]}"; do
    IFS='|' read -r label contents digits <<<"$case"
    put_number_file "$file" "$contents"
    press "$away"
    shot
    expect_digits "$SHOT_FILE" "$digits"
    if [ "$digits" = 0000 ]; then
      # The same menu as with a plain zero, pixel for pixel.
      [ -n "$reference" ] || reference=$SHOT_FILE
      cmp -s "$reference" "$SHOT_FILE" || fail "$file $label: the menu differs from the one of a zero"
    fi
    press "$back"
  done
}

use_work menu
start_game
press Down Right                     # the mode row, longest
check_file data data2 Left Right     # adventure's file, seen coming from longest
press Left
check_file data2 data Right Left     # longest's file, seen coming from adventure
press Escape
expect_exit 0

# A game over stores a score above a negative best, and a directory in place of the
# longest file neither stops a longest game nor its end. The best score is stored
# before the game-over picture shows.
use_work store
printf '%s' '-35 HighScore' >"$WORK/data"
rm -f "$WORK/data2" && mkdir "$WORK/data2"
start_game
press Down Down Down Return
SHOOTER=xshot wait_countdown grass
press Escape y
SHOOTER=xshot wait_for text_gameover.png 160 150
[ "$(first_number "$WORK/data")" = 0 ] || fail "score 0 over -35 was not stored: '$(cat "$WORK/data")'"
press Return
wait_menu_idle
start_mode 1
SHOOTER=xshot wait_countdown grass
press Escape y
SHOOTER=xshot wait_for text_gameover.png 160 150
[ -d "$WORK/data2" ] || fail "the directory in place of data2 changed"
press Return
wait_menu_idle
press Escape
expect_exit 0
echo "bad numbers: ok"
