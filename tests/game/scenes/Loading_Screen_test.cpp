// The loading screen: its nodes, the ten-second count, the one hand-over to the level selection,
// the entrance, the more-games button and the first-run seeding.
#include "scenes/Loading_Screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "bridge/host/HostJava.h"
#include "harness/Harness.h"

namespace {

using eng::test::Harness;

// Counts the stored keys that hold "_unlock_" anywhere but do not begin with "Level_"; the boolean
// adds 0 or 1 for a key. The match is case-sensitive, so "Other_Item_unlock_4_3" counts while
// "Unlock_Seeded" does not, and the seeded flag can be checked apart from this number.
size_t itemKeys(const eng::KeyValueStore& store) {
    size_t n = 0;
    for (const auto& [k, v] : store.dump()) {
        n += k.find("_unlock_") != std::string::npos && k.rfind("Level_", 0) != 0;
    }
    return n;
}

// A running total of the "moreApps" calls recorded on the Java gate, so a test that taps twice
// expects 1 and then 2, not 1 each time.
size_t moreAppsCalls() {
    return eng::hostJavaGate().callsTo("moreApps").size();
}

// Each test gets its own launched game. The screen pointer is borrowed from the running scene, so
// a test must stop using it once the level selection has taken over or the engine has been
// restarted.
class LoadingScreen : public ::testing::Test {
protected:
    // The options pass through so that a derived fixture can launch the same game on another frame
    // size.
    explicit LoadingScreen(eng::test::HarnessOptions options = {}) : h(options) {}
    void SetUp() override {
        // The host Java side goes in before the launch, because the ad calls made while the screen
        // is being built are read back from its log. A failed assertion in here makes gtest skip
        // the test body, so the tests can use the screen without a null check.
        installHostJava(HostJavaOptions{});
        ASSERT_TRUE(h.launch(app));
        screen = h.find<Loading_Screen>();
        ASSERT_NE(screen, nullptr);
    }
    size_t buttonSounds() const {
        const auto played = h.effectsPlayed();
        return std::count(played.begin(), played.end(), "Button_Scale.mp3");
    }
    Harness h;
    AppDelegate app;
    Loading_Screen* screen = nullptr;
};

TEST_F(LoadingScreen, BuildsItsNodesOnTheRootLayer) {
    auto* root = screen->rootLayer;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen);
    // The nodes have different types, so the list names eng::Node* as its element type; a plain
    // braced list could not deduce one.
    for (eng::Node* n :
         std::initializer_list<eng::Node*>{screen->background, screen->rays, screen->character, screen->title,
                                           screen->progressBack, screen->moreGames}) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getParent(), root);
    }
    // Drawn in creation order: background first, the button last.
    const auto& kids = root->getChildren();
    // Six and not eight: the progress bar hangs under its back plate and the percent label under
    // the bar, so neither is a direct child of the root layer.
    ASSERT_EQ(kids.size(), 6u);
    EXPECT_EQ(kids.front().get(), screen->background);
    EXPECT_EQ(kids.back().get(), screen->moreGames);

    EXPECT_EQ(h.findByPicture("LD_BG.png"), screen->background);
    EXPECT_EQ(screen->background->getPosition(), eng::Vec2(320.f, 568.f));

    EXPECT_EQ(h.findByPicture("LD_Character_Rays.png"), screen->rays);
    EXPECT_EQ(screen->rays->getType(), eng::ProgressBar::Type::Radial);
    EXPECT_EQ(screen->rays->getPosition(), eng::Vec2(318.f, 821.f));
    EXPECT_FLOAT_EQ(screen->rays->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(screen->rays->getRotation(), -180.f);
    EXPECT_EQ(screen->rays->getPercentage(), 0.f);

    EXPECT_EQ(h.findByPicture("LD_Character.png"), screen->character);
    EXPECT_EQ(screen->character->getPosition(), eng::Vec2(320.f, 360.f));
    EXPECT_EQ(screen->character->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    EXPECT_FLOAT_EQ(screen->character->getScaleX(), 0.6f);
    // Only the height starts at zero. With the anchor at the bottom middle the character rises
    // from its feet at y 360, while the title below starts at zero in both directions.
    EXPECT_EQ(screen->character->getScaleY(), 0.f);

    EXPECT_EQ(h.findByPicture("LD_Title.png"), screen->title);
    EXPECT_EQ(screen->title->getPosition(), eng::Vec2(320.f, 350.f));
    EXPECT_EQ(screen->title->getScaleX(), 0.f);
    EXPECT_EQ(screen->title->getScaleY(), 0.f);

    EXPECT_EQ(h.findByPicture("LD_Progress_Back.png"), screen->progressBack);
    EXPECT_EQ(screen->progressBack->getPosition(), eng::Vec2(320.f, 100.f));
    EXPECT_FLOAT_EQ(screen->progressBack->getScaleX(), 0.6f);
    auto* bar = screen->progressBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(h.findByPicture("LD_Progress_Up.png"), bar);
    EXPECT_EQ(bar->getParent(), screen->progressBack);
    EXPECT_EQ(bar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), eng::Vec2(0.f, 1.f));
    EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(1.f, 0.f));
    EXPECT_EQ(bar->getPercentage(), 0.f);
    const eng::Size barSize = bar->getContentSize();
    // The bar is placed in its parent's coordinates, at half of its own size, so its lower left
    // corner meets the parent's origin. The label is then placed in the bar's coordinates, 10
    // right and 20 up from the middle.
    EXPECT_EQ(bar->getPosition(), eng::Vec2(barSize.width / 2.f, barSize.height / 2.f));

    auto* label = screen->percentLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), bar);
    EXPECT_EQ(label->getString(), "0%");
    EXPECT_EQ(label->getFontFile(), "IMPACT.TTF");
    EXPECT_EQ(label->getFontSize(), 70.f);
    EXPECT_EQ(label->getTextColor(), eng::Color4B::white());
    EXPECT_EQ(label->getPosition(), eng::Vec2(barSize.width / 2.f + 10.f, barSize.height / 2.f + 20.f));

    EXPECT_EQ(h.findByPicture("BT_MORE.png"), screen->moreGames);
    EXPECT_EQ(screen->moreGames->getPosition(), eng::Vec2(59.f, 980.f));
    EXPECT_FLOAT_EQ(screen->moreGames->getScaleX(), 0.6f);

    // The screen clears what ads the previous run left: the icon (a zero-size box), then the box.
    const auto calls = eng::hostJavaGate().calls();
    // Looks for a showIconAd call whose last four characters are "0, 0", the zero width and
    // height. The size check must come first: size() is unsigned, and taking 4 from a shorter text
    // would wrap to a huge position.
    const auto icon = std::find_if(calls.begin(), calls.end(), [](const eng::JavaCall& c) {
        return c.method == "showIconAd" && c.args.size() >= 4 &&
               c.args.compare(c.args.size() - 4, 4, "0, 0") == 0;
    });
    const auto box = std::find_if(calls.begin(), calls.end(),
                                  [](const eng::JavaCall& c) { return c.method == "rectangleBannerHide"; });
    // Both searches must have found something before their positions are compared, as the end
    // iterator would also give a number.
    ASSERT_NE(icon, calls.end());
    ASSERT_NE(box, calls.end());
    EXPECT_LT(icon - calls.begin(), box - calls.begin());
}

TEST_F(LoadingScreen, CountsToOneHundredInTenSecondsAndHandsOverOnceAboutASecondLater) {
    int highest = 0;
    std::string lastLabel;
    double handedOverAt = -1.0;
    // 900 frames are 15 s, about four seconds more than the hand-over needs, so a second request
    // would still show up in the scene history.
    for (int frame = 0; frame < 60 * 15; ++frame) {
        h.frames(1);
        if (h.runningSceneName() == "LevelScreen" && handedOverAt < 0.0) handedOverAt = h.time();
        // After the hand-over the screen may no longer exist, so the loop keeps running frames but
        // reads nothing more from it.
        if (handedOverAt >= 0.0) continue;
        highest = std::max(highest, screen->percentCount);
        lastLabel = screen->percentLabel->getString();
        // The frame index starts at 0, so frame + 1 is the number of frames already run: 300 / 60
        // = 5 s, and at ten points a second the count is 50.
        if (frame + 1 == 300) {  // 5 s
            EXPECT_EQ(screen->percentCount, 50);
            EXPECT_EQ(lastLabel, "50%");
            EXPECT_NEAR(screen->progressBar->getPercentage(), 50.f, 1.f);
        }
        if (frame + 1 == 601) {  // just past 10 s: the label and the bar are full together
            EXPECT_EQ(lastLabel, "100%");
            EXPECT_FLOAT_EQ(screen->progressBar->getPercentage(), 100.f);
        }
    }
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(lastLabel, "100%");
    // The tolerance of 0.05 s is three frames around one second after the full count.
    EXPECT_NEAR(handedOverAt, 11.0, 0.05);
    EXPECT_EQ(std::count(h.sceneHistory().begin(), h.sceneHistory().end(), "LevelScreen"), 1)
        << "the level selection is requested exactly once";
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
}

TEST_F(LoadingScreen, ExtraCountUpdatesNeverPassOneHundred) {
    // 10.5 s lies between the full count at 10 s and the hand-over at 11 s, so the screen is still
    // alive when it is updated by hand below.
    h.advance(10.5);
    ASSERT_EQ(screen->percentCount, 100);
    for (int i = 0; i < 5; ++i) screen->Progress_Update();
    EXPECT_EQ(screen->percentCount, 100);
    EXPECT_EQ(screen->percentLabel->getString(), "100%");
    // Runs past the hand-over, to show that the five extra updates did not queue further requests
    // for the level selection.
    h.advance(2.0);
    EXPECT_EQ(std::count(h.sceneHistory().begin(), h.sceneHistory().end(), "LevelScreen"), 1);
}

// The waits add up: the checks fall at 1.2, 2.2, 3.2, 5.0, 9.4 and 9.6 s, so changing one wait
// moves every check after it.
TEST_F(LoadingScreen, EntranceGrowsTitleAndCharacterAndSweepsTheRays) {
    h.advance(1.2);
    EXPECT_GT(screen->title->getScaleX(), 0.f) << "the title starts at 1 s";
    EXPECT_EQ(screen->character->getScaleY(), 0.f) << "the character waits half a second";
    h.advance(1.0);
    EXPECT_NEAR(screen->title->getScaleX(), 0.6f, 1e-4f);
    EXPECT_NEAR(screen->character->getScaleX(), 0.6f, 1e-4f);
    EXPECT_NEAR(screen->character->getScaleY(), 0.6f, 1e-4f);
    // Rays: from 2 s, three sweeps of 2.5 s, each set back to 0 at its end.
    h.advance(1.0);  // 3.2 s: 60 % into the first sweep's fill
    // Each sweep fills for 2 s and fades for 0.5 s. At 3.2 s the first is 1.2 s in, 1.2 / 2 = 60
    // %; the second starts at 4.5 s, so at 5.0 s it stands at 0.5 / 2 = 25 %; the third runs from
    // 7.0 to 9.5 s.
    EXPECT_NEAR(screen->rays->getPercentage(), 60.f, 2.f);
    h.advance(1.8);  // 5.0 s: second sweep, 25 % into its fill
    EXPECT_NEAR(screen->rays->getPercentage(), 25.f, 2.f);
    h.advance(4.4);  // 9.4 s: the third sweep fading out
    EXPECT_TRUE(screen->rays->isRunningAction());
    h.advance(0.2);  // 9.6 s: all three sweeps over
    EXPECT_FALSE(screen->rays->isRunningAction());
    EXPECT_EQ(screen->rays->getPercentage(), 0.f);
}

TEST_F(LoadingScreen, TwoQuickTapsOnMoreGamesOpenItOnce) {
    const eng::Vec2 button = Harness::worldCentre(screen->moreGames);
    h.tap(button);
    h.advance(0.5);
    h.tap(button);  // within the 1.3 s the button stays busy
    // The second tap made no sound, so it was dropped and not merely kept from opening the page
    // again.
    EXPECT_EQ(buttonSounds(), 1u);
    h.advance(1.0);
    EXPECT_EQ(moreAppsCalls(), 1u);
    EXPECT_FALSE(screen->moreGames->isRunningAction());
    EXPECT_FLOAT_EQ(screen->moreGames->getScaleX(), 1.0f) << "it keeps scale 1, not its first scale";
    h.tap(button);
    h.advance(0.4);
    EXPECT_EQ(buttonSounds(), 2u);
    EXPECT_EQ(moreAppsCalls(), 2u);
}

TEST_F(LoadingScreen, TapsAreIgnoredWhileAPopupIsOpenOrOffTheButton) {
    // The flag is lowered again before the second tap, so that tap can be ignored only because of
    // its place, far from the button at (59, 980).
    PopupOpen = true;
    h.tap(Harness::worldCentre(screen->moreGames));
    PopupOpen = false;
    h.tap({600.f, 100.f});
    // A tap that got through would have called moreApps by now; the test above sees the call
    // within 0.4 s.
    h.advance(0.5);
    EXPECT_EQ(buttonSounds(), 0u);
    EXPECT_EQ(moreAppsCalls(), 0u);
    EXPECT_FALSE(screen->moreGames->isRunningAction());
}

TEST_F(LoadingScreen, FirstRunSeedsAtHalfASecondAndALaterRunSeedsNothing) {
    h.advance(0.4);
    EXPECT_EQ(itemKeys(h.store()), 0u);
    EXPECT_FALSE(h.store().contains("Unlock_Seeded"));
    EXPECT_FALSE(h.store().contains("Avatar_Name_NO"));
    h.advance(0.2);
    // 99 + 3 * 495 = 1584 keys, all written between 0.4 s and 0.6 s.
    EXPECT_EQ(itemKeys(h.store()), 99u + 3u * 495u);
    EXPECT_TRUE(h.store().getBool("Unlock_Seeded"));
    EXPECT_EQ(h.store().getInt("Avatar_Name_NO"), 2);
    EXPECT_EQ(h.store().pendingWrites(), 0u);

    // The player moves on; the next start keeps all of it.
    h.store().setInt("Avatar_Name_NO", 13);
    h.store().setInt("Other_Item_unlock_4_3", 1);
    h.store().flush();
    h.restartEngine();
    ASSERT_TRUE(h.launch(app));
    h.advance(1.0);
    EXPECT_EQ(h.store().getInt("Avatar_Name_NO"), 13);
    EXPECT_EQ(h.store().getInt("Other_Item_unlock_4_3"), 1);
}

// On a wide screen the root layer is squeezed sideways: the button must answer where it is drawn.
class LoadingScreenWide : public LoadingScreen {
protected:
    // Static because it runs while the base class is still waiting for its argument, before this
    // object has been built.
    static eng::test::HarnessOptions wide() {
        eng::test::HarnessOptions o;
        o.frame = {768.f, 1024.f};
        return o;
    }
    LoadingScreenWide() : LoadingScreen(wide()) {}
};

TEST_F(LoadingScreenWide, MoreGamesAnswersWhereItIsDrawn) {
    // Guards the premise: without a squeeze the button would be drawn at its layer position and
    // the test would prove nothing.
    ASSERT_LT(Max_ScaleX, 1.f);
    const eng::Vec2 drawn = Harness::worldCentre(screen->moreGames);
    // A squeeze of 0.751 about the middle at x 320 takes 59 to about 124, well past the 79 asked
    // for here.
    EXPECT_GT(drawn.x, 59.f + 20.f) << "the squeeze moves the button towards the centre";
    h.tap(drawn);
    h.advance(0.5);
    EXPECT_EQ(buttonSounds(), 1u);
    EXPECT_EQ(moreAppsCalls(), 1u);
}

}  // namespace
