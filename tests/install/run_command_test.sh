#!/usr/bin/env bash
# The run command as a newcomer uses it, in a throwaway home: the first run starts a
# private server, prepares the demo database and shows the calculator; when the program
# ends the server is gone. A second run reuses the data; a server that was already
# running before the command is left running.
# Usage: run_command_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
[ -n "${MIXWRIGHT_TEST_SOCKET:-}" ] || { echo "no test server: skipped"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
home=$(mktemp -d /tmp/mixwright-home.XXXXXX)
data="$home/data/Mixwright/local-db"
ping_server() { mariadb-admin --no-defaults --socket="$data/mysqld.sock" -uroot ping >/dev/null 2>&1; }
cleanup() {
  "$src/scripts/db-server.sh" stop "$data"
  rm -rf "$home"
}
trap cleanup EXIT

run() {
  env -u MIXWRIGHT_OPTION_FILE -u MIXWRIGHT_UPDATE_LOCATION HOME="$home" \
    XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" MIXWRIGHT_BUILD_DIR="$build" \
    QT_QPA_PLATFORM=offscreen MIXWRIGHT_EXIT_WHEN_SHOWN=1 timeout 120 bash "$src/scripts/run.sh" 2>&1
}
server_gone() {
  ping_server && return 1
  [ -f "$data/mysqld.pid" ] && kill -0 "$(cat "$data/mysqld.pid")" 2>/dev/null && return 1
  return 0
}

out=$(run) || fail "first run: $out"
grep -q "Database kestrov_db created." <<<"$out" || fail "first run made no database: $out"
grep -q "the calculator is shown" <<<"$out" || fail "first run showed no calculator: $out"
# mariadb-admin shutdown waits for the server to end, so no wait is needed here.
server_gone || fail "the private server still runs after the program ended"

out=$(run) || fail "second run: $out"
grep -q "Database kestrov_db reused." <<<"$out" || fail "second run did not reuse: $out"
server_gone || fail "the private server still runs after the second run"

"$src/scripts/db-server.sh" start "$data" "$(cat "$data/port")"
out=$(run) || fail "run beside a running server: $out"
grep -q "the calculator is shown" <<<"$out" || fail "no calculator beside a running server: $out"
ping_server || fail "a server started before the run command was stopped by it"
echo "run command stops the server it started, and only that one"
