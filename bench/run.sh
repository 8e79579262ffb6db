#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway private MariaDB server and runs
# the calculator, print-preview and ingredient-rename benchmarks against it; the server is stopped at the end.
set -euo pipefail
source "$(dirname "$0")/../scripts/throwaway-db.sh"
for bench in calculator_bench preview_bench rename_bench; do
  "$build/bench/$bench" 2>&1 | grep -v "does not support\|XDG_RUNTIME_DIR"
done
