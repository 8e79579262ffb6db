#!/usr/bin/env bash
# Installs the build into a staging folder, prepares a database on the test server with
# the installed set-up tool (no db folder named: it must find its own), starts the
# installed program from there until the calculator is shown, then builds the .deb and
# checks that its Depends name the package of every library the programs link.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
[ -n "${MIXWRIGHT_TEST_SOCKET:-}" ] || { echo "no test server: skipped"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
stage=$(mktemp -d /tmp/mixwright-install.XXXXXX)
db="install_check_$$"
cleanup() {
  mariadb --no-defaults --socket="$MIXWRIGHT_TEST_SOCKET" -uroot \
    -e "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true
  rm -rf "$stage"
}
trap cleanup EXIT

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/root/usr"
expected=(bin/mixwright bin/mixwright-dbsetup bin/mixwright-sign share/mixwright/lgo.jpg
  share/doc/mixwright/copyright share/doc/mixwright/README.md
  share/mixwright/db/schema.sql share/mixwright/db/demo.sql
  share/applications/mixwright.desktop share/icons/hicolor/scalable/apps/mixwright.svg)
for t in "$src"/db/templates/*.html; do expected+=("share/mixwright/db/templates/${t##*/}"); done
for f in "${expected[@]}"; do [ -s "$usr/$f" ] || fail "not installed: $f"; done
grep -qx 'Exec=mixwright' "$usr/share/applications/mixwright.desktop" || fail "desktop entry Exec"
grep -qx 'Icon=mixwright' "$usr/share/applications/mixwright.desktop" || fail "desktop entry Icon"

# Started from elsewhere, with nothing of the source or build tree to lean on.
cd "$stage"
"$usr/bin/mixwright-dbsetup" --no-defaults --user root --socket "$MIXWRIGHT_TEST_SOCKET" \
  --database "$db" --demo \
  --admin "$(id -un)" | grep -qx "Database $db created." || fail "set-up tool"
printf '[mixwright]\nsocket=%s\nuser=root\ndatabase=%s\n' "$MIXWRIGHT_TEST_SOCKET" "$db" \
  >"$stage/client.cnf"
out=$(env -u MIXWRIGHT_UPDATE_LOCATION XDG_CONFIG_HOME="$stage/config" \
  MIXWRIGHT_OPTION_FILE="$stage/client.cnf" QT_QPA_PLATFORM=offscreen \
  MIXWRIGHT_EXIT_WHEN_SHOWN=1 timeout 30 "$usr/bin/mixwright" 2>&1) ||
  fail "the installed program did not reach the calculator: $out"
grep -q "the calculator is shown" <<<"$out" || fail "no calculator: $out"

# A first start with no server configured anywhere says so, what to write where, and
# where the installed README is.
out=$(env -u MIXWRIGHT_OPTION_FILE -u MIXWRIGHT_UPDATE_LOCATION HOME="$stage/home" \
  XDG_CONFIG_HOME="$stage/home/config" QT_QPA_PLATFORM=offscreen MIXWRIGHT_CONFIRM_REFUSAL=1 \
  timeout 60 "$usr/bin/mixwright" 2>&1) || fail "the unconfigured start did not end: $out"
grep -qF "No database server is configured" <<<"$out" || fail "unconfigured start: $out"
grep -qF "[mixwright] group of an option file" <<<"$out" || fail "no option group named: $out"
grep -qF "$stage/home/config/Mixwright/mixwright.conf" <<<"$out" || fail "no settings file: $out"
grep -qF "$usr/share/doc/mixwright/README.md" <<<"$out" || fail "no README path: $out"
grep -q "stopped answering" <<<"$out" && fail "a server is said to have stopped: $out"

# The .deb: the same files, and Depends covering every library linked directly. cpack
# builds the programs only: a test made out of date first is left as it was (its
# source's time is put back afterwards, so nothing stays out of date).
probe="$src/tests/support/core_whole_main.cpp"
probe_object=$(find "$build/tests" -path '*mixwright_core_whole.dir*' -name 'core_whole_main.cpp.o' | head -n 1)
[ -n "$probe_object" ] || fail "no object of $probe in the build tree"
probe_time=$(stat -c %y "$probe")
object_time=$(stat -c %Y "$probe_object")
touch "$probe"
(cd "$build" && cpack -G DEB -B "$stage/pkg" >"$stage/cpack.log" 2>&1) ||
  { touch -d "$probe_time" "$probe"; cat "$stage/cpack.log" >&2; fail "cpack"; }
touch -d "$probe_time" "$probe"
[ "$(stat -c %Y "$probe_object")" = "$object_time" ] || fail "cpack built a test"
deb=$(ls "$stage"/pkg/*.deb)
contents=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do grep -q " \./usr/$f\$" <<<"$contents" || fail "not in the .deb: $f"; done
[ "$(dpkg-deb -f "$deb" Package)" = mixwright ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line ("libc6 (>= 2.34), ..." -> "libc6").
depends_names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for program in mixwright mixwright-dbsetup mixwright-sign; do
  binary="$usr/bin/$program"
  for soname in $(objdump -p "$binary" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldd "$binary" | awk -v n="$soname" '$1 == n {print $3}')
    [ -n "$path" ] || fail "$program: $soname not found"
    # Debian's merged /usr: the package database may hold either spelling of the path.
    pkg=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null ||
      dpkg -S "/usr$path" 2>/dev/null) || fail "$program: no package holds $path"
    pkg=${pkg%%:*}
    grep -Fqx "$pkg" <<<"$depends_names" || fail "$program links $soname of $pkg, not in Depends"
  done
done
echo "installed program reached the calculator; .deb Depends complete"
