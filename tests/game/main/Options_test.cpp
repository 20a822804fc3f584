// The program's command line: valid forms, the data folder, and clear errors for bad ones.
#include "main/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramOptions, ReadsEveryPlayOption) {
    const auto r = parseOptions(
        {"--headless", "--seconds",       "12.5",    "--size",     "1080x2400", "--data",           "/tmp/d",
         "--seed",     "4294967295",      "--trace", "--script",   "s.txt",     "--assets",         "a",
         "--offline",  "--banner-height", "90",      "--rewarded", "fail",      "--rewarded-delay", "0.5"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.command, Options::Command::Play);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.size, eng::Size(1080.f, 2400.f));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.assetDirs, std::vector<std::string>{"a"});
    EXPECT_TRUE(o.java.offline);
    EXPECT_EQ(o.java.bannerHeight, 90);
    EXPECT_EQ(o.java.rewarded, eng::HostJavaOptions::Rewarded::Fail);
    EXPECT_FLOAT_EQ(o.java.rewardedDelay, 0.5f);
}

TEST(ProgramOptions, DefaultsRunUntilTheGameEndsOnTheDesignFrame) {
    const auto r = parseOptions({"--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_LT(r.options.seconds, 0.0);
    EXPECT_EQ(r.options.size, eng::Size(640.f, 1136.f));
    EXPECT_FALSE(r.options.seed.has_value());
}

TEST(ProgramOptions, StoreCommands) {
    auto dump = parseOptions({"store", "dump", "--data", "D"});
    ASSERT_EQ(dump.error, "");
    EXPECT_EQ(dump.options.command, Options::Command::StoreDump);
    EXPECT_EQ(dump.options.dataDir, "D");
    auto reset = parseOptions({"store", "reset", "--yes"});
    ASSERT_EQ(reset.error, "");
    EXPECT_EQ(reset.options.command, Options::Command::StoreReset);
    EXPECT_TRUE(reset.options.yes);
}

TEST(ProgramOptions, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--headless", "extra"}, "unexpected argument 'extra'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "bad value '-1' for --seconds"},
        {{"--seconds", "12s"}, "bad value '12s' for --seconds"},
        {{"--seconds", "nan"}, "bad value 'nan' for --seconds"},
        {{"--size", "1080"}, "bad value '1080' for --size"},
        {{"--size", "0x100"}, "bad value '0x100' for --size"},
        {{"--size", "12.5x100"}, "bad value '12.5x100' for --size"},
        {{"--seed", "4294967296"}, "bad value '4294967296' for --seed"},
        {{"--seed", "-3"}, "bad value '-3' for --seed"},
        {{"--rewarded", "maybe"}, "bad value 'maybe' for --rewarded"},
        {{"--banner-height", "tall"}, "bad value 'tall' for --banner-height"},
        {{"--rewarded-delay", "-2"}, "bad value '-2' for --rewarded-delay"},
        {{"--data", ""}, "bad value '' for --data"},
        {{"--yes"}, "unknown option '--yes'"},
        {{"store"}, "'store' needs a command"},
        {{"store", "wipe"}, "unknown store command 'wipe'"},
        {{"store", "dump", "--headless"}, "option --headless does not apply to 'store'"},
    };
    for (const auto& c : cases) {
        const auto r = parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0] " << (c.args.empty() ? "" : c.args[0]) << ": got '" << r.error << "'";
    }
}

TEST(ProgramOptions, DataFolderFollowsXdgThenHome) {
    Options o;
    std::string error;
    o.dataDir = "/given";
    EXPECT_EQ(dataFolder(o, error), "/given");
    o.dataDir.clear();
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(dataFolder(o, error), "/xdg/rougeline");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(dataFolder(o, error), "/home/player/.local/share/rougeline");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(storeFile("/d"), "/d/progress.sqlite");
}

}  // namespace
