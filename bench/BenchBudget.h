#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Benchmarks held to a time a player would feel: the median of the measured times against a budget.
// A benchmark reporting here runs a fixed number of iterations, so that it prints its line once.
namespace BenchBudget {

// Puts the median of the times and the budget (both in ms) into the counters, prints one line
// ("program: name 0.123 ms, budget 0.800 ms") and marks a median over the budget in the label and on
// standard error.
void report(benchmark::State& state, const char* program, const std::string& name,
            const std::vector<double>& timesNs, double budgetMs);

} // namespace BenchBudget
