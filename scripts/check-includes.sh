#!/usr/bin/env bash
# Fails when an include runs against the layering of CONTRIBUTING.md: every folder of src
# may include only the folders its row of the table below names (its own always), only
# src/app and src/main.cpp include app/, and a window header (T*.h) is included only from
# its own folder or from app/. A project header is named in quotes by its plain path from src
# (no angle brackets, no "." or ".." steps), so no spelling slips past the table.
# Usage: check-includes.sh [source root]   (default: the repository's src)
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}

# Which folders each folder may include, besides itself. Keep CONTRIBUTING.md's copy in step.
declare -A allowed=(
  [common]=""
  [store]="common"
  [widgets]="common"
  [documents]="common store widgets"
  [recipes]="common store widgets documents"
  [settings]="common store widgets"
  [masterdata]="common store widgets recipes"
  [calculator]="common store widgets documents recipes"
  [app]="common store widgets documents recipes settings masterdata calculator"
  [dbsetup_main.cpp]="common store"
  [main.cpp]="app common store widgets documents recipes settings masterdata calculator"
)

status=0
refuse() {
  echo "forbidden include: $1: $2 ($3)" >&2
  status=1
}
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  rest=${rest#*:}
  rel=${file#"$src"/}
  folder=${rel%%/*}
  angled=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' <<<"$rest")
  if [ -n "$angled" ]; then
    # A system header never lives in src; one that does is the project's.
    if [ -e "$src/$angled" ] || [ -e "$src/$folder/$angled" ] || [ -d "$src/${angled%%/*}" ]; then
      refuse "$rel" "<$angled>" "a project header is included in quotes"
    fi
    continue
  fi
  target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$rest")
  [ -n "$target" ] || continue
  if [[ "/$target/" == */../* || "/$target/" == */./* || "$target" == *//* || "$target" == /* ]]; then
    refuse "$rel" "$target" "a project header is named by its plain path from src, without . or .."
    continue
  fi
  target_folder=${target%%/*}
  [ "$target_folder" = "$target" ] && continue  # same-folder include without a folder
  [ -d "$src/$target_folder" ] || continue      # not the project's own
  [ "$target_folder" = "$folder" ] && continue
  if [ -z "${allowed[$folder]+set}" ]; then
    refuse "$rel" "$target" "folder $folder has no row in the include table"
  elif [[ " ${allowed[$folder]} " != *" $target_folder "* ]]; then
    refuse "$rel" "$target" "$folder may include only: ${allowed[$folder]:-itself}"
  fi
  base=${target##*/}
  if [[ "$base" == T*.h ]] && [ "$folder" != app ]; then
    refuse "$rel" "$target" "a window is included only from its own folder or app/"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$src" --include='*.h' --include='*.cpp')
[ "$status" -eq 0 ] && echo "includes follow the layering"
exit "$status"
