#pragma once
// BENCHMARK HOOK, not a feature: with VIVURE_EXIT_AFTER_FIRST_PAINT=1 in the
// environment the viewer ends as soon as the grid has painted its cells for
// the first time, so that the start-up benchmark can time a start up to the
// results on screen. This is the only place that reads the variable.

namespace vivure::viewer {

// True when the benchmark asked for it; the program then ends once the
// paint under way has finished.
bool QuitIfBenchmarkAfterFirstPaint();

}  // namespace vivure::viewer
