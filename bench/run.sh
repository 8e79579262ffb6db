#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway private MariaDB server and runs
# the benchmarks against it (all of them, or those named: bash bench/run.sh scale_bench);
# the server is stopped at the end.
set -euo pipefail
source "$(dirname "$0")/../scripts/throwaway-db.sh"
benches=("$@")
[ ${#benches[@]} -eq 0 ] && benches=(calculator_bench preview_bench rename_bench scale_bench)
for bench in "${benches[@]}"; do
  "$build/bench/$bench" 2>&1 | grep -v "does not support\|XDG_RUNTIME_DIR"
done
