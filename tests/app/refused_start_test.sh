#!/usr/bin/env bash
# The real program started against a port where no server listens: its refusal names the
# server tried and the option file read (never the password) and points to the README, and
# the program ends once the refusal is confirmed.
# Usage: refused_start_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
home=$(mktemp -d /tmp/mixwright-refused.XXXXXX)
trap 'rm -rf "$home"' EXIT
port=$("$src/scripts/free-port.sh")
printf '[client]\nhost=127.0.0.1\nport=%s\nuser=floor\npassword=Secret-9x\n' "$port" \
  >"$home/client.cnf"
chmod 600 "$home/client.cnf"
status=0
out=$(env -u MIXWRIGHT_UPDATE_LOCATION HOME="$home" XDG_CONFIG_HOME="$home/config" \
  MIXWRIGHT_OPTION_FILE="$home/client.cnf" QT_QPA_PLATFORM=offscreen \
  MIXWRIGHT_CONFIRM_REFUSAL=1 timeout 60 "$build/mixwright" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the program did not end after OK (status $status): $out"
grep -qF "could not connect to its database server 127.0.0.1:$port:" <<<"$out" ||
  fail "the server tried is not named: $out"
grep -qF "$home/client.cnf" <<<"$out" || fail "the option file is not named: $out"
grep -qF "Configuring a real database server" <<<"$out" || fail "no pointer to the README: $out"
grep -qF "Secret-9x" <<<"$out" && fail "the password is shown: $out"
echo "refused start named 127.0.0.1:$port and ended after OK"
