// Salvage of a damaged store: bad pages cost the rows on them, not every row. The damaged file is
// set aside unchanged, the rows still readable start the new store with their own values, and
// the log says how many were kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 1602;
constexpr size_t kPage = 1024;  // the store's page size

std::string keyOf(int i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Top_unlock_%d_%d_%d", i / 121 + 1, i / 11 % 11, i % 11);
    return buf;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SalvageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rougeline_salvage_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        for (int i = 0; i < kKeys; ++i) {
            store.setInt(keyOf(i), i);
            store.flush();
        }
        store.close();
        eng::clearCapturedLog();
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file() const { return (dir_ / "progress.sqlite").string(); }

    fs::path dir_;
};

TEST_F(SalvageTest, BadPagesCostOnlyTheirOwnRows) {
    struct Case {
        const char* name;
        std::function<void(std::string&, std::mt19937&)> damage;
        int pagesHit;
    };
    auto noise = [](std::string& bytes, std::mt19937& rng, size_t at, size_t len) {
        for (size_t i = at; i < at + len && i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
    };
    const Case cases[] = {
        {"4 KB of noise in the middle",
         [&](std::string& b, std::mt19937& rng) { noise(b, rng, b.size() / 2 - 2048, 4096); }, 5},
        {"four pieces of 1 KB of noise",
         [&](std::string& b, std::mt19937& rng) {
             for (int k = 1; k <= 4; ++k) noise(b, rng, b.size() * k / 5, 1024);
         },
         8},
        // The table's root: every lower page is still found.
        {"the first table page zeroed",
         [](std::string& b, std::mt19937&) { std::fill(b.begin() + kPage, b.begin() + 2 * kPage, '\0'); }, 1},
        {"the last eighth cut off", [](std::string& b, std::mt19937&) { b.resize(b.size() * 7 / 8); },
         static_cast<int>(fs::file_size(file()) / 8 / kPage) + 1},
    };
    const std::string sound = readAll(file());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        std::string bytes = sound;
        std::mt19937 rng(17);
        c.damage(bytes, rng);
        std::ofstream(file(), std::ios::binary) << bytes;
        eng::clearCapturedLog();

        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        const auto kept = store.dump();
        // A 1 KB page holds at most about 45 of these rows.
        EXPECT_GE(kept.size(), static_cast<size_t>(kKeys - 45 * c.pagesHit));
        EXPECT_LT(kept.size(), static_cast<size_t>(kKeys) + 1);
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(store.getInt(keyOf(i), i), i) << keyOf(i);  // kept as written
        size_t said = 0;
        for (const auto& l : eng::capturedLogLines())
            said += l.find("kept the " + std::to_string(kept.size()) + " keys") != std::string::npos;
        EXPECT_EQ(said, 1u);

        // The damaged file sits beside the new store as it was found; the new store lasts.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readAll(aside[0]) == bytes);
        store.close();
        ASSERT_TRUE(store.open(file()));
        EXPECT_EQ(store.dump().size(), kept.size());
    }
}

// A deleted key stays deleted: freed pages hold zeros, so a salvage cannot bring it back.
TEST_F(SalvageTest, ADeletedKeyIsNotBroughtBack) {
    {
        eng::KeyValueStore store;
        ASSERT_TRUE(store.open(file()));
        for (int i = 0; i < kKeys; i += 2) store.remove(keyOf(i));
        store.flush();
    }
    std::string bytes = readAll(file());
    std::fill(bytes.begin() + kPage, bytes.begin() + 2 * kPage, '\0');
    std::ofstream(file(), std::ios::binary) << bytes;

    eng::KeyValueStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_GT(store.dump().size(), 0u);
    for (int i = 0; i < kKeys; i += 2) EXPECT_FALSE(store.contains(keyOf(i))) << keyOf(i);
}

}  // namespace
