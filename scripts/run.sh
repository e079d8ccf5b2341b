#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs the converter: with
# arguments as given, without arguments on the sample competition (every
# output format, into build/sample/).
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
mkdir -p build/sample
sample=examples/Bezirksmeisterschaft-1997.erg
for extension in erg htm pdf xls dbf xlsx csv json; do
  build/vivure-convert "$sample" "build/sample/Bezirksmeisterschaft-1997.$extension"
  echo "build/sample/Bezirksmeisterschaft-1997.$extension"
done
