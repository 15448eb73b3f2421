#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) in build-fuzz/ and runs one of
# them for a bounded time over its committed seeds.
#   tests/fuzz/run.sh numbers|keys|replay|board SOURCE_DIR
# Longer by hand, e.g. ten minutes on both cores, keeping what it finds:
#   GV_FUZZ_SECONDS=600 GV_FUZZ_JOBS=2 GV_FUZZ_KEEP=1 tests/fuzz/run.sh keys .
# A crash leaves its input as crash-* in the work folder printed at the end; run the
# target on that file alone to replay it: build-fuzz/keys_fuzz crash-...
set -euo pipefail
target=$1
root=$(cd "$2" && pwd)
build="$root/build-fuzz"
seconds=${GV_FUZZ_SECONDS:-30}
jobs=${GV_FUZZ_JOBS:-1}

CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -DGV_SOURCE="$root" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target "${target}_fuzz" >/dev/null

# New inputs go to a scratch corpus; the committed seeds are only read.
work=$(mktemp -d "/tmp/gv-fuzz-$target-XXXXXX")
if [ -z "${GV_FUZZ_KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; fi
mkdir "$work/corpus"
cd "$work"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
# The targets work in folders of their own, so every path given is absolute.
"$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 "${parallel[@]}" -artifact_prefix="$work/" \
  -print_final_stats=1 "$work/corpus" "$root/tests/fuzz/corpus/$target" 2>&1 | tail -n 40 || status=$?
echo "fuzz $target: work folder $work"
exit "$status"
