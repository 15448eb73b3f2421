#!/usr/bin/env bash
# A key storm in a real window: random direction keys of both players and command keys
# (pause, resume, quit prompt and its No, music, screenshots), hundreds of key events
# a second, several keys often held at once.
#  1. The watcher (gv_storm_watch) plays a two-player game under the storm with the
#     real input thread and checks after every tick that no snake turned back onto
#     itself.
#  2. The real game, from its menu, plays two-player games under the storm (a game that
#     ends is restarted from the menu); it must never crash and must still quit
#     cleanly at the end.
# GV_STORM_SECONDS sets the length of each storm (60 by default).
source "$(dirname "$0")/lib.sh" "$@"
[ -n "$STORM_WATCH" ] || fail "no storm watcher given"
SECONDS_EACH=${GV_STORM_SECONDS:-60}

# Keys of the storm; the direction keys come often, the command keys less so. Return
# and Y are left out: they would start or end games behind the test's back. F12 is
# rare: every screenshot is a megabyte.
STORM_KEYS=(Up Down Left Right Up Down Left Right w a s d w a s d r n r n p Escape m)

# One burst of about a hundred key events in one xdotool call, a few ms apart; keys
# go down and come up in random order, so some stay held across others.
burst() {
  local args=() held=() i k
  for ((i = 0; i < 100; i++)); do
    if [ ${#held[@]} -gt 0 ] && [ $((RANDOM % 2)) -eq 0 ]; then
      k=$((RANDOM % ${#held[@]}))
      args+=(keyup --delay 0 "${held[$k]}")
      held=("${held[@]:0:$k}" "${held[@]:$((k + 1))}")
    else
      k=${STORM_KEYS[$((RANDOM % ${#STORM_KEYS[@]}))]}
      args+=(keydown --delay 0 "$k")
      held+=("$k")
    fi
    args+=(sleep 0.003)
  done
  [ $((RANDOM % 8)) -eq 0 ] && args+=(key F12)
  for k in "${held[@]}"; do args+=(keyup --delay 0 "$k"); done
  xdotool "${args[@]}" 2>/dev/null || true
  STORM_EVENTS=$((STORM_EVENTS + 100 + ${#held[@]}))
}

# Lets go of every hold the storm may have left (a pause, a quit prompt).
release_holds() {
  press r n
}

# The storm's own F12 presses moved the game's screenshot counter: take it from the
# counter file before the test's next screenshot. Called once the menu shows again: the
# input thread has stopped by then, and every screenshot it took is counted.
sync_snaps() {
  SNAP=$(awk '{print $1 + 0}' "$WORK/data1")
}

# 1. The watcher.
start_x
prepare_work
(cd "$WORK" && SDL_AUDIODRIVER=dummy exec "$STORM_WATCH" "$SECONDS_EACH" >"$WORK/watch.log" 2>&1) &
WATCH_PID=$!
GV_PID=$WATCH_PID  # so a failure stops it
GV_LOG=$WORK/watch.log
wait_window "Grimsy Vypra storm" || fail "no storm window"
focus_window "Grimsy Vypra storm" || fail "could not focus the storm window"
for _ in $(seq 1 "$(tries 30 10)"); do
  grep -q "play begins" "$WORK/watch.log" && break
  kill -0 "$WATCH_PID" 2>/dev/null || break
  sleep 0.1
done
STORM_EVENTS=0
end=$((SECONDS + SECONDS_EACH))
while [ $SECONDS -lt $end ] && kill -0 "$WATCH_PID" 2>/dev/null; do burst; done
# The watcher stops at its next tick; a pause or quit prompt left by the storm would hold it.
release_holds
wait_ended "$WATCH_PID" 20 || fail "the watcher did not stop"
reap_game
cat "$WORK/watch.log"
[ "$GV_ENDING" = "exit status 0" ] || fail "the watched game failed ($GV_ENDING)"
grep -q "turns" "$WORK/watch.log" || fail "no tick count from the watcher"
echo "watcher: $STORM_EVENTS key events in $SECONDS_EACH s"

# 2. The real game.
GV_LOG=$WORK/gv.log
rm -f "$WORK"/snaps/*
start_game
start_mode 3
STORM_EVENTS=0
restarts=0
end=$((SECONDS + SECONDS_EACH))
next_check=$((SECONDS + 3))
while [ $SECONDS -lt $end ]; do
  burst
  kill -0 "$GV_PID" 2>/dev/null || fail "the game ended under the storm"
  [ $SECONDS -lt $next_check ] && continue
  next_check=$((SECONDS + 3))
  # Lives run out fast under the storm: start the next game from the menu.
  xshot
  if shows "$SHOT_FILE" text_gameover.png 160 150; then
    press Return
    SHOOTER=xshot wait_for menu_difficulty_alt.png 140 255
    sync_snaps
    start_mode 0  # the menu opens on the mode of the game before: instant head to head
    restarts=$((restarts + 1))
  fi
done
echo "game: $STORM_EVENTS key events in $SECONDS_EACH s, $restarts games restarted"

# Whatever the storm left, the game still answers: back to play, quit, menu, exit. The
# game handles keys in order, so after R and N no pause or prompt holds it any more.
# It may also have ended by itself meanwhile: then the game-over picture is what shows.
release_holds
press Escape
outcome=""
for _ in $(seq 1 "$(tries 15 40)"); do
  xshot
  if shows "$SHOT_FILE" text_gameover.png 160 150; then outcome=over; break; fi
  if "$SHOT" match "$SHOT_FILE" "$(banner_top text_quitgame.png)" 180 150 >/dev/null; then
    outcome=prompt
    break
  fi
  sleep 0.2
done
[ -n "$outcome" ] || fail "neither the quit prompt nor the game-over picture showed after Escape"
if [ "$outcome" = prompt ]; then
  press y
  SHOOTER=xshot wait_for text_gameover.png 160 150
fi
press Return
SHOOTER=xshot wait_for menu_difficulty_alt.png 140 255
sync_snaps
press Escape
expect_exit 0
grep -q "GV safely exited" "$GV_LOG" || fail "no farewell"
echo "key storm: ok"
