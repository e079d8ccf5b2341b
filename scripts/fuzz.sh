#!/usr/bin/env bash
# The fuzz targets of tests/fuzz (fuzz_NAME.cpp, seeds in tests/fuzz/corpus/NAME),
# built with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (clang).
#   scripts/fuzz.sh NAME SECONDS [--workers N]  one target, N processes (default 1)
#   scripts/fuzz.sh all SECONDS [--workers N]   every target in turn, SECONDS shared out
#                                               by the weights below; then the coverage
#   scripts/fuzz.sh coverage [--found]          line coverage of the core folders per
#                                               target, per file and together, from the
#                                               kept corpora (--found: and fuzz-out/)
#   scripts/fuzz.sh merge NAME                  what fuzz-out/NAME adds, minimised into
#                                               tests/fuzz/corpus/NAME/found
#   scripts/fuzz.sh seeds                       writes the crafted seeds (tests/fuzz/MakeSeeds.cpp)
#   scripts/fuzz.sh list                        the targets
# A dictionary tests/fuzz/NAME.dict is used where there is one.
# New inputs go to fuzz-out/NAME, findings to fuzz-out/NAME-crash-* (and leak-,
# timeout-, oom-); the kept seeds change only through merge. A run ends with
# one line per target: executions, corpus size, findings.
set -euo pipefail
cd "$(dirname "$0")/.."

# Shares of a campaign of all targets: the load target reaches the most code.
declare -A weight=([load]=8 [cli]=3 [formula]=2 [file_stream]=2 [safe_save]=3 [temporaries]=1 [template]=3 [svg_values]=1)
# Inputs of the load target reach its option prefix and one byte more than the
# largest result file.
declare -A max_len=([load]=90000)
core_folders=(src/foundation src/formula src/model src/output src/exports src/files)
lowest_file_cover=75

targets() { for source in tests/fuzz/fuzz_*.cpp; do basename "$source" .cpp | sed 's/^fuzz_//'; done; }

configure() {  # folder, VIVURE_FUZZ mode, compile flags
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$3" \
    -DVIVURE_FUZZ="$2" -DVIVURE_TESTS=OFF -DVIVURE_VIEWER=OFF -DVIVURE_BENCHMARKS=OFF -DVIVURE_WERROR=OFF >/dev/null
}

build_fuzzers() {
  scripts/install-deps.sh clang libclang-rt-14-dev >/dev/null
  configure build-fuzz libfuzzer \
    "-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
  local programs=()
  for target in "$@"; do programs+=("fuzz_$target"); done
  cmake --build build-fuzz -j 6 --target "${programs[@]}"
}

# Runs one target; prints its summary line and keeps it in fuzz-out/NAME.summary.
run_target() {
  local target="$1" seconds="$2" workers="$3"
  local log="fuzz-out/$target.log"
  mkdir -p "fuzz-out/$target"
  local parallel=()
  if [ -f "tests/fuzz/$target.dict" ]; then parallel+=(-dict="tests/fuzz/$target.dict"); fi
  if [ "$workers" -gt 1 ]; then parallel+=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1); fi
  local started
  started=$(date +%s)
  # Allocations third-party libraries keep until the process ends are no finding.
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan-third-party.supp:print_suppressions=0" \
    "build-fuzz/tests/fuzz/fuzz_$target" "${parallel[@]}" -max_len="${max_len[$target]:-85001}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="fuzz-out/$target-" "fuzz-out/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1 || true
  local executions
  if [ "$workers" -gt 1 ]; then
    executions=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  else
    executions=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
  fi
  local findings
  findings=$(find fuzz-out -maxdepth 1 -name "$target-*" -newermt "@$started" | wc -l)
  local line
  line="$target: ${executions:-0} executions in $seconds s ($workers workers), $(find "fuzz-out/$target" -type f | wc -l) inputs found, $findings findings"
  echo "$line" | tee "fuzz-out/$target.summary"
  find fuzz-out -maxdepth 1 -name "$target-*" -newermt "@$started" | sed 's/^/  finding: /'
}

coverage() {
  local found="${1:-}"
  configure build-fuzz-coverage replay "-O1 -g -fprofile-instr-generate -fcoverage-mapping"
  local programs=()
  for target in $(targets); do programs+=("replay_fuzz_$target"); done
  cmake --build build-fuzz-coverage -j 6 --target "${programs[@]}" >/dev/null
  local out=build-fuzz-coverage/profiles
  rm -rf "$out"
  mkdir -p "$out"
  local files
  files=$(find "${core_folders[@]}" -name '*.cpp' -o -name '*.h' | sort)
  local objects=()
  for target in $(targets); do
    local corpora=("tests/fuzz/corpus/$target")
    if [ "$found" = "--found" ] && [ -d "fuzz-out/$target" ]; then corpora+=("fuzz-out/$target"); fi
    local program="build-fuzz-coverage/tests/fuzz/replay_fuzz_$target"
    LLVM_PROFILE_FILE="$out/$target-%p.profraw" "$program" "${corpora[@]}" >/dev/null 2>&1 || true
    llvm-profdata-14 merge -sparse "$out/$target"-*.profraw -o "$out/$target.profdata"
    if [ ${#objects[@]} -eq 0 ]; then objects=("$program"); else objects+=(-object "$program"); fi
  done
  # Every target against the lines of all of them, so that the figures add up.
  echo "Lines of ${core_folders[*]} reached:"
  for target in $(targets); do
    # shellcheck disable=SC2086
    llvm-cov-14 report "${objects[@]}" -instr-profile="$out/$target.profdata" $files 2>/dev/null |
      awk -v t="$target" '/^TOTAL/ { printf "  %-12s %s of %s lines, %s\n", t, $8 - $9, $8, $10 }'
  done
  llvm-profdata-14 merge -sparse "$out"/*.profraw -o "$out/all.profdata"
  # shellcheck disable=SC2086
  llvm-cov-14 report "${objects[@]}" -instr-profile="$out/all.profdata" $files >"$out/report.txt" 2>/dev/null
  # llvm-cov names the files below their common folder (src/).
  echo "Per file (lines, missed, cover):"
  awk '$1 ~ /\.(cpp|h)$/ { printf "  %-36s %5s %5s %8s\n", "src/" $1, $8, $9, $10 }' "$out/report.txt"
  echo "Files below $lowest_file_cover %:"
  awk -v low="$lowest_file_cover" '$1 ~ /\.(cpp|h)$/ && $10 + 0 < low { n++; printf "  %s %s\n", "src/" $1, $10 } END { if (!n) print "  none" }' "$out/report.txt"
  awk '/^TOTAL/ { printf "Together: %s of %s lines, %s\n", $8 - $9, $8, $10 }' "$out/report.txt"
}

# The crafted seeds of corpus/NAME stay as they are; corpus/NAME/found becomes
# the fewest inputs of found/ and fuzz-out/NAME that reach what the seeds do not.
merge() {
  local target="$1"
  local corpus="tests/fuzz/corpus/$target"
  build_fuzzers "$target" >/dev/null
  local merged
  merged=$(mktemp -d)
  find "$corpus" -maxdepth 1 -type f -exec cp {} "$merged/" \;
  local seeds
  seeds=$(find "$merged" -type f | wc -l)
  mkdir -p "$corpus/found" "fuzz-out/$target"
  # Edges alone, not their hit counts: a small corpus that reaches the same code.
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan-third-party.supp:print_suppressions=0" \
    "build-fuzz/tests/fuzz/fuzz_$target" -merge=1 -use_counters=0 -max_len="${max_len[$target]:-85001}" \
    -timeout=10 -rss_limit_mb=2048 "$merged" "$corpus/found" "fuzz-out/$target" >"fuzz-out/$target.merge.log" 2>&1
  rm -rf "$corpus/found"
  mkdir -p "$corpus/found"
  for input in "$merged"/*; do
    [ -f "$corpus/$(basename "$input")" ] || cp "$input" "$corpus/found/"
  done
  rm -rf "$merged"
  echo "$corpus: $seeds seeds, $(find "$corpus/found" -type f | wc -l) found inputs"
}

# The whole run is one function, read before it starts: a run never meets
# an edit of this file made while it goes on.
main() {
  command="${1:?usage: scripts/fuzz.sh NAME|all SECONDS [--workers N] | coverage [--found] | merge NAME | list}"
  shift
  case "$command" in
    list) targets ;;
    coverage)
      scripts/install-deps.sh clang llvm-14 >/dev/null
      coverage "${1:-}"
      ;;
    merge) merge "${1:?usage: scripts/fuzz.sh merge NAME}" ;;
    seeds)
      # The test build, configured as scripts/test.sh does.
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVURE_WERROR=ON >/dev/null
      cmake --build build -j 6 --target make-fuzz-seeds
      build/tests/fuzz/make-fuzz-seeds "$PWD"
      ;;
    *)
      seconds="${1:-60}"
      workers=1
      if [ "${2:-}" = "--workers" ]; then workers="${3:?--workers needs a number}"; fi
      if [ "$command" = "all" ]; then
        mapfile -t chosen < <(targets)
      else
        chosen=("$command")
      fi
      build_fuzzers "${chosen[@]}"
      total=0
      for target in "${chosen[@]}"; do total=$((total + ${weight[$target]:-1})); done
      for target in "${chosen[@]}"; do
        share=$((seconds * ${weight[$target]:-1} / total))
        [ "$share" -ge 1 ] || share=1
        run_target "$target" "$share" "$workers"
      done
      echo "Summary:"
      for target in "${chosen[@]}"; do sed 's/^/  /' "fuzz-out/$target.summary"; done
      if [ "$command" = "all" ]; then
        scripts/install-deps.sh clang llvm-14 >/dev/null
        coverage --found
      fi
      ;;
  esac
}

main "$@"
exit
