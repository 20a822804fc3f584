// The autoplay bot through the real game on the headless harness: from the loading screen through
// the guided first game and on, game after game, by queued input alone; its line per game agrees
// with the saved progress, and the same seed plays the same games.
#include "drivers/AutoplayBot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SavedProgress.h"
#include "bridge/host/HostJava.h"
#include "engine/java/HostJavaGate.h"
#include "harness/Harness.h"
#include "play/Makeup_Dressup_View.h"

namespace {

struct BotRun {
    std::vector<std::string> lines;
    std::vector<std::string> scenes;
};

// Plays for `seconds` of game time with the bot seeded `seed`, or until `games` games are done.
BotRun play(eng::test::Harness& h, uint32_t seed, double seconds, int games,
            const std::function<void()>& everyFrame = {}) {
    BotRun run;
    AppDelegate app;
    EXPECT_TRUE(h.launch(app));
    AutoplayBot bot(seed);
    bot.setDeadline(seconds);
    bot.onGame = [&](const std::string& line) { run.lines.push_back(line); };
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && bot.games() < games; ++i) {
        h.frames(1);
        eng::hostJavaGate().advanceTo(h.time());
        bot.afterFrame(h.time());
        if (everyFrame) everyFrame();
    }
    run.scenes = h.sceneHistory();
    return run;
}

}  // namespace

TEST(AutoplayBot, PlaysTheGuidedGameAndTheNextOnes) {
    eng::test::Harness h;
    installHostJava(HostJavaOptions{});
    const BotRun run = play(h, 11, 400.0, 3);
    ASSERT_EQ(run.lines.size(), 3u) << (run.scenes.empty() ? "" : run.scenes.back());
    // The saved counter decides: the first two competitions are wins, the third a loss.
    EXPECT_EQ(run.lines[0].rfind("game 1 win trophies 12 coins ", 0), 0u) << run.lines[0];
    EXPECT_EQ(run.lines[1].rfind("game 2 win trophies 24 coins ", 0), 0u) << run.lines[1];
    EXPECT_EQ(run.lines[2].rfind("game 3 loss trophies 24 coins ", 0), 0u) << run.lines[2];
    EXPECT_TRUE(h.store().getBool(key::First_Time_Hint));
    const std::string last = AutoplayBot::gameLine(3, false, h.store().getInt(key::TROPHY_STORE),
                                                   h.store().getInt(key::COIN_STORE), 0.0);
    EXPECT_EQ(run.lines[2].substr(0, run.lines[2].find(" at ")), last.substr(0, last.find(" at ")));
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameGames) {
    std::vector<std::string> first, second;
    for (auto* lines : {&first, &second}) {
        eng::test::Harness h;
        installHostJava(HostJavaOptions{});
        *lines = play(h, 23, 200.0, 2).lines;
    }
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
}
