/*
 * Reduces a benchmark's times to one median and checks it against a budget in milliseconds.
 */
#include "BenchBudget.h"

#include "BenchRatio.h"

#include <cstdio>

namespace BenchBudget {

void report(benchmark::State& state, const char* program, const std::string& name,
            const std::vector<double>& timesNs, double budgetMs) {
    // Times come in nanoseconds: a median of 800000 becomes 0.8 ms. An empty list gives 0, and a
    // median equal to the budget still passes.
    const double ms = BenchRatio::median(timesNs) / 1e6;
    const bool over = ms > budgetMs;
    state.counters["ms"] = ms;
    state.counters["budget_ms"] = budgetMs;
    state.SetLabel(over ? "OVER BUDGET" : "within budget");
    std::printf("%s: %s %.3f ms, budget %.3f ms%s\n", program, name.c_str(), ms, budgetMs,
                over ? "  <-- OVER BUDGET" : "");
    if (over)
        std::fprintf(stderr, "%s: %s %.3f ms is over the budget %.3f ms\n", program, name.c_str(), ms,
                     budgetMs);
}

} // namespace BenchBudget
