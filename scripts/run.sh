#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs: with arguments the
# converter as given; without arguments the viewer on the sample competition,
# or, where there is no display, the converter on it (every output format,
# into build/sample/).
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."
project="$PWD"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vivure-convert
if [ $# -gt 0 ]; then
  # The user's relative paths mean the folder the script was called from.
  cd "$caller"
  exec "$project/build/vivure-convert" "$@"
fi
sample=examples/Bezirksmeisterschaft-1997.erg
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build build -j "$(nproc)" --target vivure
  exec build/vivure "$sample"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): converting the sample instead of showing it."
mkdir -p build/sample
for extension in erg htm pdf xls dbf xlsx csv json; do
  build/vivure-convert "$sample" "build/sample/Bezirksmeisterschaft-1997.$extension"
  echo "build/sample/Bezirksmeisterschaft-1997.$extension"
done
