#!/usr/bin/env bash
# Reads the ThreadSanitizer logs in FOLDER and fails when a report has the game's own code
# on any side: a racing access, a lock taken out of order, a mutex misused. A report whose
# every side starts inside a library (SDL, X11, Mesa, the codecs) is counted, not failed:
# those races live under the game and are not ours to fix.
# The first frame of a side that is not the sanitizer's own interceptor decides: a frame
# in a shared library (".so") belongs to the library, any other to the program (game
# code, or standard-library code compiled into it).
# Usage: tsan_check.sh FOLDER
set -euo pipefail
folder=$1
shopt -s nullglob
logs=("$folder"/tsan.*)
[ ${#logs[@]} -gt 0 ] || { echo "tsan-check: no reports"; exit 0; }
awk '
  function flush() {
    if (report == "") return
    if (game) { printf "%s", report; games++ } else libraries++
    report = ""; game = 0
  }
  # A report starts with the stack of its first side (some kinds give it no heading).
  /^WARNING: ThreadSanitizer:/ { flush(); report = $0 "\n"; side = 1; decided = 0; next }
  report == "" { next }
  { report = report $0 "\n" }
  # A heading before a stack says whose it is: an access ("Write of size 4 ...") or a
  # lock taken ("Mutex M2 acquired here ..."). Allocations, thread starts and mutex
  # creations say where, not who raced.
  /^ +[^ #]/ { side = ($0 ~ / of size |acquired /); decided = 0; next }
  /^ *#[0-9]+ / && side && !decided {
    module = $NF
    if (module ~ /libtsan\.so|libsanitizer/) next
    decided = 1
    sub(/^\(/, "", module); sub(/\+0x[0-9a-f]+\)$/, "", module)
    if (module !~ /\.so(\.[0-9]+)*$/) game = 1
  }
  /^SUMMARY: ThreadSanitizer/ { flush() }
  END {
    flush()
    printf "tsan-check: %d report(s) inside the libraries, %d with the game on a side\n", libraries, games
    exit games > 0
  }
' "${logs[@]}"
