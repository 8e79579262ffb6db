#!/usr/bin/env bash
# Fails when a window shows its controls: every widget pointer a window class declares
# (T*.h, *Window.h) must be private (protected within the family of small list windows),
# and no window names a friend. Outside code, tests included, reaches a control by its
# object name; the compiler then refuses any file that names a window's widget member.
# Usage: check-windows.sh [source root]   (default: the repository's src)
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
status=0
while IFS= read -r header; do
  if ! awk -v file="${header#"$src"/}" '
    /^class [A-Za-z_0-9]+/ && !/;[[:space:]]*$/ { in_class = 1; section = "private"; next }
    in_class && /^};/ { in_class = 0; next }
    !in_class { next }
    /^[[:space:]]*(public|private|protected)[[:space:]]*(slots)?[[:space:]]*:/ {
      section = $1; sub(/:.*/, "", section); next
    }
    /^[[:space:]]*signals[[:space:]]*:/ { section = "signals"; next }
    /^[[:space:]]*friend[[:space:]]/ { printf "%s:%d: a window names a friend\n", file, NR; bad = 1 }
    {
      code = $0; sub(/\/\/.*/, "", code)
      if (section == "public" && code ~ /^[[:space:]]*(const[[:space:]]+)?[A-Z][A-Za-z_0-9]*[[:space:]]*\*[[:space:]]*[A-Za-z_]/ && code !~ /\(/) {
        printf "%s:%d: a public widget member: %s\n", file, NR, $0; bad = 1
      }
    }
    END { exit bad }' "$header" >&2; then
    status=1
  fi
done < <(find "$src" -name 'T*.h' -o -name '*Window.h' | sort)
[ "$status" -eq 0 ] && echo "window controls are private"
exit "$status"
