#!/bin/sh
# The compiler launcher when ccache is installed: ccache-compile.sh CCACHE COMPILER ARGS...
# A precompiled header is some 200 MB, and ccache would hash it again for every file that
# uses it (about 15 s of a fresh two-core build). Each header built here gets a small
# checksum file beside it, which ccache hashes instead (pch_external_checksum). On a miss
# the depend mode takes the headers from the compiler's dependency file instead of running
# the preprocessor first.
ccache=$1
shift
out=""
prev=""
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
case "$out" in
  *.gch) rm -f "$out.sum" ;;  # never a stale checksum beside a header being rebuilt
  *) out="" ;;
esac
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
CCACHE_PCH_EXTSUM=true
CCACHE_DEPEND=true
export CCACHE_SLOPPINESS CCACHE_PCH_EXTSUM CCACHE_DEPEND
"$ccache" "$@" || exit $?
if [ -n "$out" ]; then
  sha256sum "$out" >"$out.sum.tmp" && mv "$out.sum.tmp" "$out.sum"
fi
