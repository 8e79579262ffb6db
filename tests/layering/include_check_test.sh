#!/usr/bin/env bash
# The include check itself, over small source trees: each case is one include the check
# must refuse or let pass.
# Usage: include_check_test.sh SOURCE_DIR
set -euo pipefail
check="$1/scripts/check-includes.sh"
tree=$(mktemp -d /tmp/include-check.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0

# case: folder file include expected(pass|fail)
cases=(
  "documents batch_sheet.cpp calculator/calculation.h fail"
  "recipes recipe_list.cpp masterdata/ingredients.h fail"
  "store connection.cpp recipes/recipe_list.h fail"
  "common formats.cpp store/connection.h fail"
  "calculator TCalculator.cpp app/TMess.h fail"
  "settings TSettings.cpp recipes/TRecipes.h fail"
  "calculator TCalculator.cpp documents/batch_sheet.h pass"
  "masterdata ingredients.cpp recipes/recipe_list.h pass"
  "app MixwrightApp.cpp recipes/TRecipes.h pass"
  "documents TPallet_cards.cpp widgets/look.h pass"
)
for c in "${cases[@]}"; do
  read -r folder file include expected <<<"$c"
  rm -rf "${tree:?}"/*
  for d in common store widgets documents recipes settings masterdata calculator app; do
    mkdir -p "$tree/$d"
  done
  printf '#pragma once\n#include "%s"\n' "$include" >"$tree/$folder/$file"
  if bash "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $folder/$file including $include: $got, expected $expected" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "include check: all cases as expected"
exit $((failures > 0))
