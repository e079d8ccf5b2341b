#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test: once normally
# and once under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings
# fail the build. Last, the layout of the C++ files is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

# The locale test needs a German locale; it is made into the build folder,
# so that the machine's own locales stay as they are.
if [ ! -f build/locale/de_DE.UTF-8/LC_CTYPE ]; then
  mkdir -p build/locale
  # Status 1: made, with warnings.
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 || [ $? -eq 1 ]
fi
export LOCPATH="$PWD/build/locale"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVURE_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIVURE_SANITIZE=ON -DVIVURE_BENCHMARKS=OFF -DVIVURE_WERROR=ON
cmake --build build-sanitize -j "$jobs"
LSAN_OPTIONS="suppressions=$PWD/tests/lsan-third-party.supp:print_suppressions=0" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Every C++ file is laid out as .clang-format says.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  sources=$(git ls-files '*.cpp' '*.h')
else
  sources=$(find src tests bench examples -name '*.cpp' -o -name '*.h')
fi
clang-format --dry-run --Werror $sources
