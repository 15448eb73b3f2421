#!/usr/bin/env bash
# A kept game watched in a real window, wound with its keys: opened paused at a move
# (--at), one move back and forward shows that move's picture again, Home and steps
# reach it from the start, Page Up goes back to the start, End shows the game-over
# picture as the game showed it (no bar) and says the replay ended as recorded. A move
# past the end is refused in one line. Taken over, the game goes on as the player's and
# is kept as a replay of its own.
source "$(dirname "$0")/lib.sh" "$@"
start_game
press Down Down Down Return
watch_countdown_end grass
press Down
wait_heading vypra_head-D.png 100 below || fail "the snake did not turn down"
press Escape
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
played_over=$SHOT_FILE
press Return
wait_for menu_difficulty_alt.png 140 255
press Escape
expect_exit 0
replays=("$WORK"/replays/game-*.replay)
[ "${#replays[@]}" = 1 ] && [ -f "${replays[0]}" ] || fail "not one replay kept: ${replays[*]}"
replay=${replays[0]}

# The refusal names the replay's length, which the steps below stay within.
refused=$(cd "$WORK" && "$GV_BIN" --replay "$replay" --at 999999 2>&1 || true)
moves=$(sed -n 's/.* it has \([0-9]*\) moves, --at 999999 is past its end$/\1/p' <<<"$refused")
[ -n "$moves" ] || fail "a move past the end was not refused as such: $refused"
[ "$moves" -ge 4 ] || fail "the game kept only $moves moves"

# The number of pixels two pictures differ in.
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$GV_BIN" --replay "$replay" --at 3 >"$GV_LOG" 2>&1) &
GV_PID=$!
wait_window "Grimsy Vypra" || fail "no window for the replay"
focus_window "Grimsy Vypra" || true
shot; at_three=$SHOT_FILE
press comma
shot; at_two=$SHOT_FILE
[ "$(differ "$at_three" "$at_two")" != 0 ] || fail "one move back showed the same picture"
press period
shot
[ "$(differ "$at_three" "$SHOT_FILE")" = 0 ] || fail "a move back and forward differs from --at 3"
press Home
shot; at_start=$SHOT_FILE
press period period period
shot
[ "$(differ "$at_three" "$SHOT_FILE")" = 0 ] || fail "three moves from the start differ from --at 3"
# Ten seconds back from move 3 is the start; the speeds change nothing while paused.
press 1 2 3 4 Prior
shot
[ "$(differ "$at_start" "$SHOT_FILE")" = 0 ] || fail "ten seconds back from move 3 is not the start"

press End
deadline=$((SECONDS + 20 * TIME_FACTOR))
until grep -q "the replay" "$GV_LOG"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the end of the replay never showed"
  sleep 0.2
done
grep -qx "the replay ended as recorded" "$GV_LOG" || fail "the replay did not end as recorded"
SHOOTER=xshot wait_for text_gameover.png 160 150
[ "$(differ "$played_over" "$SHOT_FILE")" = 0 ] ||
  fail "the game-over picture wound to differs from the game's"
press Escape
expect_exit 0

# Taken over at move 2 (T), the game is the player's: the quit prompt ends it, and it is
# kept as a game of its own, which plays back to the same game-over picture.
(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$GV_BIN" --replay "$replay" --at 2 >"$GV_LOG" 2>&1) &
GV_PID=$!
wait_window "Grimsy Vypra" || fail "no window for the replay"
focus_window "Grimsy Vypra" || true
press t Escape
wait_for_banner text_quitgame.png 180 150
press y
SHOOTER=xshot wait_for text_gameover.png 160 150
taken_over=$SHOT_FILE
press Return
expect_exit 0
mapfile -t games < <(ls "$WORK"/replays/game-*.replay)
[ "${#games[@]}" = 2 ] || fail "the game taken over was not kept beside the first: ${games[*]}"
expect_replay_as_played "${games[1]}" "$taken_over"
echo "replay: ok"
