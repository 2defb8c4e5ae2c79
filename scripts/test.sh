#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures, builds with sanitizers and runs every test;
# the calculation tests also under ThreadSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
kx_install_deps

build="${KX_BUILD_DIR:-$here/build/test}"
jobs=$(nproc)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKX_SANITIZE=ON -DKX_WERROR=ON -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)

# ThreadSanitizer build of the calculation tests (documents calculated on threads of their own).
tsan="${KX_TSAN_BUILD_DIR:-$here/build/tsan}"
cmake -S "$here" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_TSAN=ON -DKX_WERROR=ON \
  -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCH=OFF
cmake --build "$tsan" -j "$jobs" --target kx_test_model kx_test_workspace
for t in kx_test_model kx_test_workspace; do
  QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$tsan/tests/$t" --gtest_brief=1
done

# libFuzzer builds of the fuzz targets, each run briefly.
fuzz="${KX_FUZZ_BUILD_DIR:-$here/build/fuzz}"
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON -DKX_WERROR=ON
targets=$(cd "$here/fuzz" && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//' || true)
if [ -n "$targets" ]; then
  cmake --build "$fuzz" -j "$jobs" --target $targets
  for t in $targets; do
    corpus=$(mktemp -d)
    [ -d "$here/fuzz/corpus/$t" ] && cp -r "$here/fuzz/corpus/$t/." "$corpus/"
    echo "fuzzing $t for ${KX_FUZZ_SECONDS:-10} s"
    QT_QPA_PLATFORM=offscreen "$fuzz/fuzz/$t" -max_total_time="${KX_FUZZ_SECONDS:-10}" -rss_limit_mb=4096 \
      -print_final_stats=0 "$corpus" 2>"$fuzz/$t.log" || { tail -n 60 "$fuzz/$t.log"; exit 1; }
    rm -rf "$corpus"
  done
fi
echo "all tests passed"
