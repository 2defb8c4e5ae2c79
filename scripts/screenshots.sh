#!/usr/bin/env bash
# Builds the program and saves a picture of each window it reaches into OUTDIR (the main window
# and its menus, the document pages, the compartment editor's pages and its room, the about box,
# the settings editor, every page of the settings dialog and the
# new-file wizard), started under a virtual X server with an example document and a fresh home
# folder.
set -euo pipefail
out="${1:?usage: scripts/screenshots.sh OUTDIR}"
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/deps.sh"
kx_install_deps
build="${KX_BUILD_DIR:-$here/build/screens}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target kxscreens
mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x900x24" "$build/tools/kxscreens" "$out" "$here/examples/kancelare/kancelare.kxc"
