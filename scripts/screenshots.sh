#!/usr/bin/env bash
# Builds the program and saves a picture of each window it reaches into OUTDIR (the main window
# and its menus, the document pages with the compartment and room lists, the building category
# page with the information of its "i" button, all rooms of the building
# in their own panel and the results of the
# background calculation, the compartment editor's pages and its room, the fire-risk page under
# each standard of the ČSN 73 0802 family, the document's protocol and the protocol's print
# preview, the about box, the settings editor, every page of the settings dialog, the new-file
# wizard, the calculation window's smaller dialogs (with the naming, new-variant and coefficient
# dialogs), the ČSN 73 0804 editor's room panel and fire-risk inputs, the escape-route pages of both
# families and the extinguisher page over the examples beside that document, the construction page
# with its rows evaluated, every page of both family editors, the chapter texts over a template's
# report structure, the results page without automatic views and the working window, the template
# editor with its tabs and definition panel (and its ribbon tabs, the table commands, the page
# setup dialog, the header edited on its own, the zoomed page and the normal layout beside the
# page thumbnails), the template commands' menu with the section, variable
# and contents dialogs, the protocol preview on the report page and as its own window, the complete
# report as pages at its zoom levels, the report-structure window with the structure the main
# template carries and the composed template, the author information, the construction database
# window with its grid grouped in the grouping box), started under a
# virtual X server with an example document and a fresh home folder.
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
