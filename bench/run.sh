#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway private MariaDB server and runs
# the calculator and print-preview benchmarks against it; the server is stopped at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${MIXWRIGHT_BUILD_DIR:-$root/build}

server_dir=$(mktemp -d /tmp/mixwright-bench-db.XXXXXX)
port=$("$root/scripts/free-port.sh")
cleanup() { "$root/scripts/db-server.sh" stop "$server_dir"; rm -rf "$server_dir"; }
trap cleanup EXIT
"$root/scripts/db-server.sh" start "$server_dir" "$port"

export MIXWRIGHT_TEST_SOCKET="$server_dir/mysqld.sock"
export MIXWRIGHT_TEST_PORT="$port"
export QT_QPA_PLATFORM=offscreen
for bench in calculator_bench preview_bench; do
  "$build/bench/$bench" 2>&1 | grep -v "does not support\|XDG_RUNTIME_DIR"
done
