#pragma once
// BENCHMARK HOOKS, not a feature: the start-up benchmark (bench/first-paint.sh)
// times a start up to the results on screen, and the first preview. This is
// the only place that reads these variables.
// - VIVURE_EXIT_AFTER_FIRST_PAINT=1: the viewer ends as soon as the grid has
//   painted its cells for the first time, printing "first paint: N" (the
//   wall clock in nanoseconds since 1970) on standard output.
// - VIVURE_BENCH_FIRST_PREVIEW=1: after that paint it opens the print dialog,
//   clicks "Vorschau" and ends once the preview's first page is on the
//   screen, printing "Vorschau: N ms" (from the click) on standard output; a
//   box shown instead goes to standard error and the program ends with 1.

namespace vivure::viewer {

class TMainForm;

// True when the benchmark asked for one of them; the window then does
// nothing else after its first paint.
bool BenchmarkAfterFirstPaint(TMainForm& window);

}  // namespace vivure::viewer
