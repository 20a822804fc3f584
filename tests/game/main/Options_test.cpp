// The program's command line: valid forms, the data folder, and clear errors for bad ones.
#include "main/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Hands argument lists to parseOptions and checks the result it returns: an options struct
// together with an error string that is empty when the line was accepted. The lists start at the
// first real argument, without the program name. Good lines are checked field by field, and bad
// ones by a piece of the message they must produce. The last tests carry options further, into
// dataFolder and engineConfigFromOptions, where the data folder and the engine's seed are settled.
TEST(ProgramOptions, ReadsEveryPlayOption) {
    const auto r = parseOptions({"--headless", "--seconds",   "12.5",       "--size",
                                 "1080x2400",  "--data",      "/tmp/d",     "--seed",
                                 "4294967295", "--trace",     "--script",   "s.txt",
                                 "--assets",   "a",           "--offline",  "--banner-height",
                                 "90",         "--rewarded",  "fail",       "--rewarded-delay",
                                 "0.5",        "--autoplay",  "--photo-at", "60:a.png",
                                 "--photo-at", "75.5:b/c.png"});
    // A failed parse would make every field check below misleading, so the test stops here.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.command, Options::Command::Play);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.size, eng::Size(1080.f, 2400.f));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // Reading an empty optional is undefined behaviour, so its presence is asserted before the
    // value is read.
    ASSERT_TRUE(o.seed.has_value());
    // The largest 32-bit unsigned value, 2^32 - 1, must survive unchanged; 4294967296, one more,
    // is refused in MistakesAreNamed.
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.assetDirs, std::vector<std::string>{"a"});
    EXPECT_TRUE(o.java.offline);
    EXPECT_EQ(o.java.bannerHeight, 90);
    EXPECT_EQ(o.java.rewarded, HostJavaOptions::Rewarded::Fail);
    EXPECT_FLOAT_EQ(o.java.rewardedDelay, 0.5f);
    EXPECT_TRUE(o.autoplay);
    // A repeated --photo-at adds to the list in the order given. The colon parts the time from the
    // path, so "75.5:b/c.png" becomes 75.5 and "b/c.png".
    const std::vector<std::pair<double, std::string>> photos{{60.0, "a.png"}, {75.5, "b/c.png"}};
    EXPECT_EQ(o.photos, photos);
}

TEST(ProgramOptions, DefaultsRunUntilTheGameEndsOnTheDesignFrame) {
    const auto r = parseOptions({"--headless"});
    ASSERT_EQ(r.error, "");
    // A negative length stands for no time limit. It can only come from the default, since
    // "--seconds -1" is refused.
    EXPECT_LT(r.options.seconds, 0.0);
    EXPECT_EQ(r.options.size, eng::Size(640.f, 1136.f));
    // The optional keeps "no seed given" apart from a seed of 0.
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
    // The value after the key may begin with a dash: "-5" is taken as the value, not as an option.
    auto set = parseOptions({"store", "set", "COIN_STORE", "-5", "--data", "D"});
    ASSERT_EQ(set.error, "");
    EXPECT_EQ(set.options.command, Options::Command::StoreSet);
    EXPECT_EQ(set.options.storeKey, "COIN_STORE");
    EXPECT_EQ(set.options.storeValue, "-5");
    EXPECT_EQ(set.options.dataDir, "D");
}

TEST(ProgramOptions, TraceTakesAnOptionalListOfLines) {
    struct Case {
        std::vector<std::string> args;
        // Filled in the order scene, log, store, sound, java.
        TraceSet what;
    };
    // A bare --trace turns on scene and log. A list replaces that pair instead of adding to it, so
    // "--trace=store" leaves both off, and the order of names in the list does not matter.
    const Case cases[] = {
        {{"--trace"}, {true, true, false, false, false}},
        {{"--trace=scene,store,sound,java"}, {true, false, true, true, true}},
        {{"--trace=store"}, {false, false, true, false, false}},
        {{"--trace=java,log"}, {false, true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const auto r = parseOptions(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.options.trace);
        const TraceSet& w = r.options.traceWhat;
        EXPECT_EQ(w.scene, c.what.scene);
        EXPECT_EQ(w.log, c.what.log);
        EXPECT_EQ(w.store, c.what.store);
        EXPECT_EQ(w.sound, c.what.sound);
        EXPECT_EQ(w.java, c.what.java);
    }
    EXPECT_FALSE(parseOptions({"--headless"}).options.trace);
}

TEST(ProgramOptions, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Numbers must be valid from end to end ("12s" fails) and in range: "nan", a zero width and a
    // fractional width are all refused. A --trace list may hold no unknown or empty item, which is
    // why "store," fails. In "store set COIN_STORE --data D" the option is not swallowed as the
    // missing value. Options are also checked against the command, so play options fail after
    // "store", and --yes fails without it.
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
        {{"--photo-at", "60"}, "bad value '60' for --photo-at"},
        {{"--photo-at", "x:look.png"}, "bad value 'x:look.png' for --photo-at"},
        {{"--photo-at", "5:"}, "bad value '5:' for --photo-at"},
        {{"store", "dump", "--autoplay"}, "option --autoplay does not apply to 'store'"},
        {{"--yes"}, "unknown option '--yes'"},
        {{"store"}, "'store' needs a command"},
        {{"store", "wipe"}, "unknown store command 'wipe'"},
        {{"store", "dump", "--headless"}, "option --headless does not apply to 'store'"},
        {{"store", "set", "COIN_STORE"}, "'store set' needs a key and a value"},
        {{"store", "set", "COIN_STORE", "--data", "D"}, "'store set' needs a key and a value"},
        {{"store", "set", "", "1"}, "'store set' needs a key that is not empty"},
        {{"store", "set", "COIN_STORE", "5", "--trace"}, "option --trace does not apply to 'store'"},
        {{"--trace=scene,noise"}, "bad value 'scene,noise' for --trace"},
        {{"--trace="}, "bad value '' for --trace"},
        {{"--trace=store,"}, "bad value 'store,' for --trace"},
        {{"--headless", "--monkey", "1"}, "--monkey needs --seconds S"},
        {{"--monkey", "x", "--seconds", "5"}, "bad value 'x' for --monkey"},
        {{"--monkey", "1", "--seconds", "5", "--autoplay"}, "--monkey plays its own input"},
        {{"--monkey", "1", "--seconds", "5", "--script", "s.txt"}, "--monkey plays its own input"},
    };
    for (const auto& c : cases) {
        const auto r = parseOptions(c.args);
        // Searching for a part leaves the message free to say more. A line wrongly accepted fails
        // here too, because its empty error contains none of the texts.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0] " << (c.args.empty() ? "" : c.args[0]) << ": got '" << r.error << "'";
    }
}

TEST(ProgramOptions, DataFolderFollowsXdgThenHome) {
    Options o;
    std::string error;
    o.dataDir = "/given";
    EXPECT_EQ(dataFolder(o, error), "/given");
    // A given folder wins over the environment, so it has to be cleared before the variables are
    // tried.
    o.dataDir.clear();
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    // The program's own subfolder is added to XDG_DATA_HOME, whereas a folder given by option is
    // used as it stands.
    EXPECT_EQ(dataFolder(o, error), "/xdg/rougeline");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/player", 1);
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the folder
    // under HOME is used.
    EXPECT_EQ(dataFolder(o, error), "/home/player/.local/share/rougeline");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(storeFile("/d"), "/d/progress.sqlite");
}

}  // namespace

// The storm replays from its seed: it seeds the game too, unless --seed says otherwise.
TEST(ProgramOptions, TheStormSeedsTheGame) {
    // No --seed here, so the storm's 77 is the only seed on the line.
    const auto storm = parseOptions({"--headless", "--monkey", "77", "--seconds", "30"});
    ASSERT_EQ(storm.error, "");
    ASSERT_TRUE(storm.options.monkey.has_value());
    EXPECT_EQ(*storm.options.monkey, 77u);
    eng::EngineConfig config;
    std::string error;
    Options o = storm.options;
    // Points the run at a temporary folder, so that the player's own data folder is not involved.
    o.dataDir = ::testing::TempDir() + "rougeline-storm-options";
    ASSERT_TRUE(engineConfigFromOptions(o, config, error)) << error;
    EXPECT_EQ(config.seed, 77u);
    // Setting the field directly has the effect of --seed 5. The explicit seed now wins over the
    // storm's 77, and the second call overwrites the seed left in config by the first.
    o.seed = 5;
    ASSERT_TRUE(engineConfigFromOptions(o, config, error)) << error;
    EXPECT_EQ(config.seed, 5u);
    std::filesystem::remove_all(o.dataDir);
}
