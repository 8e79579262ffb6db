#!/usr/bin/env bash
# Fails when an include runs against the layering of CONTRIBUTING.md:
#   src/common includes nothing of the project; src/store only common and store;
#   src/widgets (widget pieces every window may use) only common and widgets;
#   only src/app and src/main.cpp include app/; a window header (T*.h) is included only
#   from its own folder or from app/.
# Usage: check-includes.sh [source root]   (default: the repository's src)
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
status=0
refuse() {
  echo "forbidden include: $1: $2 ($3)" >&2
  status=1
}
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  rest=${rest#*:}
  target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$rest")
  [ -n "$target" ] || continue
  rel=${file#"$src"/}
  folder=${rel%%/*}
  [ "$folder" = "$rel" ] && folder=""  # a file at the top, main.cpp
  target_folder=${target%%/*}
  [ "$target_folder" = "$target" ] && continue  # same-folder include without a folder
  [ -d "$src/$target_folder" ] || continue      # not the project's own
  case "$folder" in
    common) [ "$target_folder" = common ] || refuse "$rel" "$target" "the ground includes only itself" ;;
    store) [[ "$target_folder" = common || "$target_folder" = store ]] ||
      refuse "$rel" "$target" "the store includes only common and store" ;;
    widgets) [[ "$target_folder" = common || "$target_folder" = widgets ]] ||
      refuse "$rel" "$target" "the shared widget pieces include only common and widgets" ;;
  esac
  if [ "$target_folder" = app ] && [ "$folder" != app ] && [ "$rel" != main.cpp ]; then
    refuse "$rel" "$target" "only app/ and main.cpp include app/"
  fi
  base=${target##*/}
  if [[ "$base" == T*.h ]] && [ "$target_folder" != "$folder" ] && [ "$folder" != app ] &&
    [ "$rel" != main.cpp ]; then
    refuse "$rel" "$target" "a window is included only from its own folder or app/"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" --include='*.h' --include='*.cpp')
[ "$status" -eq 0 ] && echo "includes follow the layering"
exit "$status"
