#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures, builds with sanitizers and runs every test;
# the calculation tests also under ThreadSanitizer, each fuzz target briefly, and the Debian
# package installed and started. Each stage's time is printed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

stages=()
stage_now=""
stage_start=0
kx_stage() {
  kx_stage_end
  stage_now=$1
  stage_start=$SECONDS
  echo "== $stage_now"
}
kx_stage_end() {
  [ -n "$stage_now" ] && stages+=("$(printf '%-34s %3d:%02d' "$stage_now" $(((SECONDS - stage_start) / 60)) $(((SECONDS - stage_start) % 60)))")
  stage_now=""
}
kx_stage_report() {
  local rc=$?
  local failed="$stage_now"
  kx_stage_end
  echo "== stage times"
  printf '%s\n' "${stages[@]}"
  printf '%-34s %3d:%02d\n' "all" $((SECONDS / 60)) $((SECONDS % 60))
  if command -v ccache >/dev/null && [ -n "${kx_ccache_before:-}" ]; then
    kx_ccache_counts | paste - <(echo "$kx_ccache_before") |
      awk '{printf "ccache: %d hits, %d misses in this run\n", $1 - $3, $2 - $4}'
  fi
  if [ "$rc" -ne 0 ] && [ -n "$failed" ]; then echo "failed in: $failed"; fi
  exit "$rc"
}
trap kx_stage_report EXIT

kx_stage "packages"
. "$here/scripts/deps.sh"
kx_install_deps

# The compiler cache: paths under the checkout are hashed relative to it and the working folder
# not at all, so that a clone in another folder (CI's) hits what an earlier build left in the
# cache, which stays in the user's cache folder (~/.cache/ccache unless ccache is told otherwise).
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
# rcc would write each resource file's time into its output, and a clone's times are new.
export QT_RCC_SOURCE_DATE_OVERRIDE="${QT_RCC_SOURCE_DATE_OVERRIDE:-1}"
# The four builds together need more than ccache's default 5 GB.
kx_cache_gb=$(ccache -k max_size 2>/dev/null |
  awk '{v = $0 + 0; if ($0 ~ /T/) v *= 1000; else if ($0 !~ /G/ && v > 0) v = 1; print int(v)}')
if [ -z "${CCACHE_MAXSIZE:-}" ] && [ "${kx_cache_gb:-1}" -ne 0 ] && [ "${kx_cache_gb:-1}" -lt 20 ]; then
  export CCACHE_MAXSIZE=20G
fi
kx_ccache_counts() {
  ccache --print-stats 2>/dev/null |
    awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" {h += $2} $1 == "cache_miss" {m = $2} END {print h + 0, m + 0}'
}
kx_ccache_before=$(kx_ccache_counts)

jobs=$(nproc)

kx_stage "build (sanitizers)"
build="${KX_BUILD_DIR:-$here/build/test}"
# clang: it compiles these instrumented sources in about 0,6 of GCC's time and its UBSan sees
# what GCC's misses; GCC builds the ThreadSanitizer tests (with -Werror) and the package.
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKX_SANITIZE=ON -DKX_WERROR=ON -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

kx_stage "tests (sanitizers)"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)

# ThreadSanitizer build of the calculation tests (documents calculated on threads of their own)
# and of the database tests (the synchronisation's worker): only those programs are built, and
# they run side by side.
kx_stage "build (ThreadSanitizer)"
tsan="${KX_TSAN_BUILD_DIR:-$here/build/tsan}"
tsan_tests="kx_test_model kx_test_workspace kx_test_database"
cmake -S "$here" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_TSAN=ON -DKX_WERROR=ON \
  -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCH=OFF
cmake --build "$tsan" -j "$jobs" --target $tsan_tests

kx_stage "tests (ThreadSanitizer)"
pids=()
for t in $tsan_tests; do
  QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$tsan/tests/$t" --gtest_brief=1 >"$tsan/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
set -- $tsan_tests
for pid in "${pids[@]}"; do
  if ! wait "$pid"; then
    tail -n 80 "$tsan/$1.log"
    echo "ThreadSanitizer run of $1 failed (log: $tsan/$1.log)"
    failed=1
  fi
  shift
done
[ "$failed" -eq 0 ]

# libFuzzer builds of the fuzz targets (only they are built), each run briefly, side by side.
kx_stage "build (fuzz targets)"
fuzz="${KX_FUZZ_BUILD_DIR:-$here/build/fuzz}"
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON -DKX_WERROR=ON
targets=$(cd "$here/fuzz" && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//' || true)
if [ -n "$targets" ]; then
  cmake --build "$fuzz" -j "$jobs" --target $targets
  kx_stage "fuzz runs"
  kx_fuzz_one() {
    local t=$1 corpus
    corpus=$(mktemp -d)
    [ -d "$here/fuzz/corpus/$t" ] && cp -r "$here/fuzz/corpus/$t/." "$corpus/"
    echo "fuzzing $t for ${KX_FUZZ_SECONDS:-10} s"
    if ! QT_QPA_PLATFORM=offscreen "$fuzz/fuzz/$t" -max_total_time="${KX_FUZZ_SECONDS:-10}" -rss_limit_mb=4096 \
      -print_final_stats=0 -artifact_prefix="$fuzz/$t-" "$corpus" >"$fuzz/$t.log" 2>&1; then
      tail -n 60 "$fuzz/$t.log"
      echo "fuzz target $t failed (log: $fuzz/$t.log)"
      rm -rf "$corpus"
      return 1
    fi
    rm -rf "$corpus"
  }
  export -f kx_fuzz_one
  export here fuzz
  printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'kx_fuzz_one "$1"' _ {}
fi

kx_stage "build (package)"
KX_PACKAGE_DIR="${KX_PACKAGE_DIR:-$here/build/package}" bash "$here/scripts/package.sh"

kx_stage "package: install, validate, start"
bash "$here/scripts/package-check.sh" "${KX_PACKAGE_DIR:-$here/build/package}"

kx_stage_end
echo "all tests passed"
