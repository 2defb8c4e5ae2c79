#!/usr/bin/env bash
# Installs the Debian package of scripts/package.sh and checks it as a desktop sees it: the desktop
# entry and the AppStream file validate, the file types resolve, and the installed program opens
# an example document headless. Under CI (root, CI set) the package is installed with apt-get,
# which also checks its dependencies; elsewhere it is unpacked into a scratch root and its
# dependencies are only resolved (apt-get -s).
#   bash scripts/package-check.sh [folder of the package]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$here/build/package}"
deb=$(readlink -f "$(ls "$dir"/kalorix_*.deb | head -n 1)")
scratch=$(mktemp -d)
kx_program_pid=""
kx_cleanup() {
  if [ -n "$kx_program_pid" ]; then kill "$kx_program_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap kx_cleanup EXIT

dpkg-deb -f "$deb" Package Version Depends Recommends
if [ "$(id -u)" -eq 0 ] && [ -n "${CI:-}" ]; then
  # (--reinstall: an earlier run may have left the same version installed)
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --reinstall "$deb"
  root=""
else
  apt-get -s -qq install "$deb" >/dev/null
  root="$scratch/root"
  dpkg -x "$deb" "$root"
fi
share="$root/usr/share"

desktop-file-validate "$share/applications/cz.kestrom.kalorix.desktop"
appstreamcli validate --no-net "$share/metainfo/cz.kestrom.kalorix.metainfo.xml"
test -f "$share/icons/hicolor/scalable/apps/kalorix.svg"
test -f "$share/icons/hicolor/scalable/mimetypes/application-x-kalorix-file.svg"
test -d "$share/kalorix/standards"
test -f "$share/kalorix/Historie.html"
test -f "$share/kalorix/Instalace/Výpočty/kancelare.kxc"
# The file types compile into a MIME database, .kxc as the calculation document.
mkdir -p "$scratch/mime/packages"
cp "$share/mime/packages/kalorix.xml" "$scratch/mime/packages/"
# (update-mime-database notes that the scratch folder is not searched: not the question here)
update-mime-database "$scratch/mime" 2>"$scratch/mime.log" || { cat "$scratch/mime.log"; exit 1; }
grep -q '^50:application/x-kalorix-file:\*\.kxc$' "$scratch/mime/globs2"

# The installed program on a copy of an example, with a home of its own and no display. Opening
# takes the document's lock and calculates it; a second start is answered only by a running
# window whose opening is over, and then ends with 255.
home="$scratch/home"
mkdir -p "$home/run"
# (what an older version left in usr/bin does not count: only what this run writes)
touch "$scratch/started"
chmod 700 "$home/run"
cp "$here/examples/kancelare/kancelare.kxc" "$scratch/kancelare.kxc"
kx_run() {
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen "$root/usr/bin/kalorix" "$@"
}
kx_run /NE "$scratch/kancelare.kxc" >"$scratch/kalorix.log" 2>&1 &
kx_program_pid=$!
# The lock is looked for in /proc/locks: trying to take it would race the program for it.
inode=$(stat -c %i "$scratch/kancelare.kxc")
opened=""
for _ in $(seq 1 300); do
  kill -0 "$kx_program_pid" 2>/dev/null || break
  if grep -q "^[0-9]*: FLOCK .*:$inode " /proc/locks; then
    opened=1
    break
  fi
  sleep 1
done
if [ -z "$opened" ]; then
  cat "$scratch/kalorix.log"
  echo "the installed program did not open the example"
  exit 1
fi
rc=0
export home root
export -f kx_run
timeout 120 bash -c 'kx_run /NE' >>"$scratch/kalorix.log" 2>&1 || rc=$?
if [ "$rc" -ne 255 ] || ! kill -0 "$kx_program_pid" 2>/dev/null; then
  cat "$scratch/kalorix.log"
  echo "the installed program does not run on with the example open (second start: $rc)"
  exit 1
fi
kill "$kx_program_pid"
wait "$kx_program_pid" 2>/dev/null || true
kx_program_pid=""
# Its first start filled the user's calculations folder from share/kalorix/, and it wrote nothing
# into its own folder, which belongs to the system.
if ! cmp -s "$share/kalorix/Instalace/Výpočty/kancelare.kxc" "$home/Documents/Kalorix/Výpočty/kancelare.kxc"; then
  echo "the installed program's first start did not copy the examples into the calculations folder"
  exit 1
fi
for leftover in logs EditorStyle.ini Kalorix.db; do
  if [ -e "$root/usr/bin/$leftover" ] \
    && [ -n "$(find "$root/usr/bin/$leftover" -newer "$scratch/started" -print -quit)" ]; then
    echo "the installed program wrote $leftover beside itself in usr/bin"
    exit 1
  fi
done
echo "the installed program opened and calculated examples/kancelare/kancelare.kxc"
