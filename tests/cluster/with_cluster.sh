#!/usr/bin/env bash
# Starts a three-node Galera cluster in a folder of its own, runs the given command with
# MIXWRIGHT_CLUSTER_DIR naming it, and stops and removes the cluster afterwards. Where this
# machine cannot run Galera (packages missing, the first node does not start) it prints
# why and exits 77, which ctest reports as skipped.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export MIXWRIGHT_CLUSTER_DIR
MIXWRIGHT_CLUSTER_DIR=$(mktemp -d /tmp/mixwright-cluster.XXXXXX)
cleanup() { "$root/scripts/cluster.sh" stop >/dev/null 2>&1; rm -rf "$MIXWRIGHT_CLUSTER_DIR"; }
trap cleanup EXIT
"$root/scripts/cluster.sh" start
status=$?
if [ $status -eq 3 ] || [ $status -eq 4 ]; then
  echo "SKIPPED: this machine cannot start a Galera cluster (see the lines above)"
  exit 77
fi
[ $status -eq 0 ] || exit $status
"$@"
