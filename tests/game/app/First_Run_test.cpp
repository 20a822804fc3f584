// A run killed between the loading screen's creation and its seeding must not leave the item
// keys unseeded for good: the next start seeds them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/AppDelegate.h"
#include "engine/runtime/Engine.h"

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
struct Game_Run {
    explicit Game_Run(const fs::path& file) {
        eng::EngineConfig config;
        config.storePath = file.string();
        config.assetPaths = {ROUGELINE_ASSET_DIR};
        engine = std::make_unique<eng::Engine>(config);
        engine->director.setFrameSize({640.f, 1136.f});
        app.applicationDidFinishLaunching();
    }
    ~Game_Run() { engine->director.reset(); }
    void advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            engine->director.mainLoop(1.f / 60.f);
    }
    std::unique_ptr<eng::Engine> engine;
    AppDelegate app;
};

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
        Game_Run run(file);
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
        Game_Run again(file);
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

}  // namespace
