#!/usr/bin/env bash
# A joiner given no address, each game in its own X server on this machine: while the
# host sits in its menu nobody answers, and the joiner says so in one line about 2 s
# after it asked and plays on its own computer; once the host's START waits, a joiner
# given no address finds it and both count down the same game.
source "$(dirname "$0")/lib.sh" "$@"
game_stacks() { :; }

ROOT=$WORK
PORT=$((20000 + RANDOM % 20000))
mkdir -p "$ROOT/host" "$ROOT/joiner"
HOST_PID="" HOST_X="" HOST_DISPLAY="" JOIN_PID="" JOIN_X="" JOIN_DISPLAY=""
trap cleanup_both EXIT

as_host() {
  WORK=$ROOT/host GV_LOG=$ROOT/host/gv.log GV_PID=$HOST_PID XVFB_PID=$HOST_X DISPLAY=$HOST_DISPLAY
  export DISPLAY
}
as_joiner() {
  WORK=$ROOT/joiner GV_LOG=$ROOT/joiner/gv.log GV_PID=$JOIN_PID XVFB_PID=$JOIN_X DISPLAY=$JOIN_DISPLAY
  export DISPLAY
}

# The host, in its menu: it does not answer yet.
WORK=$ROOT/host GV_LOG=$ROOT/host/gv.log
GV_ARGS="--window --host $PORT" start_game
HOST_PID=$GV_PID HOST_X=$XVFB_PID HOST_DISPLAY=$DISPLAY
SHOOTER=xshot wait_for menu_difficulty_alt.png 140 255

# A joiner given only the port: nobody answers, one line, and its menu for a game of
# its own, which it plays. (Both sides are watched in X captures only.)
XVFB_PID="" GV_PID=""
WORK=$ROOT/joiner GV_LOG=$ROOT/joiner/gv.log
start_x
launched=$(date +%s%N)
GV_ARGS="--window --join $PORT" start_game
JOIN_PID=$GV_PID JOIN_X=$XVFB_PID JOIN_DISPLAY=$DISPLAY
for _ in $(seq 1 "$(tries 10 5)"); do
  grep -q "playing on this computer only" "$GV_LOG" && break
  sleep 0.05
done
told=$(date +%s%N)
[ "$(grep -c "no game waits for a joiner on the local network (no answer on port $PORT); playing on this computer only" "$GV_LOG")" = 1 ] ||
  fail "not the one line about nobody answering"
# From the launch: the game's start-up, then the 2 s it asks for.
gave_up_ms=$(((told - launched) / 1000000))
[ "$gave_up_ms" -le $((5000 * TIME_FACTOR)) ] || fail "the line came $gave_up_ms ms after the launch"
SHOOTER=xshot wait_for menu_difficulty_alt.png 140 255
start_mode 0
SHOOTER=xshot wait_countdown grass
kill -9 "$GV_PID"
reap_game
JOIN_PID=""

# The host's START in instant head to head waits for a joiner; now the same joiner,
# given the port and no address, finds it and both count down.
as_host
press Down Right Right Right Down Down Return
SHOOTER=xshot wait_for text_waiting.png 180 150
as_joiner
GV_ARGS="--window --join $PORT" start_game
JOIN_PID=$GV_PID
as_host
SHOOTER=xshot wait_countdown grass
as_joiner
grep -q "playing on this computer only" "$GV_LOG" && fail "the joiner did not find the waiting host"
echo "net find: ok (nobody answered: the line $gave_up_ms ms after the launch; the waiting host found)"
