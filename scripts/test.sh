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
# A real printer queue, where the machine allows one; its tests are skipped otherwise.
pdf_dir=$("$root/scripts/printer.sh" || true)
[ -n "$pdf_dir" ] && export MIXWRIGHT_TEST_CUPS_PDF_DIR="$pdf_dir"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
