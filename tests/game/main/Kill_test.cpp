// The `rougeline` program killed with SIGKILL while it plays: at the trace line of a purchase's
// coin write, and at every step of play that saves something. `--trace=store` prints a write
// once it is on disk, so whatever the trace has shown must be on disk after the kill, and what
// one step of play saves (a purchase's coins and item, a result's trophies and progress, a
// level unlock) is there whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(ROUGELINE_BINARY_DIR) + "/game/main/rougeline";

using State = std::map<std::string, std::string>;  // key -> value as `store dump` shows it

// One `store KEY = VALUE at T` line of the trace.
struct StoreLine {
    std::string key, value, time;
};

std::optional<StoreLine> parseStoreLine(const std::string& line) {
    if (line.rfind("store ", 0) != 0) return std::nullopt;
    const size_t eq = line.find(" = ");
    const size_t at = line.rfind(" at ");
    if (eq == std::string::npos || at == std::string::npos || at < eq) return std::nullopt;
    return StoreLine{line.substr(6, eq - 6), line.substr(eq + 3, at - eq - 3), line.substr(at + 4)};
}

// Runs the program with `args`; `stopAt` sees each stdout line as it arrives, and the process is
// killed with SIGKILL at the first line it accepts. Returns the lines read. Both processes share
// one CPU and the program runs at the lowest priority, so the kill lands right after the line
// was written, before the program gets on with its next step.
std::vector<std::string> runUntil(const std::vector<std::string>& args,
                                  const std::function<bool(const std::string&)>& stopAt, bool* killed) {
    *killed = false;
    cpu_set_t before;
    CPU_ZERO(&before);
    sched_getaffinity(0, sizeof before, &before);
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &before)) ++cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);

    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setpriority(PRIO_PROCESS, 0, 19);
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(kProgram.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::vector<std::string> lines;
    std::string partial;
    char buf[512];
    ssize_t n = 0;
    while (!*killed && (n = ::read(fds[0], buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n && !*killed; ++i) {
            if (buf[i] != '\n') {
                partial.push_back(buf[i]);
                continue;
            }
            lines.push_back(partial);
            partial.clear();
            if (stopAt(lines.back())) {
                ::kill(child, SIGKILL);
                *killed = true;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    sched_setaffinity(0, sizeof before, &before);
    return lines;
}

std::string runToText(const std::string& args) {
    std::string out;
    FILE* pipe = ::popen(("'" + kProgram + "' " + args + " 2>&1 </dev/null").c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
    return out;
}

// What the store file holds, through `store dump`.
State dumpOf(const fs::path& data) {
    State s;
    const std::string text = runToText("store dump --data '" + data.string() + "'");
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        from = end == std::string::npos ? text.size() : end + 1;
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos) s[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return s;
}

// The trace's store lines in steps: the lines of one commit share their time (one frame, or the
// start-up before the first frame).
std::vector<std::vector<StoreLine>> stepsOf(const std::vector<std::string>& lines) {
    std::vector<std::vector<StoreLine>> steps;
    for (const std::string& line : lines) {
        const auto s = parseStoreLine(line);
        if (!s) continue;
        if (steps.empty() || steps.back().front().time != s->time) steps.emplace_back();
        steps.back().push_back(*s);
    }
    return steps;
}

void apply(State& state, const std::vector<StoreLine>& step) {
    for (const StoreLine& l : step) {
        if (l.value.empty())
            state.erase(l.key);
        else
            state[l.key] = l.value;
    }
}

// Which step the file stands after, with every step before it whole: -1 for none past `from`
// (the set-up), nullopt when the file is no such state (a step half-saved).
std::optional<int> stepsOnDisk(const State& base, const std::vector<std::vector<StoreLine>>& steps,
                               const State& disk) {
    State state = base;
    if (state == disk) return -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        apply(state, steps[i]);
        if (state == disk) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string describe(const std::vector<StoreLine>& step) {
    std::string out;
    for (const StoreLine& l : step) {
        if (out.size() > 300) return out + " ...";
        out += l.key + " = " + l.value + " at " + l.time + "; ";
    }
    return out;
}

class Killed : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_FAIL() << "build the rougeline target first: " << kProgram;
        char templ[] = "/tmp/rougeline-kill-XXXXXX";
        dir = ::mkdtemp(templ) ? templ : "/tmp/rougeline-kill";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A data folder set up with `store set` lines, copied fresh for each run.
    fs::path setUp(const std::vector<std::string>& sets) {
        const fs::path base = dir / "base";
        for (const std::string& s : sets) runToText("store set " + s + " --data '" + base.string() + "'");
        return base;
    }
    fs::path freshCopy(const fs::path& base, const std::string& name) {
        const fs::path copy = dir / name;
        fs::remove_all(copy);
        fs::copy(base, copy, fs::copy_options::recursive);
        return copy;
    }

    fs::path dir;
};

// A player with coins and the guided game done buys the third item of the first strip: the coin
// write's trace line comes, and the process is killed there. The item is on disk as well.
TEST_F(Killed, AtThePurchasesCoinLineTheItemIsOnDiskToo) {
    const fs::path base = setUp({"COIN_STORE 5000", "First_Time_Hint true"});
    const fs::path script = dir / "buy.txt";
    std::ofstream(script) << "at 12 tap 320 100\nat 24 tap 320 80\nat 33 tap 350 42\nat 34 tap 212 24\n";
    auto args = [&](const fs::path& data) {
        return std::vector<std::string>{
            "--headless",    "--seconds", "36",          "--offline", "--seed",       "3",
            "--trace=store", "--data",    data.string(), "--script",  script.string()};
    };
    bool killed = false;
    const auto whole = runUntil(
        args(freshCopy(base, "whole")), [](const std::string&) { return false; }, &killed);
    const auto steps = stepsOf(whole);
    // The purchase as an uninterrupted run saves it: its coins with the item, in one step.
    const std::vector<StoreLine>* purchase = nullptr;
    for (const auto& step : steps)
        for (const StoreLine& l : step)
            if (l.key == "COIN_STORE" && l.value == "2500") purchase = &step;
    ASSERT_NE(purchase, nullptr) << "no purchase in the run";
    std::string item;
    for (const StoreLine& l : *purchase)
        if (l.key.find("_unlock_") != std::string::npos && l.value == "1") item = l.key;
    ASSERT_FALSE(item.empty()) << "the purchase unlocks no item: " << describe(*purchase);

    const fs::path data = freshCopy(base, "killed");
    runUntil(
        args(data),
        [](const std::string& line) {
            const auto s = parseStoreLine(line);
            return s && s->key == "COIN_STORE" && s->value == "2500";
        },
        &killed);
    ASSERT_TRUE(killed) << "the run never wrote the coins";
    const State disk = dumpOf(data);
    ASSERT_EQ(disk.count("COIN_STORE"), 1u);
    EXPECT_EQ(disk.at("COIN_STORE"), "2500");
    EXPECT_EQ(disk.count(item) ? disk.at(item) : "(missing)", "1") << item << " after the coins were taken";
}

// The bot plays a game (a purchase, an ad that pays, a win with its payment and gift, a level
// unlock on the way in) from a fresh start. Killed at the first trace line of each step that
// saves something, the file holds every step up to that one whole, and nothing half of a later one.
TEST_F(Killed, AtAnyStoreLineEveryStepIsOnDiskWholeOrNotAtAll) {
    const fs::path base = setUp({"COIN_STORE 5000", "First_Time_Hint true", "TROPHY_STORE 36"});
    const State start = dumpOf(base);
    auto args = [&](const fs::path& data) {
        return std::vector<std::string>{
            "--headless", "--seconds",  "120", "--offline",     "--seed", "5",
            "--autoplay", "--rewarded", "pay", "--trace=store", "--data", data.string()};
    };
    bool killed = false;
    const auto whole = runUntil(
        args(freshCopy(base, "whole")), [](const std::string&) { return false; }, &killed);
    const auto steps = stepsOf(whole);
    ASSERT_GE(steps.size(), 10u) << "the game saved too little to test";
    bool purchase = false, payment = false, unlock = false;
    for (const auto& step : steps)
        for (const StoreLine& l : step) {
            purchase = purchase || (l.key == "COIN_STORE" && l.value == "2500");
            payment = payment || (l.key == "COIN_STORE" && std::stoi(l.value) > 2500);
            unlock = unlock || (l.key.rfind("Level_NO_Unlock_", 0) == 0 && l.value == "1");
        }
    EXPECT_TRUE(purchase && payment && unlock)
        << "purchase " << purchase << ", payment " << payment << ", unlock " << unlock;

    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("killed at the step " + describe(steps[i]));
        const fs::path data = freshCopy(base, "killed");
        const std::string first =
            "store " + steps[i].front().key + " = " + steps[i].front().value + " at " + steps[i].front().time;
        runUntil(
            args(data), [&](const std::string& line) { return line == first; }, &killed);
        ASSERT_TRUE(killed) << "the line never came: " << first;
        const auto on = stepsOnDisk(start, steps, dumpOf(data));
        ASSERT_TRUE(on.has_value()) << "the file holds part of a step";
        EXPECT_GE(*on, static_cast<int>(i)) << "a step the trace showed is not on disk";
    }
}

// A store that cannot have its file (here one another process holds open) keeps the game in
// memory: its trace lines say so, since a kill keeps none of them; a store on disk says nothing.
TEST_F(Killed, TraceLinesOfAStoreInMemoryOnlySaySo) {
    for (bool inUse : {true, false}) {
        SCOPED_TRACE(inUse ? "store in use elsewhere" : "store of its own");
        const fs::path data = dir / (inUse ? "busy" : "free");
        eng::KeyValueStore holder;
        if (inUse) {
            ASSERT_TRUE(holder.open((data / "progress.sqlite").string()));
            holder.setInt("COIN_STORE", 10);
            holder.flush();
        }
        bool killed = false;
        const auto lines = runUntil(
            {"--headless", "--seconds", "1", "--offline", "--seed", "1", "--trace=store", "--data",
             data.string()},
            [](const std::string&) { return false; }, &killed);
        int storeLines = 0, marked = 0;
        const std::string mark = " (in memory only)";
        for (const std::string& line : lines) {
            if (line.rfind("store ", 0) != 0) continue;
            ++storeLines;
            marked +=
                line.size() > mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0;
        }
        EXPECT_GT(storeLines, 1000) << "the first run's writes";
        EXPECT_EQ(marked, inUse ? storeLines : 0);
    }
}

}  // namespace
