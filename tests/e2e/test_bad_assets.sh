#!/usr/bin/env bash
# Every picture and sound the game loads, in turn missing, cut to half its bytes,
# replaced by random bytes and replaced by a directory: the game still starts and
# waits in its menu and names each picture and sound it could not load exactly once
# (a sound cut in half that still opens plays on as far as it goes, and is not named). Headless on SDL's dummy drivers, a few runs at a time.
source "$(dirname "$0")/lib.sh" "$@"
source "$GV_SRC/tests/bad_input/lib.sh"

RUNS_AT_ONCE=8

# Every picture a game can show, every theme's, both players' and the network game's
# included, is read before the menu, and its damage is told there.

# One start-up with FILE broken as KIND; leaves "ok" or the reason in the result file.
start_damaged() {
  local kind=$1 file=$2 result=$3 dir=$4 pid status=0 ended want=""
  new_run_dir "$dir"
  damage "$kind" "$dir/$file"
  (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$GV_BIN" >out 2>err) &
  pid=$!
  # Once it idles in its menu the test ends it; a game still busy after the wait is
  # ended too and left to the checks of its output.
  wait_idle "$pid" || true
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || status=$?
  ended=$(ending "$status")
  if [ "$ended" != "killed by SIGKILL" ]; then
    echo "$kind $file: the game ended by itself at start ($ended): $(cat "$dir/out" "$dir/err")" >"$result"
    return
  fi
  case $file in
    *.png | *.ogg) want="Error: Couldn't load $file" ;;
  esac
  local got
  got=$(our_lines "$dir/err")
  # A sound cut in half may still open, and then plays as far as it goes: named or not.
  if [ "$kind" = truncated ] && [ "${file%.ogg}" != "$file" ] && [ -z "$got" ]; then want=""; fi
  if [ "$got" != "$want" ]; then
    echo "$kind $file: error output '$got', expected '$want'" >"$result"
  elif [ -s "$dir/out" ]; then
    echo "$kind $file: unexpected output '$(cat "$dir/out")'" >"$result"
  else
    echo ok >"$result"
  fi
  rm -rf "$dir"
}

make_template
mkdir -p "$WORK/results"
n=0
for kind in $DAMAGE_KINDS; do
  for file in $(asset_files); do
    n=$((n + 1))
    start_damaged "$kind" "$file" "$WORK/results/$n" "$WORK/run$n" &
    while [ "$(jobs -rp | wc -l)" -ge "$RUNS_AT_ONCE" ]; do wait -n || true; done
  done
done
wait

[ "$n" -ge 4 ] || fail "no data files found"
failures=$(grep -hv '^ok$' "$WORK"/results/* || true)
[ -z "$failures" ] || fail "$(printf 'of %d damaged start-ups:\n%s' "$n" "$failures")"
[ "$(ls "$WORK/results" | wc -l)" -eq "$n" ] || fail "some start-ups left no result"
echo "bad assets: $n damaged start-ups ok"
