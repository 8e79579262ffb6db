#!/usr/bin/env bash
# Configures and builds into build/ (or $MIXWRIGHT_BUILD_DIR); prints only errors.
# Usage: build.sh [TARGET...]   (no target: everything, tests and benchmarks included)
# MIXWRIGHT_JOBS caps the parallel compiles (default: one per core), for a machine that
# builds several checkouts at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MIXWRIGHT_BUILD_DIR:-$root/build}
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
log=$(mktemp)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build "$build" -j"${MIXWRIGHT_JOBS:-$(nproc)}" "${targets[@]}"; } >"$log" 2>&1; then
  grep -E "error|Error" "$log" | head -n 40 >&2 || true
  tail -n 20 "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "Built in $build"
