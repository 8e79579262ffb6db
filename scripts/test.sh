#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a throwaway private
# MariaDB server, runs ctest, stops the server. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/throwaway-db.sh"
# A real printer queue, where the machine allows one; its tests are skipped otherwise.
pdf_dir=$("$root/scripts/printer.sh" || true)
[ -n "$pdf_dir" ] && export MIXWRIGHT_TEST_CUPS_PDF_DIR="$pdf_dir"
cd "$build"
ctest --output-on-failure -j"${MIXWRIGHT_JOBS:-$(nproc)}" "$@"
