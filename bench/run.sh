#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway private MariaDB server and runs
# the benchmarks against it (all of them, or those named: bash bench/run.sh scale_bench);
# with no names it then starts a three-node Galera cluster of its own and runs the lot-save
# benchmark on both. Both are stopped at the end.
set -euo pipefail
source "$(dirname "$0")/../scripts/throwaway-db.sh"
benches=("$@")
[ ${#benches[@]} -eq 0 ] && benches=(calculator_bench preview_bench rename_bench scale_bench
                                  recipes_bench)
for bench in "${benches[@]}"; do
  "$build/bench/$bench" 2>&1 | grep -v "does not support\|XDG_RUNTIME_DIR"
done
[ $# -gt 0 ] && exit 0
export MIXWRIGHT_CLUSTER_DIR
MIXWRIGHT_CLUSTER_DIR=$(mktemp -d /tmp/mixwright-cluster.XXXXXX)
stop_all() { "$root/scripts/cluster.sh" stop >/dev/null 2>&1; rm -rf "$MIXWRIGHT_CLUSTER_DIR"; stop_throwaway_db; }
trap stop_all EXIT
MIXWRIGHT_BUILD_DIR=$build "$root/scripts/cluster.sh" start >/dev/null ||
  echo "No cluster could be started here: the lot-save benchmark measures the single server only."
"$build/bench/lot_save_bench"
"$build/bench/failover_bench"
