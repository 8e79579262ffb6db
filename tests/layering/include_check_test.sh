#!/usr/bin/env bash
# The include check itself, over small source trees: each case is one include the check
# must refuse or let pass.
# Usage: include_check_test.sh SOURCE_DIR
set -euo pipefail
check="$1/scripts/check-includes.sh"
tree=$(mktemp -d /tmp/include-check.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0

# case: folder file include expected(pass|fail); an include in <> is written so, any other
# in quotes. Every tree holds calculator/lot_numbers.h, so a spelling of it can be tried.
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
  "calculator lot_trace.cpp <calculator/lot_numbers.h> fail"
  "calculator lot_trace.cpp <lot_numbers.h> fail"
  "app MixwrightApp.cpp <recipes/TRecipes.h> fail"
  "documents batch_sheet.cpp documents/../calculator/lot_numbers.h fail"
  "calculator lot_trace.cpp ../calculator/lot_numbers.h fail"
  "calculator lot_trace.cpp ./lot_numbers.h fail"
  "calculator lot_trace.cpp calculator//lot_numbers.h fail"
  "calculator lot_trace.cpp calculator/lot_numbers.h pass"
  "calculator lot_trace.cpp lot_numbers.h pass"
  "calculator TLot_trace.cpp ui_TLot_trace.h pass"
  "calculator lot_trace.cpp <QString> pass"
  "store connection.cpp <errmsg.h> pass"
)
for c in "${cases[@]}"; do
  read -r folder file include expected <<<"$c"
  rm -rf "${tree:?}"/*
  for d in common store widgets documents recipes settings masterdata calculator app; do
    mkdir -p "$tree/$d"
  done
  : >"$tree/calculator/lot_numbers.h"
  if [[ "$include" == "<"* ]]; then spelled=$include; else spelled="\"$include\""; fi
  printf '#pragma once\n#include %s\n' "$spelled" >"$tree/$folder/$file"
  if bash "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $folder/$file including $include: $got, expected $expected" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "include check: all cases as expected"
exit $((failures > 0))
