#pragma once
// The median time of a piece of work over some rounds, in milliseconds:
// the median, so that other work on the machine disturbs it less.
#include <algorithm>
#include <chrono>
#include <vector>

namespace vivure::bench {

template <typename Work>
double MedianMilliseconds(int rounds, Work work) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(1000 * std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace vivure::bench
