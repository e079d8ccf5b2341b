#!/bin/sh
# The Debian package as "cpack -G DEB" makes it from the build folder, checked
# by lintian: neither errors nor warnings (a program without its manual page
# is a warning). Skipped, with the reason, where the tools are missing.
set -eu
cpack=$1
config=$2
work=$3
for tool in lintian:lintian dpkg-shlibdeps:dpkg-dev dpkg-deb:dpkg; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "SKIP: ${tool%%:*} is missing (Debian package ${tool#*:})"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
# Root gets a note on standard error; the tags go to standard output.
lintian --fail-on error,warning --display-level ">=info" "$deb"
echo "lintian: no errors, no warnings"
