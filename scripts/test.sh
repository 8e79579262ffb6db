#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a throwaway private
# MariaDB server, runs ctest, stops the server. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${MIXWRIGHT_BUILD_DIR:-$root/build}

server_dir=$(mktemp -d /tmp/mixwright-test-db.XXXXXX)
port=$("$root/scripts/free-port.sh")
cleanup() { "$root/scripts/db-server.sh" stop "$server_dir"; rm -rf "$server_dir"; }
trap cleanup EXIT
"$root/scripts/db-server.sh" start "$server_dir" "$port"

export MIXWRIGHT_TEST_SOCKET="$server_dir/mysqld.sock"
export MIXWRIGHT_TEST_PORT="$port"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
