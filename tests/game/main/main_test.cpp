// The `rougeline` program run as a player would run it: a traced headless run, the store dump
// afterwards, and the exit status of bad command lines and scripts.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The program started in the background (stdout and stderr into one pipe), so a test can signal it.
class Background {
public:
    explicit Background(const std::string& args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            const std::string command = "exec '" + kProgram + "' " + args + " </dev/null";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~Background() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    // Reads output until it holds `text` or the program closes it; false if it never comes. The
    // 120 s guard only keeps a program that hangs from hanging the test.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 1200 && output.find(text) == std::string::npos; ++i)
            if (!readSome(100)) break;
        return output.find(text) != std::string::npos;
    }
    // Reads the rest and reaps the program: its exit status, or -1 when a signal ended it (or it
    // had not ended within the guard, when it is killed).
    int finish() {
        for (int i = 0; i < 1200; ++i) {
            if (!readSome(100)) break;
        }
        // The pipe closes a moment before the process is gone.
        int raw = 0;
        pid_t done = 0;
        for (int i = 0; i < 1200 && (done = ::waitpid(pid_, &raw, WNOHANG)) == 0; ++i) ::usleep(100 * 1000);
        if (done == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &raw, 0);
            reaped_ = true;
            return -1;
        }
        reaped_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    pid_t pid() const { return pid_; }
    std::string output;

private:
    // False once the pipe is closed.
    bool readSome(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return true;
        char buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        output.append(buf, static_cast<size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
};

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

// SIGINT and SIGTERM end every run between two frames with the signal's conventional status
// (128 + its number), having done what the run does at its end: the statistics of --stats
// included. Runs drawn offscreen used to ignore both.
TEST_F(Program, EveryRunEndsOnSigintAndSigterm) {
    struct Case {
        const char* name;
        std::string args;
        int signal;
        bool stats;
    };
    const std::string data = " --headless --seconds 100000 --trace --data " + quoted(folder.path() / "data");
    const Case cases[] = {
        {"plain", data, SIGTERM, false},
        {"plain", data, SIGINT, false},
        {"statistics", data + " --stats", SIGTERM, true},
        {"statistics", data + " --stats", SIGINT, true},
        {"screenshot", data + " --screenshot-at 90000:" + quoted(folder.path() / "s.png"), SIGTERM, false},
        {"photo", data + " --photo-at 90000:" + quoted(folder.path() / "p.png"), SIGINT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.signal == SIGINT ? " SIGINT" : " SIGTERM"));
        Background run(c.args);
        ASSERT_GT(run.pid(), 0);
        // The first scene is up: the run is in its frame loop.
        ASSERT_TRUE(run.waitFor("scene Loading_Screen at")) << run.output;
        ::kill(run.pid(), c.signal);
        EXPECT_EQ(run.finish(), 128 + c.signal) << run.output;
        EXPECT_NE(run.output.find(c.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("median: ") != std::string::npos, c.stats) << run.output;
    }
}

// A photo that cannot be had fails the run with its message (status 1), as a screenshot does: no
// styled model on screen, a file that cannot be written, a time the run never reaches. A
// screenshot or photo timed after --seconds is refused before the run starts.
TEST_F(Program, PhotosThatCannotBeHadFailTheRun) {
    const auto toPlay = std::filesystem::path(__FILE__).parent_path() / "play_to_versus.script";
    const auto exitScript = folder.path() / "exit.txt";
    std::ofstream(exitScript) << "at 13 key back\nat 14.5 tap 167 276.5\n";
    const std::string data = " --headless --data " + quoted(folder.path() / "data");
    struct Case {
        const char* name;
        std::string args;
        std::string mentions;
    };
    const Case cases[] = {
        {"no styled model", "--seconds 3 --photo-at 2:" + quoted(folder.path() / "a.png"),
         "no photo " + (folder.path() / "a.png").string() + " at 2.00: no styled model on screen"},
        {"a full device", "--seconds 34 --script " + quoted(toPlay) + " --photo-at 33:/dev/full",
         "No space left on device"},
        {"the game ended first",
         "--script " + quoted(exitScript) + " --photo-at 30:" + quoted(folder.path() / "b.png"),
         "at 30.00: the run ended at 1"},
        {"a folder", "--seconds 3 --photo-at 1:" + quoted(folder.path()), "it is a folder"},
        {"photo after the end", "--seconds 3 --photo-at 4:" + quoted(folder.path() / "c.png"),
         "at 4 s is after the end of the run (--seconds 3)"},
        {"screenshot after the end", "--seconds 3 --screenshot-at 3.5:" + quoted(folder.path() / "d.png"),
         "at 3.5 s is after the end of the run (--seconds 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = runProgram(c.args + data);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
    // At the end itself both are taken.
    const auto r = runProgram("--seconds 3 --screenshot-at 3:" + quoted(folder.path() / "e.png") + data);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "e.png"));
}

// The trace lines of `kind` ("sound ", "store ", "java X") stamped within [from, to] seconds.
std::vector<std::string> linesBetween(const std::string& output, const std::string& kind, double from,
                                      double to) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t stamp = line.rfind(" at ");
        if (line.rfind(kind, 0) != 0 || stamp == std::string::npos) continue;
        const double t = std::atof(line.c_str() + stamp + 4);
        if (t >= from && t <= to) found.push_back(line);
    }
    return found;
}

// The rewarded video covers the game as a real one does: the coin popup's Close and the phase
// button tapped under it do nothing. One that pays unlocks the item it was asked for; one that
// never answers closes on a tap once its text says so, and the game, seeing it gone unpaid, can
// ask again.
TEST_F(Program, TheRewardedAdTakesEveryTouchWhileItShows) {
    // To the play scene, then a locked item (its coin popup), WATCH AD at 34; under the ad: Close
    // at 35.5, the phase button at 36, WATCH AD at 36.5; a tap at 37.5 (the never-answering ad
    // may close from 37.03), then WATCH AD again at 38.5.
    const auto script = folder.path() / "ad.txt";
    std::ofstream(script) << "at 12 tap 320 100\nat 24 tap 320 80\nat 33 tap 350 42\nat 34 tap 452 24\n"
                             "at 35.5 tap 596 89\nat 36 tap 578 226\nat 36.5 tap 452 24\n"
                             "at 37.5 tap 320 600\nat 38.5 tap 452 24\n";
    struct Case {
        const char* mode;
        double coveredUntil;     // the ad's last moment on screen, about
        std::string afterwards;  // what shows the game saw the ad end
    };
    const Case cases[] = {
        {"pay", 37.0, "store Dress_unlock_2_2_3 = 1 at 37.0"},
        {"never", 37.4, "java RewardVideoAD at 38.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto data = folder.path() / c.mode;
        ASSERT_EQ(runProgram("store set First_Time_Hint true --data " + quoted(data)).status, 0);
        const auto run =
            runProgram(std::string("--headless --seconds 40 --offline --seed 3 --rewarded ") + c.mode +
                       " --trace=java,sound,store --data " + quoted(data) + " --script " + quoted(script));
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_EQ(linesBetween(run.output, "java RewardVideoAD", 33.9, 34.1).size(), 1u) << run.output;
        // Nothing the game does while it is covered: no sound, no saved key, no second ad.
        for (const char* kind : {"sound ", "store ", "java RewardVideoAD"})
            EXPECT_EQ(linesBetween(run.output, kind, 34.1, c.coveredUntil), std::vector<std::string>{})
                << kind;
        EXPECT_NE(run.output.find(c.afterwards), std::string::npos) << run.output;
    }
}

}  // namespace
