#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Benchmarks time their own work and a floor (the plain form of the same work) in the same run.
namespace BenchRatio {

// The median of the times; 0 for none.
double median(std::vector<double> times);

// Puts the medians of ours and of the floor, their ratio and the limit into the counters; a ratio
// over the limit is named in the label and on standard error ("program: name ratio ..."; the name
// may be empty).
void report(benchmark::State& state, const char* program, const std::string& name,
            const std::vector<double>& ours, const std::vector<double>& floor, double limit);

} // namespace BenchRatio
