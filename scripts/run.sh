#!/usr/bin/env bash
# Starts Mixwright. Installs what is missing and builds the program first (not the tests
# or benchmarks). When no database server is configured (no option file in
# ~/.config/Mixwright/mixwright.conf or MIXWRIGHT_OPTION_FILE, no [mixwright] group in
# ~/.my.cnf), it runs a private MariaDB server under the user's data directory with the
# demo data, and admits the person running it as Administrator there; that server is
# stopped again when the program ends. Running it again reuses that database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" mixwright mixwright-dbsetup
build=${MIXWRIGHT_BUILD_DIR:-$root/build}

configured=""
[ -n "${MIXWRIGHT_OPTION_FILE:-}" ] && configured=yes
conf="${XDG_CONFIG_HOME:-$HOME/.config}/Mixwright/mixwright.conf"
[ -f "$conf" ] && grep -q '^option_file=.\+' "$conf" && configured=yes
[ -f "$HOME/.my.cnf" ] && grep -q '^\[mixwright\]' "$HOME/.my.cnf" && configured=yes

if [ -z "$configured" ]; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/Mixwright/local-db"
  mkdir -p "$data"
  port_file="$data/port"
  [ -s "$port_file" ] || "$root/scripts/free-port.sh" >"$port_file"
  # A server this command starts is stopped when it ends, however it ends; one that
  # was already running (another run of this command) is left to its starter.
  if ! mariadb-admin --no-defaults --socket="$data/mysqld.sock" -uroot ping >/dev/null 2>&1; then
    trap '"$root/scripts/db-server.sh" stop "$data"' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    "$root/scripts/db-server.sh" start "$data" "$(cat "$port_file")"
  fi
  "$build/mixwright-dbsetup" --no-defaults --user root --socket "$data/mysqld.sock" \
    --database kestrov_db \
    --db-folder "$root/db" --demo --admin "$(id -un)"
  cat >"$data/client.cnf" <<CNF
[mixwright]
socket=$data/mysqld.sock
user=root
database=kestrov_db
CNF
  export MIXWRIGHT_OPTION_FILE="$data/client.cnf"
  # Without a printer, print jobs become PDF files here.
  export MIXWRIGHT_PRINT_PDF_FOLDER="${MIXWRIGHT_PRINT_PDF_FOLDER:-$HOME/Mixwright-prints}"
  mkdir -p "$MIXWRIGHT_PRINT_PDF_FOLDER"
fi
status=0
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/mixwright" "$@" || status=$?
else
  "$build/mixwright" "$@" || status=$?
fi
exit $status
