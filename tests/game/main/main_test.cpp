// The `rougeline` program run as a player would run it: a traced headless run, the store dump
// afterwards, and the exit status of bad command lines and scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kProgram = std::string(ROUGELINE_BINARY_DIR) + "/game/main/rougeline";

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult runProgram(const std::string& args) {
    RunResult r;
    const std::string command = "'" + kProgram + "' " + args + " 2>&1 </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kProgram))
            GTEST_FAIL() << "build the rougeline target first: " << kProgram;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string quoted(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }
    // A fresh folder for the run's saved progress and files.
    struct Folder {
        Folder() {
            char templ[] = "/tmp/rougeline-program-XXXXXX";
            p = ::mkdtemp(templ) ? templ : "/tmp/rougeline-program";
        }
        const std::filesystem::path& path() const { return p; }
        std::filesystem::path p;
    } folder;
    const std::filesystem::path& dir = folder.path();
};

TEST_F(Program, TracedRunShowsTheLoadingScreenThenTheLevelSelectionAndSavesTheFirstRunKeys) {
    const auto data = folder.path() / "data";
    const auto run = runProgram("--headless --seconds 12 --trace --seed 7 --data " + quoted(data));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene Loading_Screen at 0.00\n"), std::string::npos) << run.output;
    const std::string handOver = "scene LevelScreen at ";
    const auto at = run.output.find(handOver);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string time =
        run.output.substr(at + handOver.size(), run.output.find('\n', at) - at - handOver.size());
    EXPECT_EQ(time.size(), 5u) << "seconds with two decimals: " << time;
    EXPECT_NEAR(std::stod(time), 11.0, 0.1);

    const auto dump = runProgram("store dump --data " + quoted(data));
    ASSERT_EQ(dump.status, 0) << dump.output;
    for (const char* line :
         {"First_Time = true\n", "MusicOn = true\n", "COIN_STORE = 0\n", "Level_NO_Unlock_%d8 = 0\n",
          "Avatar_Name_NO = 2\n", "Other_Item_unlock_1_3 = 0\n", "Top_unlock_5_9_10 = 1\n",
          "Unlock_Seeded = true\n"}) {
        EXPECT_NE(dump.output.find(line), std::string::npos) << line;
    }
}

TEST_F(Program, ASetUpStoreAndAScriptedPurchaseShowInTheTraceAndTheDump) {
    const auto data = folder.path() / "data";
    for (const char* set : {"store set COIN_STORE 5000", "store set First_Time_Hint true"}) {
        const auto r = runProgram(std::string(set) + " --data " + quoted(data));
        ASSERT_EQ(r.status, 0) << r.output;
    }
    // The road to the play scene, then the third item of the first strip (locked) and the coin
    // popup's buy button.
    const auto script = folder.path() / "buy.txt";
    std::ofstream(script) << "at 12 tap 320 100\nat 24 tap 320 80\nat 33 tap 350 42\nat 34 tap 212 24\n";
    const auto run =
        runProgram("--headless --seconds 36 --offline --seed 3 --trace=scene,store,sound,java --data " +
                   quoted(data) + " --script " + quoted(script));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene Makeup_Dressup_View at "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("sound Playarea_bg.mp3 at "), std::string::npos);
    EXPECT_NE(run.output.find("sound level_star_01.mp3 at 34."), std::string::npos);
    EXPECT_NE(run.output.find("java isConnectedToInternet at "), std::string::npos);
    EXPECT_NE(run.output.find("store COIN_STORE = 2500 at 35."), std::string::npos) << run.output;
    // Plain --trace lines are left out of a chosen list.
    EXPECT_EQ(run.output.find("\nlog "), std::string::npos);
    const auto dump = runProgram("store dump --data " + quoted(data));
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find("COIN_STORE = 2500\n"), std::string::npos) << dump.output;
}

TEST_F(Program, ScriptedExitFromTheLevelSelectionEndsTheRun) {
    // Back on the level selection opens the exit popup; its YES button (at its place on the
    // 640 x 1136 frame once the popup has grown in) ends the game.
    const auto script = folder.path() / "exit.txt";
    std::ofstream(script) << "at 13 key back\nat 14.5 tap 167 276.5\n";
    const auto run = runProgram("--headless --seconds 60 --trace --seed 3 --data " + quoted(folder.path()) +
                                " --script " + quoted(script));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("log Key with keycode 6 released\n"), std::string::npos) << run.output;
    const auto at = run.output.find("end at ");
    ASSERT_NE(at, std::string::npos) << "the game did not end:\n" << run.output;
    EXPECT_NEAR(std::stod(run.output.substr(at + 7)), 14.5, 0.6);
}

TEST_F(Program, BadCommandLinesAndScriptsFailWithAMessage) {
    const auto script = folder.path() / "bad.txt";
    std::ofstream(script) << "# taps\nat 1 tap 59 980\nat 2 tap 59\n";
    struct Case {
        std::string args;
        int status;
        std::string mentions;
    };
    const Case cases[] = {
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--headless --seconds soon", 2, "bad value 'soon' for --seconds"},
        {"--headless --size 10by20", 2, "bad value '10by20' for --size"},
        {"--headless --seconds 1 --data " + quoted(folder.path()) + " --script " + quoted(script), 1,
         "bad.txt:3:"},
        {"--headless --seconds 1 --data " + quoted(folder.path()) + " --script " +
             quoted(folder.path() / "none.txt"),
         1, "cannot read script"},
        {"--headless --seconds 1 --data " + quoted(folder.path()) + " --assets " +
             quoted(folder.path() / "nowhere"),
         1, "asset folder"},
    };
    for (const auto& c : cases) {
        const auto r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A picture that cannot be written is an error (message, status 1), as for any other file the
// command line names: checked before the run when the path cannot work, and at the write itself
// (a full device).
TEST_F(Program, PicturesThatCannotBeWrittenFailTheRun) {
    std::ofstream(folder.path() / "plain") << "x";
    const std::string data = " --headless --seconds 2 --data " + quoted(folder.path() / "data");
    struct Case {
        std::string args;
        std::string mentions;
    };
    const Case cases[] = {
        {"--screenshot-at 1:" + quoted(folder.path() / "plain" / "x.png"), "is not a folder"},
        {"--screenshot-at 1:/dev/full", "No space left on device"},
        {"--screenshot-scenes " + quoted(folder.path() / "plain"), "it is not a folder"},
        {"--screenshot-at 1:" + quoted(folder.path()), "it is a folder"},
    };
    for (const auto& c : cases) {
        const auto r = runProgram(c.args + data);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
