#!/usr/bin/env bash
# Stands up the community construction database (see docs/community-server.md).
#
#   scripts/community-server.sh local FOLDER [PORT]   a private PostgreSQL cluster under FOLDER for a
#                                                     try on one machine: initdb, TLS with a generated
#                                                     certificate, the schema; started
#   scripts/community-server.sh start|stop FOLDER     starts or stops that cluster
#   scripts/community-server.sh init                  the schema in an existing database (PG* variables)
#   scripts/community-server.sh upgrade               an older schema brought to this one, in one transaction
#   scripts/community-server.sh author ID NAME        a new author: its login role, its row and its password
#                                                     (read from KX_AUTHOR_PASSWORD, else generated); only a
#                                                     maintainer's login may do it
#   scripts/community-server.sh settings ID           prints the settings the client needs
#
# Without FOLDER the commands reach the server through libpq's own variables (PGHOST, PGPORT,
# PGDATABASE, PGUSER, PGPASSWORD or ~/.pgpass, PGSSLMODE); with KX_SERVER_DIR set to a folder made
# by "local" they use that cluster as its administrator. Passwords never appear on a command line.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
schema="$here/resources/database/KalorixServer.sql"
upgrades="$here/resources/database"
version=2

die() { echo "community-server: $*" >&2; exit 1; }

pgbin() {
  local dir
  dir=$(pg_config --bindir 2>/dev/null || true)
  if [ -z "$dir" ] || [ ! -x "$dir/initdb" ]; then
    dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  fi
  [ -x "$dir/initdb" ] || die "PostgreSQL server programs (initdb, pg_ctl) are not installed"
  echo "$dir"
}

# The server refuses to run as root: a private cluster then belongs to "nobody".
as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

# Connection of a private cluster: its socket folder and its administrator.
use_folder() {
  local folder=$1
  [ -f "$folder/server.env" ] || die "$folder holds no cluster made by \"local\""
  # shellcheck disable=SC1091
  . "$folder/server.env"
  export PGHOST="$folder" PGPORT="$KX_PORT" PGUSER=kxadmin PGDATABASE=kalorix
  PGPASSWORD=$(cat "$folder/admin.pw")
  export PGPASSWORD
}

psql_run() { PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 "$@"; }

# 0: no schema; 1: the first one, which kept no version; else what kx_schema says.
schema_version() {
  local tables
  tables=$(psql_run -At -c "SELECT (to_regclass('kx_schema') IS NOT NULL)::int::text || (to_regclass('konstrukce') IS NOT NULL)::int::text")
  case "$tables" in
    1*) psql_run -At -c "SELECT version FROM kx_schema" ;;
    01) echo 1 ;;
    *) echo 0 ;;
  esac
}

cmd_init() {
  local v
  v=$(schema_version)
  [ "$v" = 0 ] || die "the database already has a schema (version $v); use \"upgrade\""
  psql_run --single-transaction -f "$schema"
  echo "Schéma komunitní databáze (verze $version) je založeno."
}

cmd_upgrade() {
  local v
  v=$(schema_version)
  [ "$v" != 0 ] || die "the database has no schema yet; use \"init\""
  if [ "$v" -gt "$version" ]; then
    die "the database's schema (version $v) is newer than this script's ($version)"
  fi
  if [ "$v" = "$version" ]; then
    echo "Schéma je aktuální (verze $version)."
    return
  fi
  # Every step from the database's version on, all in one transaction: a failing step leaves the
  # database as it was.
  local files=()
  for ((n = v + 1; n <= version; n++)); do
    [ -f "$upgrades/KalorixServer-$n.sql" ] || die "no upgrade to version $n"
    files+=(-f "$upgrades/KalorixServer-$n.sql")
  done
  psql_run --single-transaction "${files[@]}"
  echo "Schéma je převedeno z verze $v na verzi $version."
}

cmd_author() {
  local id=${1:?author ID} name=${2:?author name} password=${KX_AUTHOR_PASSWORD:-}
  [[ "$id" =~ ^[0-9]+$ ]] || die "the author ID is a number"
  if [ -z "$password" ]; then
    password=$(openssl rand -base64 18)
    echo "Heslo autora $id: $password"
  fi
  # The values travel as psql variables, quoted by psql itself; the password through the
  # environment of psql's own shell escape.
  KX_PW="$password" psql_run -v id="$id" -v name="$name" >/dev/null <<'SQL'
\set pw `printf '%s' "$KX_PW"`
SELECT kx_create_author(:'id'::integer, :'name', :'pw');
SQL
  echo "Autor $id ($name) je založen s přihlašovacím jménem autor_$id."
}

cmd_settings() {
  local id=${1:-<ID autora>}
  echo "Nastavení klienta (Nastavení > Databáze > Server):"
  echo "  Server:              ${PGHOST:-localhost}"
  echo "  Port:                ${PGPORT:-5432}"
  echo "  Databáze:            ${PGDATABASE:-kalorix}"
  echo "  Přihlašovací jméno:  autor_$id"
  echo "  ID autora:           $id"
  echo "  Zabezpečení:         verify-full"
  [ -z "${KX_CA:-}" ] || echo "  Certifikát CA:       $KX_CA"
}

cmd_local() {
  local folder=${1:?folder} port=${2:-5433} bin
  bin=$(pgbin)
  mkdir -p "$folder"
  folder=$(cd "$folder" && pwd)
  [ ! -e "$folder/data" ] || die "$folder already holds a cluster"
  umask 077
  openssl rand -hex 24 >"$folder/admin.pw"
  # A certificate of its own, for the name "localhost" and the loopback address.
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$folder/server.key" -out "$folder/server.crt" 2>/dev/null
  chmod 644 "$folder/server.crt"
  printf 'KX_PORT=%s\nKX_CA=%s\n' "$port" "$folder/server.crt" >"$folder/server.env"
  if [ "$(id -u)" = 0 ]; then
    chown -R nobody "$folder"
    chmod 755 "$folder"
  fi
  as_owner "$bin/initdb" -D "$folder/data" -U kxadmin --pwfile="$folder/admin.pw" --auth=scram-sha-256 \
    -E UTF8 --locale=C >/dev/null
  cat >>"$folder/data/postgresql.conf" <<EOF
listen_addresses = 'localhost'
port = $port
unix_socket_directories = '$folder'
ssl = on
ssl_cert_file = '$folder/server.crt'
ssl_key_file = '$folder/server.key'
password_encryption = 'scram-sha-256'
EOF
  cat >"$folder/data/pg_hba.conf" <<'EOF'
local   all  all                 scram-sha-256
hostssl all  all  127.0.0.1/32   scram-sha-256
hostssl all  all  ::1/128        scram-sha-256
EOF
  cmd_start "$folder"
  use_folder "$folder"
  PGDATABASE=postgres psql_run -c "CREATE DATABASE kalorix"
  cmd_init
  PGHOST=localhost KX_CA="$folder/server.crt" cmd_settings "<ID autora>"
}

cmd_start() {
  local folder=${1:?folder}
  as_owner "$(pgbin)/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w start >/dev/null
  echo "Server běží (složka $folder)."
}

cmd_stop() {
  local folder=${1:?folder}
  as_owner "$(pgbin)/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
  echo "Server je zastaven."
}

command=${1:-}
shift || true
if [ -n "${KX_SERVER_DIR:-}" ] && [ "$command" != local ]; then
  use_folder "$KX_SERVER_DIR"
fi
case "$command" in
  local) cmd_local "$@" ;;
  start) cmd_start "$@" ;;
  stop) cmd_stop "$@" ;;
  init) cmd_init ;;
  upgrade) cmd_upgrade ;;
  author) cmd_author "$@" ;;
  settings)
    if [ -n "${KX_SERVER_DIR:-}" ]; then PGHOST=localhost cmd_settings "$@"; else cmd_settings "$@"; fi ;;
  *) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
