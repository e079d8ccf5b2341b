#!/bin/sh
# The print module goes wherever the viewer goes: installed with
# "cmake --install" into a prefix of the test's own, and carried by the
# Debian package (unpacked, not installed), the viewer started from there
# shows its preview.
#   InstalledPreviewCheck.sh CMAKE CPACK BUILD_FOLDER PREVIEW_CHECK FILE
set -eu
cmake=$1
cpack=$2
build=$3
check=$4
file=$5
for tool in xvfb-run:xvfb dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "SKIP: ${tool%%:*} is missing (Debian package ${tool#*:})"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log"
echo "installed: $(cd "$work/prefix" && find . -name 'vivure*' -path '*bin*' -o -name 'vivure-print.so' | sort | tr '\n' ' ')"
"$check" "$work/prefix/bin/vivure" "$file"

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
dpkg-deb -x "$work"/package/*.deb "$work/root"
"$check" "$work/root/usr/bin/vivure" "$file"
