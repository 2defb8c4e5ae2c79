# Debian packages the build, the tests and the run command need; sourced by the other scripts.
KX_PACKAGES="cmake ninja-build g++ ccache clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6svg6
  zlib1g-dev libssl-dev libabsl-dev libsqlite3-dev sqlite3 libzip-dev libspdlog-dev qtkeychain-qt6-dev
  libhunspell-dev hunspell-cs libgtest-dev libgmock-dev libbenchmark-dev postgresql libpq-dev
  xvfb xauth poppler-utils fonts-dejavu-core libreoffice-writer-nogui
  dpkg-dev desktop-file-utils appstream shared-mime-info lld"

kx_install_deps() {
  local missing=""
  for p in $KX_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
