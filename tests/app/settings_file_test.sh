#!/usr/bin/env bash
# The documented settings file, ~/.config/Mixwright/mixwright.conf, is the one both programs
# read: its option file takes the set-up tool and the program to the test server, and a key
# it holds that nothing reads is named. An older mixwright.ini alone is read, with a word.
# Usage: settings_file_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
[ -n "${MIXWRIGHT_TEST_SOCKET:-}" ] || { echo "no test server: skipped"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
home=$(mktemp -d /tmp/mixwright-settings.XXXXXX)
db="settings_file_$$"
cleanup() {
  mariadb --no-defaults --socket="$MIXWRIGHT_TEST_SOCKET" -uroot \
    -e "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/config/Mixwright"
printf '[mixwright]\nsocket=%s\nuser=root\ndatabase=%s\n' "$MIXWRIGHT_TEST_SOCKET" "$db" \
  >"$home/client.cnf"
chmod 600 "$home/client.cnf"
conf="$home/config/Mixwright/mixwright.conf"
printf '[database]\noption_file=%s\n\n[print]\npdf_foldr=/tmp\n' "$home/client.cnf" >"$conf"

in_home() {
  env -u MIXWRIGHT_OPTION_FILE -u MIXWRIGHT_OPTION_GROUP -u MIXWRIGHT_UPDATE_LOCATION \
    HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen "$@"
}

# The option file names the database, which the client library then opens at connect.
mariadb --no-defaults --socket="$MIXWRIGHT_TEST_SOCKET" -uroot -e "CREATE DATABASE $db"
out=$(in_home "$build/mixwright-dbsetup" --db-folder "$src/db" --demo --admin "$(id -un)" 2>&1) ||
  fail "set-up tool without connection options: $out"
grep -qx "Database $db created\\." <<<"$out" || fail "the set-up tool did not use the file: $out"
grep -qF "print/pdf_foldr" <<<"$out" || fail "the set-up tool did not name the unknown key: $out"

out=$(in_home MIXWRIGHT_EXIT_WHEN_SHOWN=1 timeout 60 "$build/mixwright" 2>&1) ||
  fail "the program did not reach the calculator: $out"
grep -q "the calculator is shown" <<<"$out" || fail "no calculator: $out"
status=$(grep '^Mixwright: status line: ' <<<"$out") || fail "no status line: $out"
[ "$(grep -o 'pdf_foldr' <<<"$status" | wc -l)" -eq 1 ] ||
  fail "the unknown key is not named once in the status line: $status"

# An earlier release's file, alone: still read, and the status line says to rename it.
mv "$conf" "$home/config/Mixwright/mixwright.ini"
out=$(in_home MIXWRIGHT_EXIT_WHEN_SHOWN=1 timeout 60 "$build/mixwright" 2>&1) ||
  fail "the program did not read mixwright.ini: $out"
grep -qF "rename it to $conf" <<<"$out" || fail "no word about mixwright.ini: $out"
echo "both programs read $conf; the unknown key was named"
