#!/usr/bin/env bash
# Head to head across two computers, each in its own X server on this machine: the host
# chooses the mode (and changes its mind at once, and again during the countdown), the
# joiner connects on 127.0.0.1, both snakes turn on both screens with each computer's own
# arrow keys, both screens show the same paused picture and the same last tick, the next
# game waits for both players' Return, a pause on one side holds both, and a joiner that
# is killed sends the host back to its menu within 6 seconds.
source "$(dirname "$0")/lib.sh" "$@"
# A failure's report leaves out the threads of the games: gdb on two games takes minutes.
game_stacks() { :; }

ROOT=$WORK
PORT=$((20000 + RANDOM % 20000))
mkdir -p "$ROOT/host" "$ROOT/joiner"
HOST_PID="" HOST_X="" JOIN_PID="" JOIN_X=""

# The lib watches one game in one X server; the two sides take turns at being watched.
save_side() {
  eval "${1}_PID=\$GV_PID ${1}_X=\$XVFB_PID ${1}_DISPLAY=\$DISPLAY ${1}_SNAP=\$SNAP"
}
use_side() {
  local name=$1
  WORK=$ROOT/$2
  GV_LOG=$WORK/gv.log
  eval "GV_PID=\$${name}_PID XVFB_PID=\$${name}_X DISPLAY=\$${name}_DISPLAY SNAP=\$${name}_SNAP"
  export DISPLAY
}
switch_to() {  # switch_to HOST|JOIN
  [ "$CURRENT" = "$1" ] && return 0
  save_side "$CURRENT"
  CURRENT=$1
  if [ "$1" = HOST ]; then use_side HOST host; else use_side JOIN joiner; fi
}

trap cleanup_both EXIT

# The joiner counts down with the host, so by the time the host's countdown was watched
# to its end the joiner's may be over too: waits until the joiner plays (neither its
# connecting picture nor a countdown shows), for at most about 30 seconds.
wait_joiner_plays() {
  local deadline=$((SECONDS + 30 * TIME_FACTOR))
  # By the clock: a quick capture of the X screen would run through a count of looks early.
  while [ "$SECONDS" -lt "$deadline" ]; do
    xshot
    shows "$SHOT_FILE" text_connecting.png 180 150 || countdown_shows "$SHOT_FILE" grass || return 0
  done
  fail "the joiner's game never began"
}

# The first countdown pictures, READY and 3: a key pressed when one shows comes well
# before the game's first move.
early_countdown() { shows "$1" grass_ready.png 300 200 || shows "$1" grass_3.png 300 200; }

# P on side PRESSER while its first countdown shows READY or 3 holds both computers'
# countdowns; R on side RESUMER lifts the pause on both. Neither gives the other up,
# and both then play (the countdown pictures gone).
pause_in_countdown() {  # pause_in_countdown PRESSER RESUMER
  switch_to "$1"
  capture_until early_countdown || fail "the first countdown pictures never showed on $1"
  press p
  for side in "$1" "$2"; do
    switch_to $side
    wait_for_banner text_paused.png 208 150
  done
  switch_to "$2"
  press r
  for side in "$2" "$1"; do
    switch_to $side
    wait_banner_gone text_paused.png 208 150
  done
  for side in HOST JOIN; do
    switch_to $side
    capture_until not_counting_down || fail "the game on $side never began after the pause"
    grep -Eq "stopped answering|left the game|closed the game|playing on this computer" "$GV_LOG" &&
      fail "$side gave the other computer up after a pause in the countdown"
  done
  echo "a pause in $1's countdown held both computers"
}
not_counting_down() { ! countdown_shows "$1" grass; }

# Takes X captures until CONDITION (a command given the capture's path) holds, for at
# most about 10 seconds; false if it never did.
capture_until() {
  local deadline=$((SECONDS + 10 * TIME_FACTOR))
  while [ "$SECONDS" -lt "$deadline" ]; do
    xshot
    "$@" "$SHOT_FILE" && return 0
  done
  return 1
}

# The heads each side's own key turned: player 1 down below its start row, player 2 up
# above its own.
p1_down() { heading "$1" vypra_head-D.png 100 below; }
p2_up() { heading "$1" vypra_head-U2.png 400 above; }
grass_countdown() { countdown_shows "$1" grass; }
# Player 1's head, still on its start row, has made 8 moves to the right: the snakes
# blink (see-through on every other move) for their first 14 moves, and the turns that
# follow from here come late enough for the paused picture to show no blinking.
p1_went_on() {
  local x y
  while read -r x y; do
    [ "$y" = 100 ] && [ "$x" -ge 300 ] && return 0
  done < <("$SHOT" find "$1" "$GV_SRC/pixmaps/vypra_head-R.png" keyed || true)
  return 1
}

# The captures of both screens, the banner of a hold painted out, in MASKED[HOST] and
# MASKED[JOIN]; true when the two are the same.
declare -A MASKED
same_outside_banner() {
  local side
  for side in HOST JOIN; do
    switch_to $side
    xshot
    MASKED[$side]=$WORK/masked$XSHOT.bmp
    convert "$SHOT_FILE" -fill black -draw "rectangle 208,150 591,289" "bmp3:${MASKED[$side]}"
  done
  [ "$(compare -metric AE "${MASKED[HOST]}" "${MASKED[JOIN]}" null: 2>&1 || true)" = 0 ]
}

# Each side turns its own snake with its arrow keys: the host player 1 down, then, once
# the host has played that turn, the joiner player 2 up (a column further on, so the two
# never meet head on). Once the host has played both turns, every move up to them has
# both players' keys on both computers: a pause on the host then stops both games before
# the same move after them, whatever the load of the machine, so the two paused pictures
# are the same outside the banner. (Where the turned snakes stand then is not checked: on
# a slow build a turned snake can reach the border and come back on its start row before
# the pause.) R on the joiner lifts the pause on both.
check_turns() {
  switch_to HOST
  capture_until p1_went_on || fail "player 1 never went 8 moves to the right"
  press Down
  capture_until p1_down || fail "the host never played player 1's turn down"
  switch_to JOIN
  press Up
  switch_to HOST
  # Player 1's turn was seen played already; by now that snake may have reached the
  # border on a slow build, so only player 2's head is looked for.
  capture_until p2_up || fail "the host never played player 2's turn up"
  press p
  for side in HOST JOIN; do
    switch_to $side
    wait_for_banner text_paused.png 208 150
  done
  # Each game plays on under the banner up to the move both stop before.
  local deadline=$((SECONDS + 15 * TIME_FACTOR))
  until same_outside_banner; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the two paused pictures differ outside the banner"
  done
  echo "both turns played, and the same paused picture on both screens"
  switch_to JOIN
  press r
  for side in JOIN HOST; do
    switch_to $side
    wait_banner_gone text_paused.png 208 150
  done
}

# Waits until the game-over picture shows, for at most about 60 seconds: each snake
# runs out of its lives at the border first.
wait_game_over() {
  for _ in $(seq 1 "$(tries 60 20)"); do
    xshot
    shows "$SHOT_FILE" text_gameover.png 160 150 && return 0
    sleep 0.2
  done
  fail "the game never ended"
}

# The host, waiting in its menu.
WORK=$ROOT/host GV_LOG=$ROOT/host/gv.log
GV_ARGS="--window --host $PORT" start_game
CURRENT=HOST
save_side HOST
# The joiner, in a second X server, connects and waits for the host's START.
XVFB_PID="" GV_PID="" SNAP=0
WORK=$ROOT/joiner GV_LOG=$ROOT/joiner/gv.log
GV_ARGS="--window --join 127.0.0.1 $PORT" start_game
CURRENT=JOIN
JOIN_PID=$GV_PID JOIN_X=$XVFB_PID
SHOOTER=xshot wait_for text_connecting.png 180 150

# The host chooses instant head to head and presses Escape right after START: both
# computers are back where they were (the host in its menu, no quit prompt; the joiner
# never counts down). START again begins the game; both count down the same game.
switch_to HOST
press Down Right Right Right Down Down
xdotool key --delay 20 Return Escape
wait_for menu_difficulty.png 140 255
shows "$SHOT_FILE" text_quitgame.png 180 150 && fail "Escape right after START opened the quit prompt"
shows "$SHOT_FILE" text_waiting.png 180 150 && fail "Escape right after START left the waiting picture"
switch_to JOIN
xshot
shows "$SHOT_FILE" text_connecting.png 180 150 || fail "the joiner began a game the host had left"

# START again, and Escape on the host while it counts down: both go back before any move,
# the host to its menu (no quit prompt, no game-over picture, no line), the joiner to its
# connecting picture with one line.
switch_to HOST
press Return
capture_until grass_countdown || fail "the host's countdown never showed"
press Escape
wait_for menu_difficulty_alt.png 140 255
shows "$SHOT_FILE" text_quitgame.png 180 150 && fail "Escape in the countdown opened the quit prompt"
shows "$SHOT_FILE" text_gameover.png 160 150 && fail "Escape in the countdown showed the game-over picture"
grep -q "went back" "$GV_LOG" && fail "the host said a line for its own Escape"
switch_to JOIN
SHOOTER=xshot wait_for text_connecting.png 180 150
[ "$(grep -c "the other player went back to the menu" "$GV_LOG")" = 1 ] || fail "not one line on the joiner about the host's Escape"
grep -Eq "stopped answering|left the game|playing on this computer" "$GV_LOG" && fail "the joiner lost the host"

# START once more: the joiner is still there and asked for a game; both count down the
# same game. The host's meeting takes its keys for a moment (F12 among them): its
# countdown is watched in X captures. P on the host while it counts down holds both.
switch_to HOST
press Down Down Down Return
pause_in_countdown HOST JOIN

check_turns

# Both snakes run into the border: the game ends on both computers at the same tick,
# and the two screens show the same picture of it.
declare -A FINAL
for side in HOST JOIN; do
  switch_to $side
  wait_game_over
  FINAL[$side]=$SHOT_FILE
done
differing=$(compare -metric AE "${FINAL[HOST]}" "${FINAL[JOIN]}" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the two screens of the game's last tick differ in $differing pixels"

# A fresh game, head to head with lives (the host's mode row goes back one), asked for
# on the host first: its START shows the waiting picture, and no countdown, until the
# joiner's player has left the game-over picture with Return too.
switch_to HOST
press Return
wait_for menu_difficulty_alt.png 140 255
press Down Left Down Down Return
# F12 takes its screenshot while the host waits, as in the menu.
wait_for text_waiting.png 180 150
switch_to JOIN
xshot
shows "$SHOT_FILE" text_gameover.png 160 150 || fail "the joiner left its game-over picture alone"
switch_to HOST
xshot
shows "$SHOT_FILE" text_waiting.png 180 150 || fail "the host began the next game before the joiner asked for it"
switch_to JOIN
press Return
# P on the joiner while it counts down holds both; R on the host lifts it.
pause_in_countdown JOIN HOST
switch_to JOIN

# A pause on the host holds the joiner too; R on the joiner lifts it on both.
press p
wait_for_banner text_paused.png 208 150
switch_to JOIN
wait_for_banner text_paused.png 208 150
press r
wait_banner_gone text_paused.png 208 150
switch_to HOST
wait_banner_gone text_paused.png 208 150

# The joiner's computer goes away while the host holds the game (so that no game over
# can come first on a slow build): the host waits, then is back in its menu in time.
press p
wait_for_banner text_paused.png 208 150
switch_to JOIN
kill -9 "$GV_PID"
wait "$GV_PID" 2>/dev/null || true
GV_PID="" JOIN_PID=""
killed=$(date +%s%N)
switch_to HOST
GV_PID=$HOST_PID
# The time is taken when the host says it lost the other player: its menu follows at
# once (the load phase of the next game, tens of milliseconds), and a screenshot to
# prove it takes a few hundred more.
for _ in $(seq 1 "$(tries 10 5)"); do
  grep -q "stopped answering" "$GV_LOG" && break
  sleep 0.05
done
back=$(date +%s%N)
grep -q "stopped answering" "$GV_LOG" || fail "the host never said it lost the other player"
wait_for menu_difficulty_alt.png 140 255
elapsed_ms=$(((back - killed) / 1000000))
[ "$elapsed_ms" -le $((6000 * TIME_FACTOR)) ] || fail "the host took $elapsed_ms ms to come back to its menu"
[ "$(grep -c "stopped answering" "$GV_LOG")" = 1 ] || fail "not one line about the lost player"
press Escape
expect_exit 0

# The host's replay of the game it gave the lost joiner up in plays back as recorded.
latest=$(find "$WORK/replays" -name 'game-*.replay' | sort | tail -1)
[ -n "$latest" ] || fail "the host kept no replay of the game it broke off"
(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$GV_BIN" --window --replay "$latest" >"$GV_LOG" 2>&1) &
GV_PID=$! HOST_PID=$!
wait_window "Grimsy Vypra" || fail "no window for the replay $latest"
deadline=$((SECONDS + 60 * TIME_FACTOR))
until grep -q "the replay" "$GV_LOG"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the replay of the broken-off game never ended"
  sleep 0.2
done
grep -qx "the replay ended as recorded" "$GV_LOG" || fail "the replay of the broken-off game: $(cat "$GV_LOG")"
press Escape
expect_exit 0
echo "net: ok (host back in its menu $elapsed_ms ms after the joiner was killed)"
