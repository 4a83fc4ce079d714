/*
 * Reduces two sets of times to medians and checks their quotient against a limit.
 */
#include "BenchRatio.h"

#include <algorithm>
#include <cstdio>

namespace BenchRatio {

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // An even count takes the upper middle value: of four sorted times, index 2, the third.
    return times.empty() ? 0 : times[times.size() / 2];
}

void report(benchmark::State& state, const char* program, const std::string& name,
            const std::vector<double>& ours, const std::vector<double>& floor, double limit) {
    const double o = median(ours), f = median(floor);
    // A floor of 0, as from no times, gives ratio 0 instead of a division by zero.
    const double ratio = f > 0 ? o / f : 0;
    state.counters["ours_ns"] = o;
    state.counters["floor_ns"] = f;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = limit;
    if (ratio > limit) {
        state.SetLabel("RATIO OVER THE LIMIT");
        std::fprintf(stderr, "%s: %s%sratio %.2f is over the limit %.2f\n", program, name.c_str(),
                     name.empty() ? "" : " ", ratio, limit);
    }
}

} // namespace BenchRatio
