#!/usr/bin/env bash
# Measures the certificates: all certificates of a result file close to
# 85000 bytes with the built-in template against the PDF result report of
# the same file, whole process, median of paired runs (target: within 3
# times); then the peak resident memory of 1000 certificates against 10
# (target: at most 20 MiB more).
# With "instructions", also the instructions each run executes (callgrind),
# which a busy machine does not blur.
# usage: scripts/bench-certificates.sh [ROUNDS] [instructions]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-21}"
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVURE_TESTS=OFF -DVIVURE_VIEWER=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vivure-convert MakeBigFile CertificateMemoryBench CertificateFloorBench >/dev/null
convert="$PWD/$build/vivure-convert"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/MakeBigFile" "$work/kurve.erg"

now() { echo "${EPOCHREALTIME/[.,]/}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%s", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

floor="$build/bench/CertificateFloorBench"
report=""; certificates=""; ratios=""; one=""; load=""; font=""
for ((round = 0; round < rounds + 3; round++)); do
  start=$(now); "$convert" --format pdf "$work/kurve.erg" "$work/bericht.pdf"; t_report=$(($(now) - start))
  start=$(now); "$convert" --format urkunden "$work/kurve.erg" "$work/urkunden.pdf"; t_cert=$(($(now) - start))
  # What one certificate costs on its own, and the libraries' start alone.
  start=$(now); "$convert" --format urkunden --places 1 --age-class "AK 12" "$work/kurve.erg" "$work/eine.pdf"
  t_one=$(($(now) - start))
  start=$(now); "$floor" load; t_load=$(($(now) - start))
  start=$(now); "$floor" font; t_font=$(($(now) - start))
  ((round < 3)) && continue
  report+="$t_report"$'\n'; certificates+="$t_cert"$'\n'; one+="$t_one"$'\n'; load+="$t_load"$'\n'; font+="$t_font"$'\n'
  ratios+="$(awk -v a="$t_cert" -v b="$t_report" 'BEGIN { print a / b }')"$'\n'
done
pages="$(pdfinfo "$work/urkunden.pdf" | awk '/^Pages:/ { print $2 }')"
echo "all certificates ($pages pages, $(stat -c %s "$work/urkunden.pdf") bytes) against the PDF report of $(stat -c %s "$work/kurve.erg") bytes, median of $rounds paired runs; target 3x"
printf '%-12s %10s %10s %8s\n' "" urkunden pdf "×pdf"
printf '%-12s %7.2f ms %7.2f ms %7.2f×\n' "kurve.erg" \
  "$(printf '%s' "$certificates" | median | awk '{ print $1 / 1000 }')" \
  "$(printf '%s' "$report" | median | awk '{ print $1 / 1000 }')" \
  "$(printf '%s' "$ratios" | median)"
ms() { printf '%s' "$1" | median | awk '{ print $1 / 1000 }'; }
printf '%-12s %7.2f ms (one certificate)\n' "" "$(ms "$one")"
printf '%-12s %7.2f ms (librsvg, cairo and Pango loaded, nothing drawn)\n' "" "$(ms "$load")"
printf '%-12s %7.2f ms (and fontconfig read, one font found, one text laid out)\n' "" "$(ms "$font")"
echo "machine: $(uptime | sed 's/.*load average/load average/')"
if [ "${2:-}" = instructions ]; then
  count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | awk '/refs:/ { gsub(",", "", $NF); print $NF }'; }
  echo "instructions (all threads):"
  printf '  %-40s %14s\n' "PDF report" "$(count "$convert" --format pdf "$work/kurve.erg" "$work/bericht.pdf")"
  printf '  %-40s %14s\n' "all certificates" "$(count "$convert" --format urkunden "$work/kurve.erg" "$work/urkunden.pdf")"
  printf '  %-40s %14s\n' "one certificate" \
    "$(count "$convert" --format urkunden --places 1 --age-class "AK 12" "$work/kurve.erg" "$work/eine.pdf")"
  printf '  %-40s %14s\n' "libraries loaded" "$(count "$floor" load)"
  printf '  %-40s %14s\n' "and one text laid out" "$(count "$floor" font)"
fi
echo

echo "peak resident memory; target: 1000 certificates at most 20 MiB more than 10"
small="$("$build/bench/CertificateMemoryBench" 10 "$work/zehn.pdf")"
large="$("$build/bench/CertificateMemoryBench" 1000 "$work/tausend.pdf")"
echo "  $small"
echo "  $large"
awk -v a="$(echo "$small" | awk '{ print $(NF-1) }')" -v b="$(echo "$large" | awk '{ print $(NF-1) }')" \
  'BEGIN { printf "  difference %.1f MiB\n", (b - a) / 1024 }'
