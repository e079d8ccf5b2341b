#pragma once
// Times of a piece of work in milliseconds, and their median: the median,
// so that other work on the machine disturbs the figures less.
#include <algorithm>
#include <chrono>
#include <vector>

namespace vivure::bench {

template <typename Work>
double Milliseconds(Work work) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    work();
    return 1000 * std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace vivure::bench
