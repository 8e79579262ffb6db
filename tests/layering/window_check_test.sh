#!/usr/bin/env bash
# The window check itself, over small source trees: a header the check must refuse or
# let pass.
# Usage: window_check_test.sh SOURCE_DIR
set -euo pipefail
check="$1/scripts/check-windows.sh"
tree=$(mktemp -d /tmp/window-check.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0
expect() {  # expected(pass|fail) header-text
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/calculator"
  printf '%s\n' "$2" >"$tree/calculator/TExample.h"
  if bash "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    printf 'FAIL: expected %s, got %s for:\n%s\n' "$1" "$got" "$2" >&2
    failures=$((failures + 1))
  fi
}
expect fail $'class TExample : public QWidget {\n public:\n  TExample();\n  QPushButton* button1;\n};'
expect fail $'class TExample : public QWidget {\n public:\n  QLabel *Label1, *Label2;  // shown\n private:\n};'
expect fail $'class TExample : public QWidget {\n  friend class Spy;\n private:\n  QPushButton* button1;\n};'
expect pass $'class TExample : public QWidget {\n public:\n  QAction* menu_action(int a) const;\n private:\n  QPushButton* button1;\n};'
expect pass $'class TExample : public QWidget {\n  QPushButton* button1;  // private by default\n public:\n  void open();\n};'
[ "$failures" -eq 0 ] && echo "window check: all cases as expected"
exit $((failures > 0))
