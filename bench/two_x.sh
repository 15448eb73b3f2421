# Shared steps of the benches that play two games, each in an X server of its own: the
# working folders, the report of a failure and the cleanup of both games and servers.
# Usage: set root, build and BENCH_NAME (the bench's name, for its folder and messages),
# then source this file.
GV_SRC=$root
GV_BIN=$build/gv
ROOT=$(mktemp -d "/tmp/gv-$BENCH_NAME-XXXXXX")
WORK=$ROOT
GV_LOG=$ROOT/gv.log
source "$root/tests/lib/x.sh"
HOST_PID="" HOST_X="" HOST_DISPLAY=""

fail() {
  echo "$BENCH_NAME: $*" >&2
  [ -s "$GV_LOG" ] && cat "$GV_LOG" >&2
  exit 1
}
cleanup_both() {
  [ -n "$HOST_PID" ] && kill "$HOST_PID" 2>/dev/null
  [ -n "$HOST_X" ] && kill "$HOST_X" 2>/dev/null
  cleanup
}
trap cleanup_both EXIT

# Starts one computer of a network game, SIDE (host or joiner), with the command line's
# network ARGS and the environment NAME=VALUE arguments after them: a folder of its own
# under ROOT with the music off, in an X server of its own. The host's game and server
# are kept in HOST_PID, HOST_X and HOST_DISPLAY, so the joiner starts on a second server.
start_side() {
  local side=$1 args=$2
  shift 2
  WORK=$ROOT/$side GV_LOG=$ROOT/$side/gv.log
  mkdir -p "$WORK"
  start_x
  prepare_work
  printf 'music = off\n' >"$WORK/settings"
  GV_ARGS="--window $args" launch_game "$@" || fail "no $side window"
  if [ "$side" = host ]; then
    HOST_PID=$GV_PID HOST_X=$XVFB_PID HOST_DISPLAY=$DISPLAY
    XVFB_PID="" GV_PID=""
  fi
}
