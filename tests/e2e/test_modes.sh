#!/usr/bin/env bash
# Every mode starts and plays in a real window: in the one-player modes the snake
# turns, in the two-player modes both snakes turn on their own keys. Each game is kept,
# and its replay, watched, ends on the same game-over picture.
source "$(dirname "$0")/lib.sh" "$@"

# Plays the mode reached by RIGHTS presses on the mode row; checks the turns of the
# players it names: "1" (arrows) or "1 2" (arrows and W/A/S/D).
play_mode() {
  local rights=$1 players=$2 lives=$3
  start_mode "$rights"
  wait_countdown grass
  if [ "$players" = 2 ]; then
    press Down w
  else
    press Down
  fi
  wait_heading vypra_head-D.png 100 below || fail "player 1 did not turn down"
  f=$SHOT_FILE
  expect_shows "$f" "num_$lives.png" 60 546
  if [ "$players" = 2 ]; then
    heading "$f" vypra_head-U2.png 400 above || wait_heading vypra_head-U2.png 400 above || fail "player 2 did not turn up"
    expect_shows "$f" lives_2.png 590 546
  else
    shows "$f" lives_2.png 590 546 && fail "a one-player game shows player 2's lives"
  fi
  press Escape
  wait_for_banner text_quitgame.png 180 150
  press y
  SHOOTER=xshot wait_for text_gameover.png 160 150
  PLAYED_OVER+=("$SHOT_FILE")
  press Return
  wait_for menu_difficulty_alt.png 140 255
}

# The menu opens on the mode of the game before, so each mode is one Right on from the
# last (the row goes on to the computer's modes after instant head to head).
PLAYED_OVER=()
start_game
play_mode 0 1 3  # adventure
play_mode 1 1 1  # longest: one life
play_mode 1 2 3  # head to head
play_mode 1 2 3  # instant head to head
press Escape
expect_exit 0

# The games' replays, oldest first.
mapfile -t replays < <(ls -tr "$WORK"/replays/game-*.replay)
[ "${#replays[@]}" = 4 ] || fail "not four replays kept: ${replays[*]}"
for i in 0 1 2 3; do expect_replay_as_played "${replays[$i]}" "${PLAYED_OVER[$i]}"; done
echo "modes: ok"
