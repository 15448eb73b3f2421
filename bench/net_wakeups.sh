#!/usr/bin/env bash
# Wake-ups and CPU of one side of a network game, measured from outside: the headless
# match runner (build/bench/net_match) plays a pair at the real speed over its relay, and
# the host's process is sampled over SECONDS of play: the context switches of its threads
# (the game's main thread and the link's; the dummy screen has no threads of its own)
# from /proc/PID/task/*/status, and its CPU time from /proc/PID/stat.
#   bench/net_wakeups.sh [NET_MATCH] [SECONDS] [RTT_MS] [DIFFICULTY]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=${1:-$root/build/bench/net_match}
seconds=${2:-20}
rtt=${3:-100}
difficulty=${4:-9}
work=$(mktemp -d /tmp/gv-netwake-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
ln -s "$root/pixmaps" "$root/music" "$work/"
cd "$work"
# Long enough a game that play never ends while it is sampled.
"$runner" --games 1 --ticks 100000 --rtt "$rtt" --jitter 0 --loss 0 --speed 1 --difficulty "$difficulty" \
  --port $((28000 + RANDOM % 1000)) >/dev/null 2>&1 &
runner_pid=$!
switches() {
  local total=0 task n
  for task in /proc/"$1"/task/*; do
    n=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null || echo 0)
    total=$((total + n))
  done
  echo "$total"
}
cpu_ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
# The host is the runner's first child; both have met and play after a few seconds.
host=""
for _ in $(seq 1 100); do
  host=$(pgrep -P "$runner_pid" | head -1 || true)
  [ -n "$host" ] && break
  sleep 0.1
done
[ -n "$host" ] || { echo "net_wakeups: the runner started no players" >&2; exit 1; }
sleep 8
s0=$(switches "$host"); c0=$(cpu_ticks "$host"); t0=$(date +%s.%N)
sleep "$seconds"
s1=$(switches "$host"); c1=$(cpu_ticks "$host"); t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
echo "$s0 $s1 $c0 $c1 $t0 $t1 $hz" | awk '{ secs = $6 - $5;
  printf "host in play (rtt %s ms, difficulty %s): %.1f wake-ups a second, %.2f s of CPU a minute\n", "'"$rtt"'", "'"$difficulty"'",
    ($2 - $1) / secs, ($4 - $3) / $7 / secs * 60 }'
