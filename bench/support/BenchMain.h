// The shared ending of every benchmark: run Google Benchmark, then print the median of the
// samples the benchmark collected as the one comparable line `median: X unit (Y% of budget)`.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
}

// `samples` are in `unit`; `budget` (16.7 ms, one frame) is in the same unit.
inline int runAndReportMedian(int argc, char** argv, const std::vector<double>& samples, const char* unit,
                              double budget, const char* budgetText = "16.7 ms") {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (samples.empty()) return 1;
    const double m = median(samples);
    std::printf("median: %.4g %s (%.2f%% of %s)\n", m, unit, m / budget * 100.0, budgetText);
    return 0;
}

}  // namespace bench
