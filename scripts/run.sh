#!/usr/bin/env bash
# Builds the program (release) and starts it on the files given, without any on the example
# examples/kancelare/kancelare.kxc.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
kx_install_deps
build="${KX_BUILD_DIR:-$here/build/release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF -DKX_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target kalorix
[ $# -eq 0 ] && set -- "$here/examples/kancelare/kancelare.kxc"
exec "$build/src/kalorix" "$@"
