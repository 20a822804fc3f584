// The input storm: a storm over the real game keeps every check, and each check breaks on the
// fault it is there to catch, naming it with the frame and the seed.
#include "drivers/Monkey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "harness/game/MenuTest.h"

namespace {

class MonkeyTest : public MenuTest {
protected:
    // Runs the storm over the game for `seconds`; from `faultAt` s on, `fault` runs after every
    // frame with the number of frames since (0, 1, ...). Returns when the storm stopped.
    double storm(Monkey& monkey, double seconds, double faultAt = -1.0,
                 const std::function<void(int)>& fault = {}) {
        launch();
        int step = 0;
        while (h.time() < seconds) {
            h.frames(1);
            if (fault && h.time() >= faultAt) fault(step++);
            if (!monkey.afterFrame(h.time(), h.frameCount())) break;
        }
        if (!monkey.broken()) monkey.finish(h.time(), h.frameCount());
        return h.time();
    }
};

TEST_F(MonkeyTest, AStormOverTheGameKeepsEveryCheck) {
    Monkey monkey(3, 90.0);
    EXPECT_NEAR(storm(monkey, 90.0), 90.0, 0.05);
    EXPECT_FALSE(monkey.broken()) << monkey.brokenReport();
    EXPECT_GT(monkey.taps(), 50);
    EXPECT_GE(monkey.scenesVisited().size(), 3u) << monkey.summary();
    EXPECT_EQ(monkey.scenesVisited().count("Loading_Screen"), 1u);
    EXPECT_NE(monkey.summary().find("monkey: seed 3, 90.0"), std::string::npos) << monkey.summary();
}

TEST_F(MonkeyTest, EachCheckBreaksOnItsFault) {
    struct Case {
        const char* name;
        std::function<void(eng::test::Harness&, int)> fault;  // every frame from 12 s, with the frame count
        const char* says;
        double within;  // s of game time after the fault
    };
    const Case cases[] = {
        {"a NaN position",
         [](eng::test::Harness& h, int) {
             h.runningScene()->getChildren().front()->setPositionX(std::numeric_limits<float>::quiet_NaN());
         },
         "not finite", 0.1},
        {"PopupOpen with no popup", [](eng::test::Harness&, int) { PopupOpen = true; },
         "PopupOpen has been set", 1.2},
        {"input switched off for good",
         [](eng::test::Harness& h, int) { h.director().setInputEnabled(false); }, "input has been off", 6.2},
        {"coins taken away",
         [](eng::test::Harness& h, int step) {
             if (step < 2) h.store().setInt(key::COIN_STORE, step == 0 ? 40 : 35);
         },
         "saved coins fell from 40 to 35", 0.1},
        {"trophies taken away",
         [](eng::test::Harness& h, int step) {
             if (step < 2) h.store().setInt(key::TROPHY_STORE, step == 0 ? 24 : 12);
         },
         "saved trophies fell", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.restartEngine();
        launched_ = false;
        Monkey monkey(11, 60.0);
        const double stopped = storm(monkey, 30.0, 12.0, [&](int step) { c.fault(h, step); });
        ASSERT_TRUE(monkey.broken()) << monkey.summary();
        const std::string report = monkey.brokenReport();
        EXPECT_NE(report.find(c.says), std::string::npos) << report;
        EXPECT_NE(report.find("seed 11"), std::string::npos) << report;
        EXPECT_NE(report.find("at frame"), std::string::npos) << report;
        EXPECT_NE(report.find("the last events"), std::string::npos) << report;
        EXPECT_LE(stopped, 12.0 + c.within) << report;
        PopupOpen = false;
    }
}

}  // namespace
