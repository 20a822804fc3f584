// A play run's settings, worked out once from the command line: what reaches the engine, the
// loop and the simulated Java side, and the named files that stop a run before it starts.
#include "main/Play.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Takes command lines through parseOptions and then playSettingsFrom, and checks what comes out.
// Each test gets its own temporary folder, which holds its scripts, its assets and the data folder
// that parse adds to every command line. One test follows a full set of options into the engine,
// loop, frame and Java settings; the other expects playSettingsFrom to return false with an exact
// message.
class PlaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("rougeline_play_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Creates the test folder and its assets in one call. The data folder is left out on
        // purpose, because a test checks that playSettingsFrom creates it.
        fs::create_directories(dir / "assets");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is handed back.
        std::ofstream(p) << text;
        return p.string();
    }
    Options parse(std::vector<std::string> args) {
        // Keeps saved progress inside the test's folder, whichever options the test passes.
        args.insert(args.end(), {"--data", (dir / "data").string()});
        const ParseResult r = parseOptions(args);
        // ASSERT_EQ would not compile here, since it can only be used in functions that return
        // void.
        EXPECT_EQ(r.error, "");
        return r.options;
    }

    fs::path dir;
};

}  // namespace

TEST_F(PlaySettingsTest, TheCommandLineReachesTheEngineTheLoopAndTheJavaSide) {
    const std::string script = write("s.txt", "at 1 tap 10 20\nat 2 key back\n");
    const Options o = parse({"--headless",
                             "--seconds",
                             "5",
                             "--size",
                             "1080x2400",
                             "--seed",
                             "9",
                             "--trace",
                             "--stats",
                             "--screenshot-at",
                             "1.5:a.png",
                             "--screenshot-scenes",
                             "shots",
                             "--assets",
                             (dir / "assets").string(),
                             "--offline",
                             "--banner-height",
                             "64",
                             "--rewarded",
                             "fail",
                             "--script",
                             script});
    PlaySettings s;
    std::string error;
    ASSERT_TRUE(playSettingsFrom(o, s, error)) << error;

    EXPECT_EQ(s.engine.seed, 9u);
    ASSERT_FALSE(s.engine.assetPaths.empty());
    // The folder named on the command line has to come first in the list; further entries may
    // follow it.
    EXPECT_EQ(s.engine.assetPaths.front(), (dir / "assets").string());
    EXPECT_EQ(s.engine.storePath, storeFile((dir / "data").string()));
    // SetUp did not make this folder, so it exists only if playSettingsFrom created it.
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    EXPECT_EQ(s.engine.renderer, nullptr);  // the target's to give

    EXPECT_DOUBLE_EQ(s.loop.seconds, 5.0);
    EXPECT_TRUE(s.loop.stats);
    ASSERT_EQ(s.loop.screenshots.size(), 1u);
    EXPECT_EQ(s.loop.screenshots[0], (std::pair<double, std::string>{1.5, "a.png"}));
    EXPECT_EQ(s.sceneShotDir, "shots");
    EXPECT_EQ(s.frame.width, 1080.f);
    EXPECT_EQ(s.frame.height, 2400.f);
    EXPECT_TRUE(s.trace);

    EXPECT_TRUE(s.java.offline);
    EXPECT_EQ(s.java.bannerHeight, 64);
    EXPECT_EQ(s.java.rewarded, HostJavaOptions::Rewarded::Fail);

    // The script's gestures, played as timed events by the headless platform: the tap's two and
    // the key's two, in time order.
    const auto events = expandScript(s.script);
    // front() and back() below need a list that is not empty, so a wrong count ends the test.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_DOUBLE_EQ(events.front().at, 1.0);
    // The key line comes second in the script, at 2 s, so its release is the last event.
    EXPECT_EQ(events.back().event.kind, eng::InputEvent::Kind::KeyReleased);
}

TEST_F(PlaySettingsTest, NamedFilesThatCannotBeUsedStopTheRunWithTheirName) {
    // The tap has an X but no Y. It stands on the first line of the file, hence the ":1:" in the
    // expected message.
    const std::string bad = write("bad.txt", "at 1 tap 10\n");
    // A path that exists but is a folder must fail just like a missing script, despite its .txt
    // name.
    fs::create_directories(dir / "folder.txt");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // Compared whole, not by a part. It is a std::string because the text contains this run's
        // temporary path.
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing script",
         {"--script", (dir / "none.txt").string()},
         "cannot read script '" + (dir / "none.txt").string() + "'"},
        {"script is a folder",
         {"--script", (dir / "folder.txt").string()},
         "cannot read script '" + (dir / "folder.txt").string() + "'"},
        {"malformed script", {"--script", bad}, bad + ":1: expected 'at T tap X Y' with two numbers"},
        {"missing asset folder",
         {"--assets", (dir / "none").string()},
         "asset folder '" + (dir / "none").string() + "' is not a readable folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaySettings s;
        std::string error;
        EXPECT_FALSE(playSettingsFrom(parse(c.args), s, error));
        EXPECT_EQ(error, c.error);
    }
}
