// First-run writes: the start-up defaults and the unlock seeding on a fresh store, a run killed
// between the loading screen's creation and its seeding (the next start seeds the item keys), and
// a store whose "First_Time" row is lost or damaged (it keeps every saved value).
#include "app/FirstRun.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/AppDelegate.h"
#include "engine/runtime/Engine.h"
#include "harness/Harness.h"
#include "harness/game/FirstRunDefaults.h"

namespace {

namespace fs = std::filesystem;

size_t itemKeys(const eng::KeyValueStore& store) {
    size_t n = 0;
    for (const auto& [k, v] : store.dump()) {
        n += k.find("_unlock_") != std::string::npos && k.rfind("Level_", 0) != 0;
    }
    return n;
}

// A run of the game on the store file, `seconds` long.
struct GameRun {
    explicit GameRun(const fs::path& file) {
        eng::EngineConfig config;
        config.storePath = file.string();
        config.assetPaths = {ROUGELINE_ASSET_DIR};
        engine = std::make_unique<eng::Engine>(config);
        engine->director.setFrameSize({640.f, 1136.f});
        app.applicationDidFinishLaunching();
    }
    ~GameRun() { engine->director.reset(); }
    void advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            engine->director.mainLoop(1.f / 60.f);
    }
    std::unique_ptr<eng::Engine> engine;
    AppDelegate app;
};

class FirstRunWrites : public ::testing::Test {
protected:
    void SetUp() override { store.openInMemory(); }
    std::map<std::string, std::string> dumped() const {
        std::map<std::string, std::string> out;
        for (const auto& [k, v] : store.dump()) out[k] = v;
        return out;
    }
    eng::KeyValueStore store;
};

TEST_F(FirstRunWrites, DefaultsAreTheEightLiteralsAndTheEightLevelFlags) {
    writeFirstRunDefaults(store);
    game_test::expectFirstRunDefaults(store);
}

TEST_F(FirstRunWrites, SeedingWritesEveryFamilyWithSlotsThreeFiveSevenNineLocked) {
    writeUnlockSeeding(store, 2);
    EXPECT_EQ(store.pendingWrites(), 0u) << "every write is flushed";

    const auto keys = dumped();
    size_t other = 0, top = 0, dress = 0, bottom = 0;
    for (const auto& [k, v] : keys) {
        other += k.rfind("Other_Item_unlock_", 0) == 0;
        top += k.rfind("Top_unlock_", 0) == 0;
        dress += k.rfind("Dress_unlock_", 0) == 0;
        bottom += k.rfind("Bottom_unlock_", 0) == 0;
    }
    EXPECT_EQ(other, 99u);
    EXPECT_EQ(top, 495u);
    EXPECT_EQ(dress, 495u);
    EXPECT_EQ(bottom, 495u);
    // The four families, the roster index and the flag, nothing else.
    EXPECT_EQ(keys.size(), 99u + 3u * 495u + 2u);
    EXPECT_EQ(store.getInt("Avatar_Name_NO"), 2);
    EXPECT_TRUE(store.getBool("Unlock_Seeded"));

    struct Spot {
        const char* key;
        int value;
    };
    const Spot spots[] = {
        {"Other_Item_unlock_1_0", 1}, {"Other_Item_unlock_1_3", 0}, {"Other_Item_unlock_9_10", 1},
        {"Other_Item_unlock_4_9", 0}, {"Top_unlock_1_1_0", 1},      {"Top_unlock_5_9_5", 0},
        {"Top_unlock_3_1_8", 1},      {"Dress_unlock_2_2_7", 0},    {"Dress_unlock_5_2_4", 1},
        {"Bottom_unlock_3_2_9", 0},   {"Bottom_unlock_1_2_10", 1},  {"Bottom_unlock_4_6_6", 1},
    };
    for (const auto& s : spots) {
        ASSERT_TRUE(store.contains(s.key)) << s.key;
        EXPECT_EQ(store.getInt(s.key, -1), s.value) << s.key;
    }
    EXPECT_FALSE(store.contains("Other_Item_unlock_10_0"));
    EXPECT_FALSE(store.contains("Top_unlock_6_1_0"));
    EXPECT_FALSE(store.contains("Top_unlock_1_1_11"));
}

TEST_F(FirstRunWrites, SeedingStoresTheRosterIndexItIsGiven) {
    writeUnlockSeeding(store, 17);
    EXPECT_EQ(store.getInt("Avatar_Name_NO"), 17);
}

TEST(SeedingAfterAKill, ARunKilledBeforeTheSeedingSeedsOnTheNextStart) {
    char templ[] = "/tmp/rougeline-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    const fs::path dir = templ;
    const fs::path file = dir / "progress.sqlite";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: a first run that gets 0.3 s, then dies without any clean-up. The flush
        // stands for any other write the game could make in that window.
        GameRun run(file);
        run.advance(0.3);
        eng::store().flush();
        ::raise(SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was meant to be killed, exit status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    {
        // What the killed run left: the start-up defaults, and no flag claiming a seeding.
        eng::KeyValueStore left;
        ASSERT_TRUE(left.open(file.string()));
        EXPECT_TRUE(left.getBool("First_Time"));
        EXPECT_FALSE(left.getBool("Unlock_Seeded"));
        EXPECT_EQ(itemKeys(left), 0u);
    }
    {
        GameRun again(file);
        again.advance(0.6);
        auto& store = again.engine->store;
        EXPECT_TRUE(store.getBool("Unlock_Seeded"));
        EXPECT_EQ(itemKeys(store), 99u + 3u * 495u);
        EXPECT_EQ(store.getInt("Other_Item_unlock_1_3", -1), 0);
        EXPECT_EQ(store.getInt("Top_unlock_2_1_4", -1), 1);
        EXPECT_EQ(store.getInt("Avatar_Name_NO"), 2);
    }
    fs::remove_all(dir);
}

// Runs SQL on a closed store file, as another tool (or a damaged disk) would.
void sql(const std::string& path, const char* text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// However "First_Time" is lost, a start keeps the player's progress and fills only what is absent.
TEST(FirstRunDefaults, ALostFirstTimeRowNeverOverwritesSavedProgress) {
    struct Case {
        const char* name;
        std::function<void(eng::test::Harness&)> damage;
        const char* found;  // what the log line says about "First_Time"
    };
    const Case cases[] = {
        {"row missing", [](eng::test::Harness& h) { h.store().remove("First_Time"); }, "is missing"},
        {"reads 0", [](eng::test::Harness& h) { h.store().setInt("First_Time", 0); }, "reads false"},
        {"reads false", [](eng::test::Harness& h) { h.store().setBool("First_Time", false); }, "reads false"},
        {"value of the wrong type",
         [](eng::test::Harness& h) {
             h.store().close();
             sql(h.storePath(), "UPDATE kv SET value = 'yes' WHERE key = 'First_Time'");
         },
         "is missing or unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::Harness h;
        AppDelegate app;
        ASSERT_TRUE(h.launch(app));
        h.advance(1.0);  // past the seeding
        auto& store = h.store();
        store.setInt("COIN_STORE", 777);
        store.setInt("TROPHY_STORE", 100);
        store.setFloat("Line_Progress_PER", 32.f);
        for (int level = 1; level <= 3; ++level)
            store.setInt("Level_NO_Unlock_%d" + std::to_string(level), 1);
        store.setBool("MusicOn", false);
        store.remove("SoundOn");  // one default that is truly absent
        store.flush();
        const size_t keys = store.dump().size();
        c.damage(h);
        if (h.store().isOpen()) h.store().flush();

        h.restartEngine();
        h.clearLog();
        ASSERT_TRUE(h.launch(app));
        auto& again = h.store();
        EXPECT_TRUE(again.getBool("First_Time"));
        EXPECT_EQ(again.getInt("COIN_STORE"), 777);
        EXPECT_EQ(again.getInt("TROPHY_STORE"), 100);
        EXPECT_EQ(again.getFloat("Line_Progress_PER"), 32.f);
        for (int level = 1; level <= 3; ++level)
            EXPECT_EQ(again.getInt("Level_NO_Unlock_%d" + std::to_string(level)), 1) << level;
        EXPECT_EQ(again.getInt("Level_NO_Unlock_%d4", -1), 0);
        EXPECT_FALSE(again.getBool("MusicOn"));
        EXPECT_TRUE(again.getBool("SoundOn")) << "an absent key still gets its default";
        EXPECT_EQ(again.dump().size(), keys + 1);
        EXPECT_EQ(again.pendingWrites(), 0u);
        EXPECT_EQ(h.logCount(std::string("\"First_Time\" ") + c.found), 1u);
        EXPECT_EQ(h.logCount("wrote 1 missing defaults"), 1u);
    }
}

// A fresh install is not an anomaly: every default, and nothing logged about it.
TEST(FirstRunDefaults, AFreshStoreGetsEveryDefaultSilently) {
    eng::test::Harness h;
    AppDelegate app;
    ASSERT_TRUE(h.launch(app));
    EXPECT_EQ(h.store().dump().size(), 16u);
    EXPECT_EQ(h.logCount("First run"), 0u);
}

}  // namespace
