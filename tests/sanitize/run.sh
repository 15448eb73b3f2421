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
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/sanitize/tsan.supp"
# The key storm is shortened here: a minute each in the ordinary build suffices.
export GV_STORM_SECONDS=20
cd "$build"
ctest --output-on-failure -L 'unit|e2e' -LE slow --timeout 600
