#!/usr/bin/env bash
# Builds a fuzz target with libFuzzer (clang, address and undefined-behaviour
# sanitizers) and runs it for the given number of seconds on its seed corpus.
#   scripts/fuzz.sh load 300      scripts/fuzz.sh formula 60
#   scripts/fuzz.sh file_stream 60   scripts/fuzz.sh safe_save 60
# Inputs reach 85001 bytes: one more than the largest result file.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh TARGET SECONDS}"
seconds="${2:-60}"
scripts/install-deps.sh clang libclang-rt-14-dev
out="build-fuzz"
mkdir -p "$out" "fuzz-out/$target"
sources=$(find src/foundation src/formula src/model src/output src/exports src/files -name '*.cpp')
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc $sources "tests/fuzz/fuzz_$target.cpp" -ldl -o "$out/fuzz_$target"
# New inputs go to fuzz-out/; the seeds in tests/fuzz/corpus stay as they are.
"$out/fuzz_$target" -max_len=85001 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="fuzz-out/$target-" "fuzz-out/$target" "tests/fuzz/corpus/$target"
