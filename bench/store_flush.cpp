// First-run seeding cost: 1,683 setInt + flush pairs into a fresh store file on disk, the writes
// the loading screen makes in one call on the main thread, inside one frame's batch so they are
// one commit at its end (budget: one 60 Hz frame). The counter `fold_ms` is the frame after it,
// which folds the WAL the commit left back into the file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchMain.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// The seeding keys in write order, with the value each gets.
std::vector<std::pair<std::string, int>> seedingWrites() {
    std::vector<std::pair<std::string, int>> out;
    // Room to spare: the longest key, such as "Other_Item_unlock_9_10", has 22 characters.
    char key[64];
    for (int c = 1; c <= 9; ++c) {
        for (int j = 0; j <= 10; ++j) {
            // Items 3, 5, 7 and 9 start at 0, the other seven at 1, whatever the category.
            int v = (j == 3 || j == 5 || j == 7 || j == 9) ? 0 : 1;
            std::snprintf(key, sizeof key, "Other_Item_unlock_%d_%d", c, j);
            out.emplace_back(key, v);
            // The same key goes in twice on purpose of the count: each c, j pair gives 2 + 5 * 3 =
            // 17 writes, and 9 * 11 * 17 = 1,683.
            out.emplace_back(key, v);
            for (int k = 1; k <= 5; ++k) {
                for (const char* family : {"Dress", "Top", "Bottom"}) {
                    std::snprintf(key, sizeof key, "%s_unlock_%d_%d_%d", family, k, c, j);
                    out.emplace_back(key, v);
                }
            }
        }
    }
    return out;
}

std::vector<double> gRunsMs;

void BM_SeedingFlushes(benchmark::State& state) {
    const auto writes = seedingWrites();
    const fs::path dir = fs::temp_directory_path() / ("rougeline_store_flush_" + std::to_string(::getpid()));
    int run = 0;
    double foldMs = 0.0;
    int folds = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        eng::KeyValueStore store;
        store.open((dir / ("run" + std::to_string(run++)) / "store.db").string());
        auto t0 = std::chrono::steady_clock::now();
        store.beginBatch();
        for (const auto& [key, v] : writes) {
            store.setInt(key, v);
            store.flush();
        }
        store.checkpoint();
        store.endBatch();
        auto t1 = std::chrono::steady_clock::now();
        store.beginBatch();
        store.endBatch();
        foldMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        ++folds;
        double secs = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(secs);
        gRunsMs.push_back(secs * 1000.0);
        benchmark::DoNotOptimize(store.getInt("Bottom_unlock_5_9_10"));
        store.close();
    }
    state.counters["writes"] = static_cast<double>(writes.size());
    state.counters["fold_ms"] = folds ? foldMs / folds : 0.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_SeedingFlushes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace

// Returns 1 if no sample was taken, for example when a filter leaves the benchmark out.
int main(int argc, char** argv) {
    return bench::runAndReportMedian(argc, argv, gRunsMs, "ms", 16.7);
}
