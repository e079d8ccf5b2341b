#!/usr/bin/env bash
# Start-to-first-paint time of the viewer (whole process, in Xvfb on the xcb
# platform) against a bare QMainWindow with an empty QTableView, for the
# sample and for a result file close to 85000 bytes: from the launch to the
# first paint (each program prints that moment) and to the end of the
# process (which adds its exit). Prints the medians, and for the large file
# also the median of the ratios of each pair of starts. Then the first
# "Vorschau" after a start on the large file: from the click to its first
# page on the screen (the print module, Qt PDF and the layout loaded and
# rendered on the way), as the viewer itself times it.
#   bench/first-paint.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-21}"
if [ -z "${VIVURE_BENCH_IN_XVFB:-}" ]; then
  cmake --build "$build" --target vivure bare-qt-window MakeBigResultFile >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x800x24" env VIVURE_BENCH_IN_XVFB=1 "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb VIVURE_EXIT_AFTER_FIRST_PAINT=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Settings of its own: the runs neither read nor change the user's.
export XDG_CONFIG_HOME="$work/config"
big="$work/gross.erg"
formula="$work/gross-formeln.erg"
"$build/bench/MakeBigResultFile" "$big" >/dev/null
"$build/bench/MakeBigResultFile" --formula "$formula" >/dev/null

# Wall-clock microseconds of one start of a command, to its first paint and
# to its end, appended to the files NAME.paint and NAME.end.
start_time() {
  local name=$1 start end paint
  shift
  start=$(date +%s%N)
  "$@" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  paint=$(sed -n 's/^first paint: //p' "$work/out")
  echo $(((paint - start) / 1000)) >>"$work/$name.paint"
  echo $(((end - start) / 1000)) >>"$work/$name.end"
}
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
last() { tail -n 1 "$work/$1"; }

# One start each first, so that every program meets warm caches; then the
# programs take turns, so that a busy machine slows them alike.
bare_window="$build/bench/bare-qt-window/bare-qt-window"
"$bare_window" >/dev/null 2>&1
"$build/vivure" "$big" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  start_time bare "$bare_window"
  start_time large "$build/vivure" "$big"
  awk -v a="$(last large.paint)" -v b="$(last bare.paint)" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/pairs.paint"
  awk -v a="$(last large.end)" -v b="$(last bare.end)" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/pairs.end"
  start_time sample "$build/vivure" examples/Bezirksmeisterschaft-1997.erg
  start_time formulas "$build/vivure" "$formula"
done
# The first preview of a fresh start each time: the module is not loaded yet.
: >"$work/preview"
for _ in $(seq "$runs"); do
  VIVURE_BENCH_FIRST_PREVIEW=1 "$build/vivure" "$big" 2>/dev/null | sed -n 's/^Vorschau: \([0-9.]*\) ms$/\1/p' >>"$work/preview"
done

figures=()
for name in bare sample large formulas pairs; do
  for end in paint end; do figures+=(-v "${name}_${end}=$(median <"$work/$name.$end")"); done
done
awk "${figures[@]}" -v preview="$(median <"$work/preview")" -v previews="$(wc -l <"$work/preview")" \
  -v size="$(stat -c %s "$big")" -v runs="$runs" 'BEGIN {
  printf "median of %d starts (whole process, Xvfb, xcb)     to first paint           to its end\n", runs
  printf "  bare QMainWindow + empty QTableView          %8.1f ms              %8.1f ms\n", bare_paint / 1000, bare_end / 1000
  printf "  vivure, sample (15801 bytes)                 %8.1f ms  %.2f x bare  %8.1f ms  %.2f x bare\n",
         sample_paint / 1000, sample_paint / bare_paint, sample_end / 1000, sample_end / bare_end
  printf "  vivure, %d bytes, curve scoring           %8.1f ms  %.2f x bare  %8.1f ms  %.2f x bare\n",
         size, large_paint / 1000, large_paint / bare_paint, large_end / 1000, large_end / bare_end
  printf "    median of the %d paired ratios                        %.2f x bare              %.2f x bare\n",
         runs, pairs_paint, pairs_end
  printf "  vivure, %d bytes, formula scoring         %8.1f ms  %.2f x bare  %8.1f ms  %.2f x bare\n",
         size, formulas_paint / 1000, formulas_paint / bare_paint, formulas_end / 1000, formulas_end / bare_end
  printf "  target: the %d-byte file to its first paint at most 1.15 x bare\n", size
  printf "first \"Vorschau\" after a start, %d bytes, click to first page on screen\n", size
  printf "  median of %d starts                           %8.1f ms   (target: at most 300 ms)\n", previews, preview
}'
