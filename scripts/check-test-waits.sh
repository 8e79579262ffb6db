#!/usr/bin/env bash
# Fails on QTest's checking macros in the GoogleTest tests: they report to QTest's log,
# which a GoogleTest run never reads, so a failed check would pass. tests/support/eventually.h
# has the waits that fail the case.
# Usage: check-test-waits.sh ROOT
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
found=$(grep -rnE '\b(QTRY_[A-Z_]+|QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*)\(' "$root/tests" "$root/bench" \
          --include='*.cpp' --include='*.h')
if [ -n "$found" ]; then
  echo "QTest checks do not fail a GoogleTest case; use ASSERT_EVENTUALLY* (tests/support/eventually.h):"
  echo "$found"
  exit 1
fi
