// The first-run item-unlock seeding as the loading screen runs it: about 1,700 writes, each
// flushed and all of them one commit, into a fresh store file on disk per run. Budget: one 60 Hz
// frame. The WAL it leaves is folded back in the next frame: the counter `fold_ms`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FirstRun.h"
#include "bench/support/BenchMain.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// Times the seeding alone: each pass opens a store in its own run directory, so no earlier keys
// are there, and the clock stops before the store is closed and deleted. The samples gather in
// gRunsMs across repetitions, and main reads them for the median once the benchmarks have run.
std::vector<double> gRunsMs;

void BM_Unlock_Seeding(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("rougeline_seeding_" + std::to_string(::getpid()));
    int run = 0;
    double foldMs = 0.0;
    int folds = 0;
    for (auto _ : state) {
        const fs::path file = dir / ("run" + std::to_string(run++)) / "progress.sqlite";
        fs::create_directories(file.parent_path());
        eng::KeyValueStore store;
        store.open(file.string());

        const auto t0 = std::chrono::steady_clock::now();
        writeUnlockSeeding(store, 2);
        const auto t1 = std::chrono::steady_clock::now();

        // The next frame's batch folds the WAL back.
        store.beginBatch();
        store.endBatch();
        foldMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        ++folds;

        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        gRunsMs.push_back(seconds * 1000.0);
        benchmark::DoNotOptimize(store.getInt("Bottom_unlock_5_9_10"));
        store.close();
        fs::remove_all(file.parent_path());
    }
    state.counters["fold_ms"] = folds ? foldMs / folds : 0.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_Unlock_Seeding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndReportMedian(argc, argv, gRunsMs, "ms", 16.7);
}
