#!/usr/bin/env bash
# Many files at the cost of one sync: converts 1000 result files (copies of
# the samples, 4 to 16 KB) in one --output-dir call and sets it against
# copying the same folder and syncing it once (cp -r, then sync -f), both as
# whole processes, in paired runs on the file system of the build folder (a
# tmpfs would sync nothing). Once into an empty folder, once over the
# outputs of the run before (every output then gets a backup).
# usage: scripts/bench-batch.sh [ROUNDS] [FILES]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-7}"
files="${2:-1000}"

build=build-bench
if [[ ! -x "$build/vivure-convert" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVURE_TESTS=OFF -DVIVURE_VIEWER=OFF >/dev/null
fi
cmake --build "$build" -j 6 --target vivure-convert >/dev/null
convert="$PWD/$build/vivure-convert"

work="$(mktemp -d -p "$PWD/$build" batch.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/ein"
samples=(examples/*.erg)
for ((i = 0; i < files; i++)); do
  cp "${samples[i % ${#samples[@]}]}" "$work/ein/wk$i.erg"
done
inputs=("$work"/ein/*.erg)

now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%s", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

fresh="" again="" copies="" to_fresh="" to_again=""
for ((round = 0; round < rounds + 1; round++)); do
  rm -rf "$work/aus" "$work/kopie"
  mkdir "$work/aus"
  sync -f "$work"
  start=$(now); "$convert" --format erg --output-dir "$work/aus" "${inputs[@]}"; t_fresh=$(($(now) - start))
  sync -f "$work"
  start=$(now); "$convert" --format erg --output-dir "$work/aus" "${inputs[@]}"; t_again=$(($(now) - start))
  sync -f "$work"
  start=$(now); cp -r "$work/ein" "$work/kopie" && sync -f "$work/kopie"; t_copy=$(($(now) - start))
  ((round == 0)) && continue  # warm-up
  fresh+="$t_fresh"$'\n'; again+="$t_again"$'\n'; copies+="$t_copy"$'\n'
  to_fresh+="$(awk -v a="$t_fresh" -v b="$t_copy" 'BEGIN { print a / b }')"$'\n'
  to_again+="$(awk -v a="$t_again" -v b="$t_copy" 'BEGIN { print a / b }')"$'\n'
done
ms() { median | awk '{ printf "%8.1f ms", $1 / 1000 }'; }
echo "$files result files, median of $rounds paired runs, whole processes"
printf '  cp -r + sync -f                 %s\n' "$(printf '%s' "$copies" | ms)"
printf '  --output-dir, new outputs       %s  %5.2f× cp -r + sync -f\n' "$(printf '%s' "$fresh" | ms)" \
  "$(printf '%s' "$to_fresh" | median)"
printf '  --output-dir, over old outputs  %s  %5.2f× cp -r + sync -f\n' "$(printf '%s' "$again" | ms)" \
  "$(printf '%s' "$to_again" | median)"
