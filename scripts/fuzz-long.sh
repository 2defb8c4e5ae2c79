#!/usr/bin/env bash
# Long fuzzing: builds the libFuzzer targets with clang and runs each for KX_FUZZ_SECONDS (300 by
# default) with a memory limit (512 MB for one allocation, 2 GB for the process, whose resident size
# creeps up under AddressSanitizer) and a per-input timeout, inputs of any length (-len_control=0),
# so that slow and memory-hungry inputs are found too. New inputs that widen the coverage are merged
# into the seed corpus in fuzz/corpus/<target>/ (commit them); a crash, leak, timeout or
# out-of-memory input is left in build/fuzz-long/findings/<target>/ and ends the script with an error.
#   bash scripts/fuzz-long.sh [target ...]      (all targets when none is named)
# KX_FUZZ_JOBS targets run side by side (1 by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${KX_FUZZ_BUILD_DIR:-$here/build/fuzz}"
out="${KX_FUZZ_LONG_DIR:-$here/build/fuzz-long}"
seconds="${KX_FUZZ_SECONDS:-300}"
jobs="${KX_FUZZ_JOBS:-1}"

if [ $# -gt 0 ]; then
  targets="$*"
else
  targets=$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON \
  -DKX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target $targets

run_one() {
  local t=$1
  local grown="$out/corpus/$t" findings="$out/findings/$t"
  rm -rf "$grown"
  mkdir -p "$grown" "$findings" "$here/fuzz/corpus/$t"
  cp -r "$here/fuzz/corpus/$t/." "$grown/"
  local rc=0
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=500" \
    "$build/fuzz/$t" -max_total_time="$seconds" -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 \
    -len_control=0 -print_final_stats=1 -artifact_prefix="$findings/" "$grown" >"$out/$t.log" 2>&1 || rc=$?
  # Only what adds coverage goes back into the seeds.
  QT_QPA_PLATFORM=offscreen "$build/fuzz/$t" -merge=1 -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=10 \
    "$here/fuzz/corpus/$t" "$grown" >>"$out/$t.log" 2>&1 || true
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' | tail -n 1)
  if [ $rc -ne 0 ]; then
    echo "$t: FINDING after ${runs:-?} runs (see $out/$t.log and $findings/)"
    return 1
  fi
  echo "$t: ${runs:-?} runs in $seconds s, no finding"
}

mkdir -p "$out"
failed=0
running=0
for t in $targets; do
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
