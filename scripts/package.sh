#!/usr/bin/env bash
# Builds the program (release, the build of scripts/run.sh) and its Debian package:
# build/package/kalorix_<version>_<arch>.deb (KX_PACKAGE_DIR for another folder,
# KX_RELEASE_BUILD_DIR for another build folder).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
kx_install_deps
build="${KX_RELEASE_BUILD_DIR:-$here/build/release}"
out="${KX_PACKAGE_DIR:-$here/build/package}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF -DKX_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target kalorix
rm -f "$out"/kalorix_*.deb
(cd "$build" && cpack -G DEB -B "$out")
ls "$out"/kalorix_*.deb
