#!/usr/bin/env bash
# Measures the converter from outside on result files close to 85000 bytes,
# one curve-scored and one formula-scored: for every output format the median
# time of a conversion against cp and against a durable copy
# (dd conv=fsync) of the same file, taken in paired runs; the read system
# calls on the input and the write system calls on the output (strace, when
# there); and the instructions of the whole process (valgrind's callgrind,
# when there). Then the print layout with and without QR codes, the web site
# against the HTML page, and the figures of
# the benchmark programs.
# usage: scripts/bench.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-41}"
formats=(erg dbf htm xls pdf xlsx csv json)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVURE_TESTS=OFF -DVIVURE_VIEWER=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vivure-convert MakeBigFile MakeBigResultFile ConvertBench ExportBench LibraryFloorBench >/dev/null
convert="$PWD/$build/vivure-convert"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/MakeBigFile" "$work/kurve.erg"
"$build/bench/MakeBigFile" "$work/formel.erg" formula
mkdir "$work/out"

now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds, without a process of its own
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%s", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Paired runs: in every round cp, dd and the conversion, one after the other;
# the ratios are those of each round, their median is printed.
time_format() {
  local input="$1" ext="$2" round start t_cp t_dd t_conv
  local cp_times="" dd_times="" conv_times="" to_cp="" to_dd=""
  for ((round = 0; round < rounds + 3; round++)); do
    start=$(now); cp "$input" "$work/out/copy.erg"; t_cp=$(($(now) - start))
    start=$(now); dd if="$input" of="$work/out/durable.erg" conv=fsync status=none; t_dd=$(($(now) - start))
    start=$(now); "$convert" "$input" "$work/out/result.$ext"; t_conv=$(($(now) - start))
    ((round < 3)) && continue  # warm-up
    cp_times+="$t_cp"$'\n'; dd_times+="$t_dd"$'\n'; conv_times+="$t_conv"$'\n'
    to_cp+="$(awk -v a="$t_conv" -v b="$t_cp" 'BEGIN { print a / b }')"$'\n'
    to_dd+="$(awk -v a="$t_conv" -v b="$t_dd" 'BEGIN { print a / b }')"$'\n'
  done
  printf '%8.2f ms %6.2f ms %6.2f ms %6.2f× %6.2f×' \
    "$(printf '%s' "$conv_times" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s' "$cp_times" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s' "$dd_times" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s' "$to_cp" | median)" "$(printf '%s' "$to_dd" | median)"
}

# Read calls on the input file and write calls on the save's temporary file;
# the loader's reads of the libraries and the messages do not count.
system_calls() {
  local input="$1" ext="$2"
  if ! command -v strace >/dev/null; then
    printf '%6s %6s' - -
    return
  fi
  strace -f -y -e trace=read,pread64,readv,preadv,write,pwrite64,writev,pwritev -o "$work/trace" \
    "$convert" "$input" "$work/out/traced.$ext"
  printf '%6s %6s' \
    "$(grep -cE "^[0-9]+ +p?readv?(64)?\([0-9]+<[^>]*/$(basename "$input")>" "$work/trace" || true)" \
    "$(grep -cE "^[0-9]+ +p?writev?(64)?\([0-9]+<[^>]*\.vivure-[0-9a-f]+\.tmp>" "$work/trace" || true)"
}

instructions() {
  local input="$1" ext="$2"
  if ! command -v valgrind >/dev/null; then
    printf '%10s' -
    return
  fi
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$convert" "$input" "$work/out/counted.$ext" 2>&1 |
    awk '/Collected :/ { printf "%8.2f M", $NF / 1e6 }'
}

echo "median of $rounds paired runs; reads of the input and writes of the output as system calls"
printf '%-11s %-5s %11s %9s %9s %7s %7s %6s %6s %10s\n' \
  file format convert cp dd '×cp' '×dd' reads writes instr
for name in kurve formel; do
  input="$work/$name.erg"
  for ext in "${formats[@]}"; do
    printf '%-11s %-5s %s %s %s\n' "$name.erg" ".$ext" "$(time_format "$input" "$ext")" \
      "$(system_calls "$input" "$ext")" "$(instructions "$input" "$ext")"
  done
done
printf '%s bytes each\n\n' "$(stat -c %s "$work/kurve.erg")"

# Paired runs of two commands (shell functions on $input): the candidate's
# and the reference's median times, and the median of the ratios per round.
time_against() {
  local candidate="$1" reference="$2" round start t_can t_ref can_times="" ref_times="" ratios=""
  for ((round = 0; round < rounds + 3; round++)); do
    start=$(now); "$reference"; t_ref=$(($(now) - start))
    start=$(now); "$candidate"; t_can=$(($(now) - start))
    ((round < 3)) && continue
    ref_times+="$t_ref"$'\n'; can_times+="$t_can"$'\n'
    ratios+="$(awk -v a="$t_can" -v b="$t_ref" 'BEGIN { print a / b }')"$'\n'
  done
  printf '%8.2f ms %8.2f ms %6.2f×' \
    "$(printf '%s' "$can_times" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s' "$ref_times" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s' "$ratios" | median)"
}
report_pdf() { "$convert" --format pdf "$input" "$work/out/report.pdf"; }
layout_print() { "$convert" --format print "${print_options[@]}" "$input" "$work/out/print.pdf"; }
page_htm() { "$convert" "$input" "$work/out/seite.htm"; }
# A folder of pages, data files, style sheet, script and the JSON export,
# replacing the site of the round before (and compared with it for the
# newest results).
site_web() { "$convert" --format web "$input" "$work/out/seite"; }

# The print layout of every age class against the PDF result report of the
# same file, whole process; target: within 1.5 times.
echo "print layout (all age classes) against the PDF report, median of $rounds paired runs; target 1.5×"
printf '%-11s %-22s %11s %11s %7s\n' file layout print pdf '×pdf'
for name in kurve formel; do
  input="$work/$name.erg"
  print_options=()
  printf '%-11s %-22s %s\n' "$name.erg" "defaults" "$(time_against layout_print report_pdf)"
  print_options=(--with-disciplines --with-competition-data --with-branches --header-text Aushang --footer-text Halle)
  printf '%-11s %-22s %s\n' "$name.erg" "everything" "$(time_against layout_print report_pdf)"
done
echo

# The print layout with the QR codes of a site address (libqrencode loaded,
# one code per age class) against the same layout without; target: within 1.2×.
echo "print layout with QR codes against the layout without, median of $rounds paired runs; target 1.2×"
printf '%-11s %-22s %11s %11s %7s\n' file layout qr plain '×plain'
layout_plain() { "$convert" --format print "${print_options[@]}" "$input" "$work/out/plain.pdf"; }
layout_qr() { "$convert" --format print --site-url https://ergebnisse.example.org/wettkampf/ "${print_options[@]}" "$input" "$work/out/qr.pdf"; }
for name in kurve formel; do
  input="$work/$name.erg"
  print_options=()
  printf '%-11s %-22s %s\n' "$name.erg" "defaults" "$(time_against layout_qr layout_plain)"
  print_options=(--page-per-class)
  printf '%-11s %-22s %s\n' "$name.erg" "page per class" "$(time_against layout_qr layout_plain)"
done
echo

# The web site against the HTML page of the same file, whole process; target: within 2x.
printf '%-11s %11s %11s %7s\n' file web htm '×htm'
for name in kurve formel; do
  input="$work/$name.erg"
  printf '%-11s %s\n' "$name.erg" "$(time_against site_web page_htm)"
done
printf '%s files in the site (%s pages), %s bytes; the HTML page %s bytes\n\n' \
  "$(find "$work/out/seite" -type f | wc -l)" "$(find "$work/out/seite" -name '*.html' | wc -l)" \
  "$(du -cb "$work/out/seite"/* | tail -1 | cut -f1)" "$(stat -c %s "$work/out/seite.htm")"

# The live site in Chromium: the bytes of a poll without a change, and the
# time the largest age class's page takes to apply one; targets 1 KB and 50 ms.
if command -v node >/dev/null && [ -x "${VIVURE_CHROMIUM:-/usr/bin/chromium}" ] && [ -d tests/web/node_modules ]; then
  node bench/live-site.mjs "$build"
else
  echo "live site: skipped (needs node, Chromium and npm ci in tests/web)"
fi
echo


"$build/bench/ConvertBench" 20
echo
"$build/bench/ExportBench" 20
echo
"$build/bench/LibraryFloorBench" 20

echo
scripts/bench-batch.sh
echo
/usr/bin/python3 bench/watch_bench.py "$build"
