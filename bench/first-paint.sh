#!/usr/bin/env bash
# Start-to-first-paint time of the viewer (whole process, in Xvfb on the xcb
# platform) against a bare QMainWindow with an empty QTableView, for the
# sample and for a result file close to 85000 bytes. Prints the medians.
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

# Wall-clock microseconds of one start of a command.
start_time() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

# One start each first, so that every program meets warm caches; then the
# programs take turns, so that a busy machine slows them alike.
bare_window="$build/bench/bare-qt-window/bare-qt-window"
"$bare_window" >/dev/null 2>&1
"$build/vivure" "$big" >/dev/null 2>&1
: >"$work/bare"; : >"$work/sample"; : >"$work/large"; : >"$work/formulas"
for _ in $(seq "$runs"); do
  start_time "$bare_window" >>"$work/bare"
  start_time "$build/vivure" examples/Bezirksmeisterschaft-1997.erg >>"$work/sample"
  start_time "$build/vivure" "$big" >>"$work/large"
  start_time "$build/vivure" "$formula" >>"$work/formulas"
done
bare=$(median <"$work/bare")
sample=$(median <"$work/sample")
large=$(median <"$work/large")
formulas=$(median <"$work/formulas")
size=$(stat -c %s "$big")
awk -v bare="$bare" -v sample="$sample" -v large="$large" -v formulas="$formulas" -v size="$size" -v runs="$runs" 'BEGIN {
  printf "start to first paint, median of %d starts (whole process, Xvfb, xcb)\n", runs
  printf "  bare QMainWindow + empty QTableView   %8.1f ms\n", bare / 1000
  printf "  vivure, sample (15801 bytes)          %8.1f ms   %.2f x bare\n", sample / 1000, sample / bare
  printf "  vivure, %d bytes, curve scoring    %8.1f ms   %.2f x bare   (target: at most 1.20 x)\n", size, large / 1000, large / bare
  printf "  vivure, %d bytes, formula scoring  %8.1f ms   %.2f x bare\n", size, formulas / 1000, formulas / bare
}'
