#!/usr/bin/env bash
# Fails when a window shows its controls or keeps its state in them:
# - every widget pointer a window class declares (T*.h, *Window.h) must be private
#   (protected within the family of small list windows), and no window names a friend.
#   Outside code, tests included, reaches a control by its object name; the compiler then
#   refuses any file that names a window's widget member.
# - no window source reads a label's text (a label only shows what the window keeps in
#   its state), and none compares a caption (a button's or label's text, a window or tab
#   title) to decide. The labels are the controls its form (T*.ui) or its header declares
#   as QLabel, or its source makes with `new QLabel`.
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

# The labels of one window: its form's QLabel widgets, the QLabel members of its header,
# the `x = new QLabel` of its sources.
labels_of() {  # stem (path without extension)
  {
    [ -f "$1.ui" ] && grep -o '<widget class="QLabel" name="[A-Za-z_0-9]*"' "$1.ui" |
      sed 's/.*name="\([A-Za-z_0-9]*\)"/\1/'
    [ -f "$1.h" ] && sed 's://.*::' "$1.h" | grep -E '^[[:space:]]*QLabel[[:space:]]*\*' |
      sed -E 's/^[[:space:]]*QLabel[[:space:]]*//; s/;.*//' | tr ',' '\n' |
      sed -E 's/[[:space:]*]//g'
    for f in "$1.cpp" "$1.h"; do
      [ -f "$f" ] && grep -oE '[A-Za-z_0-9]+[[:space:]]*=[[:space:]]*new[[:space:]]+QLabel\b' "$f" |
        sed -E 's/[[:space:]]*=.*//'
    done
  } | grep -E '^[A-Za-z_][A-Za-z_0-9]*$' | sort -u || true
}

while IFS= read -r stem; do
  labels=$(labels_of "$stem" | paste -sd'|' -)
  for f in "$stem.cpp" "$stem.h"; do
    [ -f "$f" ] || continue
    if ! awk -v file="${f#"$src"/}" -v labels="$labels" '
      BEGIN { if (labels != "") label_read = "(^|[^A-Za-z_0-9])(" labels ")[[:space:]]*->[[:space:]]*text[[:space:]]*\\(\\)" }
      {
        code = $0; sub(/\/\/.*/, "", code)
        if (label_read != "" && code ~ label_read) {
          printf "%s:%d: a window reads a label'"'"'s text: %s\n", file, NR, $0; bad = 1
        }
        if (code ~ /(text|[tT]itle|tabText)[[:space:]]*\([^()]*\)[[:space:]]*[!=]=/ &&
            code ~ /(Title|tabText)[[:space:]]*\(|text[[:space:]]*\(\)[[:space:]]*[!=]=[[:space:]]*(QStringLiteral\(|QLatin1String\(|u)?"/ ||
            code ~ /[!=]=[[:space:]]*[A-Za-z_0-9>.-]*([wW]indowTitle|tabText)[[:space:]]*\(/) {
          printf "%s:%d: a window compares a caption to decide: %s\n", file, NR, $0; bad = 1
        }
      }
      END { exit bad }' "$f" >&2; then
      status=1
    fi
  done
done < <(find "$src" \( -name 'T*.cpp' -o -name 'T*.h' -o -name '*Window.cpp' -o -name '*Window.h' -o -name '*Windows.cpp' -o -name '*Windows.h' \) |
  sed -E 's/\.(cpp|h)$//' | sort -u)
[ "$status" -eq 0 ] && echo "window controls are private and hold no state"
exit "$status"
