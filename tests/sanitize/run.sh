#!/usr/bin/env bash
# Builds the game and its tests with a sanitizer (address = ASan+UBSan, thread = TSan)
# in a build folder of its own and runs the unit and end-to-end tests there.
set -euo pipefail
mode=$1
root=$2
build="$root/build-sanitize-$mode"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGV_SANITIZE="$mode" >/dev/null
cmake --build "$build" -j2
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# ThreadSanitizer writes every report to a file and lets the tests go on; the check after
# the run fails on any report with the game's own code on a side. Races wholly inside
# SDL, X11 and Mesa are counted there, not hidden by a list of libraries.
reports="$build/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
export TSAN_OPTIONS="halt_on_error=0 exitcode=0 second_deadlock_stack=1 log_path=$reports/tsan"
# The end-to-end waits allow this much more time than in the ordinary build.
case "$mode" in
  thread) export GV_TIME_FACTOR=4 ;;
  *) export GV_TIME_FACTOR=2 ;;
esac
# The key storm is shortened here: a minute each in the ordinary build suffices.
export GV_STORM_SECONDS=20
cd "$build"
status=0
# The long damaged-data runs and the package check stay out (tests/CMakeLists.txt says
# why).
ctest --output-on-failure -L 'unit|e2e' -LE 'slow|package' --timeout 600 || status=$?
if [ "$mode" = thread ]; then
  bash "$root/tests/sanitize/tsan_check.sh" "$reports" || status=1
fi
exit "$status"
