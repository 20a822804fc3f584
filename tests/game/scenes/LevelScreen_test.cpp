// The level selection: first-run look, trophy thresholds and the unlock popup, the Play button's
// animation and its tap, music and ad placements.
#include "scenes/LevelScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "effects/Hand_Indication.h"
#include "harness/game/MenuTest.h"
#include "overlay/Setting_Panel.h"
#include "scenes/Categories_Selection.h"

namespace {

using eng::test::Harness;

// Marks levels 1..n unlocked in the store.
void unlockLevels(eng::KeyValueStore& store, int n) {
    // With n = 0 nothing is written, so the store looks as it does on a new install. Any value
    // other than 0 reads as unlocked.
    for (int level = 1; level <= n; ++level) store.setInt(levelUnlockKey(level), 1);
}

// Seeds the store for the level selection and returns its live layer. The threshold and music
// suites derive from it.
class LevelScreenTest : public MenuTest {
protected:
    // Shows the level selection after the guided game, with `trophies` and `unlocked` levels.
    LevelScreen* show(int trophies, int unlocked, bool guided = false) {
        start(LevelScreen::createScene, [&](eng::KeyValueStore& store) {
            store.setInt(key::TROPHY_STORE, trophies);
            // A marker value: a later 0 shows that the screen reset the progress, and 66 that it
            // left it alone.
            store.setFloat(key::Trophy_Progress, 66.f);
            // The stored flag is the opposite of `guided`: it stays false until the guided game is
            // over.
            store.setBool(key::First_Time_Hint, !guided);
            unlockLevels(store, unlocked);
        });
        return layerOf<LevelScreen>();
    }
};

TEST_F(LevelScreenTest, FreshInstallShowsLockedLevelsNoCountsTheDimmerAndTheTappingHand) {
    launch();
    // This run takes the real launch path with nothing seeded, so the level selection comes up
    // after the opening scenes; 15 s is only an upper limit.
    ASSERT_TRUE(runUntilScene("LevelScreen", 15.0));
    h.advance(1.5);
    auto* screen = layerOf<LevelScreen>();
    ASSERT_NE(screen, nullptr);

    for (auto* button : screen->levelButton) {
        // Enabled and bright are separate states, and a locked level must lack both. Play under an
        // open popup, by contrast, is disabled yet stays bright.
        EXPECT_FALSE(button->isEnabled()) << "level " << button->getTag();
        EXPECT_FALSE(button->isBright()) << "level " << button->getTag();
    }
    EXPECT_EQ(screen->trophyLabel->getString(), "0");
    EXPECT_EQ(screen->coinLabel->getString(), "0");
    EXPECT_FALSE(screen->unlockPopup->isVisible());
    EXPECT_TRUE(Harness::isShown(screen->blackScreen));

    ASSERT_NE(LS_HAND, nullptr);
    EXPECT_EQ(LS_HAND->hand->getOpacity(), 255);
    EXPECT_EQ(LS_HAND->hand->getPosition(), screen->playButton->getPosition());
    EXPECT_FLOAT_EQ(LS_HAND->hand->getRotation(), -45.f);

    ASSERT_NE(LS_STN, nullptr);
    EXPECT_FALSE(LS_STN->settingButton->isVisible());
    EXPECT_FALSE(LS_STN->backButton->isVisible());
    EXPECT_EQ(Selected_Level, -1);
}

TEST_F(LevelScreenTest, AfterTheGuidedGameNeitherDimmerNorHandShow) {
    auto* screen = show(0, 0);
    h.advance(1.5);
    EXPECT_FALSE(screen->blackScreen->isVisible());
    // The hand exists after the guided game too and is hidden by its opacity, so LS_HAND can be
    // read here as well.
    EXPECT_EQ(LS_HAND->hand->getOpacity(), 0);
    EXPECT_TRUE(LS_STN->settingButton->isVisible());
}

TEST_F(LevelScreenTest, PathHoldsEightButtonsOverThePictureAndTheLineProgress) {
    start(LevelScreen::createScene, [](eng::KeyValueStore& store) {
        store.setFloat(key::Line_Progress_PER, 40.f);
        store.setInt(key::COIN_STORE, 4500);
        store.setInt(key::TROPHY_STORE, 12);
    });
    auto* screen = layerOf<LevelScreen>();
    auto* path = screen->levelPath;
    // The content is 2300 high in a strip of 1036, which leaves 1264 to scroll.
    EXPECT_EQ(path->getInnerContainerSize(), eng::Size(640, 2300));
    EXPECT_EQ(path->getContentSize(), eng::Size(640, 1036));
    EXPECT_FALSE(path->isClippingEnabled());
    EXPECT_FALSE(path->isBounceEnabled());
    // Jumped to the bottom: the inner container's bottom edge sits on the strip's.
    EXPECT_FLOAT_EQ(path->getInnerContainerPosition().y, 0.f);
    EXPECT_FLOAT_EQ(screen->lineProgress->getPercentage(), 40.f);
    // A midpoint at y 0 with a change rate of (0, 1) makes the bar grow upwards from its bottom
    // edge, at full width.
    EXPECT_EQ(screen->lineProgress->getMidpoint(), eng::Vec2(1, 0));
    EXPECT_EQ(screen->lineProgress->getBarChangeRate(), eng::Vec2(0, 1));
    EXPECT_EQ(screen->coinLabel->getString(), "4500");
    EXPECT_EQ(screen->trophyLabel->getString(), "12");

    // Thresholds are multiples of 36: level n needs 36 x n trophies, up to 288 for level 8.
    const std::vector<std::string> thresholds = {"36", "72", "108", "144", "180", "216", "252", "288"};
    for (int n = 1; n <= LevelScreen::kLevels; ++n) {
        auto* button = screen->levelButton[n - 1];
        EXPECT_EQ(button->getTag(), n);
        // The buttons have to be children of the inner container, or they would stay in place
        // while the path scrolls.
        EXPECT_EQ(button->getParent(), path->getInnerContainer());
        EXPECT_EQ(screen->levelText[n - 1], thresholds[n - 1]);
        EXPECT_EQ(button->getNormalFile(), "LS_Unlock.png");
    }
    EXPECT_EQ(screen->playButton->getTag(), LevelScreen::kPlayTag);
    EXPECT_EQ(screen->playButton->getLocalZOrder(), 1);
}

// One visit to the level selection: the trophies and unlocked levels it starts with, and the
// level, target and popup it must derive from them.
struct ThresholdCase {
    int trophies;
    int unlockedBefore;  // levels 1..n already unlocked
    // Trophies divided by 36, rounded down, but at least 1: both 0 and 48 give 1, and 252 gives 7.
    // It also chooses the picture in the popup.
    int levelNo;
    // The next threshold above the trophies held: 35 gives 36, while 36 gives 72. From 288 on
    // there is no further level and the value falls back to 36.
    int trophyCnt;
    int opens;  // the level the popup unlocks, 0 for none
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << c.trophies << " trophies, " << c.unlockedBefore << " levels unlocked";
}

class ThresholdTest : public LevelScreenTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ThresholdTest, DerivesTheTargetAndUnlocksOnlyOnAnExactThreshold) {
    const auto c = GetParam();
    auto* screen = show(c.trophies, c.unlockedBefore);
    EXPECT_EQ(Collected_Trophy, c.trophies);
    EXPECT_EQ(Level_NO, c.levelNo);
    EXPECT_EQ(Trophy_CNT, c.trophyCnt);
    EXPECT_EQ(screen->unlockItem->getTextureFile(), stringFormat("LS_Unlock_Item_%d.png", c.levelNo));

    // The popup is due one second after creation, so it is checked at 0.9 s and again at 1.1 s.
    h.advance(0.9);
    EXPECT_FALSE(screen->unlockPopup->isVisible());
    h.advance(0.2);

    // Without an unlock nothing may change, so the progress keeps its seeded 66. An unlock opens
    // the popup, plays the sound once, saves the level and sets the progress to 0.
    if (c.opens == 0) {
        EXPECT_FALSE(screen->unlockPopup->isVisible());
        EXPECT_FALSE(PopupOpen);
        EXPECT_EQ(effectCount("win_won.mp3"), 0u);
        EXPECT_FLOAT_EQ(h.store().getFloat(key::Trophy_Progress), 66.f);
    } else {
        EXPECT_TRUE(screen->unlockPopup->isVisible());
        EXPECT_TRUE(PopupOpen);
        EXPECT_EQ(effectCount("win_won.mp3"), 1u);
        EXPECT_EQ(h.store().getInt(levelUnlockKey(c.opens)), 1);
        EXPECT_TRUE(screen->levelButton[c.opens - 1]->isEnabled());
        EXPECT_TRUE(screen->levelButton[c.opens - 1]->isBright());
        EXPECT_FLOAT_EQ(h.store().getFloat(key::Trophy_Progress), 0.f);
    }
    for (int n = 1; n <= LevelScreen::kLevels; ++n) {
        // Going over all eight levels also catches an unlock of the wrong one: beyond those
        // unlocked before, just the popup's level may be open, on screen and in the store alike.
        const bool unlocked = n <= c.unlockedBefore || n == c.opens;
        EXPECT_EQ(screen->levelButton[n - 1]->isEnabled(), unlocked) << "level " << n;
        EXPECT_EQ(h.store().getInt(levelUnlockKey(n)) != 0, unlocked) << "level " << n;
    }
    // The key text keeps the format text in place, with the number appended.
    EXPECT_FALSE(h.store().contains("Level_NO_Unlock_1"));
}

// 35 and 36 stand on either side of a threshold. 72 is an exact threshold too, but its level 2 is
// already unlocked, so no popup opens.
INSTANTIATE_TEST_SUITE_P(Trophies, ThresholdTest,
                         ::testing::Values(ThresholdCase{0, 0, 1, 36, 0}, ThresholdCase{35, 0, 1, 36, 0},
                                           ThresholdCase{36, 0, 1, 72, 1}, ThresholdCase{48, 1, 1, 72, 0},
                                           ThresholdCase{72, 2, 2, 108, 0}, ThresholdCase{252, 6, 7, 288, 7},
                                           ThresholdCase{288, 7, 8, 36, 8}, ThresholdCase{300, 8, 8, 36, 0},
                                           // Skipped past a threshold: only equality unlocks.
                                           ThresholdCase{48, 0, 1, 72, 0}));

TEST_F(LevelScreenTest, UnlockHappensOnceTheNextVisitOpensNothing) {
    show(36, 0);
    h.advance(1.1);
    ASSERT_TRUE(PopupOpen);

    // Runs a second visit on the same store, without seeding again: the trophies still equal 36,
    // and the saved unlock is what keeps the popup shut. The sound count of 1 at the end spans
    // both visits.
    h.runScene(LevelScreen::createScene());
    auto* again = layerOf<LevelScreen>();
    h.advance(1.5);
    EXPECT_FALSE(again->unlockPopup->isVisible());
    EXPECT_TRUE(again->levelButton[0]->isEnabled());
    EXPECT_EQ(effectCount("win_won.mp3"), 1u);
}

TEST_F(LevelScreenTest, OpenPopupFreezesPathAndPlayUntilOkClosesIt) {
    auto* screen = show(36, 0);
    h.advance(1.1);
    ASSERT_TRUE(PopupOpen);
    EXPECT_FALSE(screen->levelPath->isEnabled());
    EXPECT_FALSE(screen->playButton->isEnabled());
    EXPECT_TRUE(screen->playButton->isBright());

    // Play is frozen: a tap on it does nothing.
    h.tap(Harness::worldCentre(screen->playButton));
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 0u);
    EXPECT_TRUE(h.director().isInputEnabled());

    h.advance(0.7);  // let the popup's pulse finish
    h.tap(Harness::worldCentre(screen->okButton));
    // The flag drops as soon as OK is tapped, whereas the popup's disappearance and the release of
    // the path and Play are checked 0.3 s later.
    EXPECT_FALSE(PopupOpen);
    h.advance(0.3);
    EXPECT_FALSE(screen->unlockPopup->isVisible());
    EXPECT_TRUE(screen->levelPath->isEnabled());
    EXPECT_TRUE(screen->playButton->isEnabled());
}

TEST_F(LevelScreenTest, PlayLeavesForTheModeSelectionWithInputOffUntilTheTransitionEnds) {
    // Shown as guided so that the hand belongs on the screen; its opacity of 0 after the tap then
    // tells something.
    auto* screen = show(0, 0, true);
    h.advance(1.2);
    const auto play = Harness::worldCentre(screen->playButton);
    screen->playParticle->setDuration(-1.f);  // lasting, so that its restart shows
    EXPECT_FALSE(screen->playParticle->isActive());
    h.tap(play);
    // Input goes off for the whole director, not just for this button, which is why the second tap
    // below leaves the sound counts at 1.
    EXPECT_FALSE(h.director().isInputEnabled());
    EXPECT_EQ(effectCount("Button_Scale.mp3"), 1u);
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 1u);
    EXPECT_TRUE(screen->playParticle->isActive());
    EXPECT_FALSE(Icon_Show_true);
    EXPECT_EQ(LS_HAND->hand->getOpacity(), 0);

    // A second tap finds input off.
    h.tap(play);
    EXPECT_EQ(effectCount("Button_Scale.mp3"), 1u);
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 1u);

    // The new scene already counts as running while the transition is under way, so the scene name
    // alone does not mean that input is back.
    EXPECT_TRUE(runUntilScene("Categories_Selection", 1.2));
    EXPECT_FALSE(h.director().isInputEnabled());  // the zoom-flip is still running
    h.advance(0.6);
    EXPECT_TRUE(h.director().isInputEnabled());
    EXPECT_EQ(h.sceneHistory().back(), "Categories_Selection");
}

TEST_F(LevelScreenTest, PlayActsOnReleaseOnly) {
    auto* screen = show(0, 0);
    h.advance(1.2);
    // Pressing and releasing are sent separately, with half a second of holding in between that
    // must not start anything.
    h.press(Harness::worldCentre(screen->playButton));
    h.advance(0.5);
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 0u);
    EXPECT_TRUE(h.director().isInputEnabled());
    h.release(Harness::worldCentre(screen->playButton));
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 1u);
}

TEST_F(LevelScreenTest, PlayButtonAnimatesInBurstsOfTwentyTwoFramesEverySevenSeconds) {
    auto* screen = show(0, 0);
    std::vector<std::string> shown;
    std::vector<double> when;
    std::string last = screen->playButton->getNormalFile();
    EXPECT_EQ(last, "LS_Button_Frame_1.png");
    const double start = h.time();
    // Sampled frame by frame so that no picture change is missed. The window is a little longer
    // than the seven-second period and so takes in the first three changes of the second burst.
    while (h.time() - start < 7.45) {
        h.frames(1);
        const auto& now = screen->playButton->getNormalFile();
        if (now != last) {
            // Both states must change together, or a pressed button would show an outdated frame.
            EXPECT_EQ(screen->playButton->getPressedFile(), now);
            shown.push_back(now);
            when.push_back(h.time() - start);
            last = now;
        }
    }
    std::vector<std::string> expected;
    for (int f = 2; f <= 22; ++f) expected.push_back(stringFormat("LS_Button_Frame_%d.png", f));
    expected.push_back("LS_Button_Frame_1.png");  // the 23rd call of a burst
    for (int f = 2; f <= 4; ++f) expected.push_back(stringFormat("LS_Button_Frame_%d.png", f));
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(when.size(), expected.size());
    EXPECT_NEAR(when[1] - when[0], 0.1, 0.02);
    // A burst makes 22 changes, at indices 0 to 21: frames 2 to 22 and then frame 1 again. Index
    // 22 is therefore the first change of the next burst, seven seconds after index 0.
    EXPECT_NEAR(when[22] - when[0], 7.0, 0.02);
}

// The parameter is the player's music switch.
class MenuMusicTest : public LevelScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuMusicTest, MusicRestartsLoopingAtTheMenuVolume) {
    const bool on = GetParam();
    start(LevelScreen::createScene, [on](eng::KeyValueStore& store) { store.setBool(key::MusicOn, on); });
    EXPECT_EQ(h.currentMusic(), "MainBgSound.mp3");
    // Switching music off sets the volume to 0; the track is still started, as the play call
    // expected below shows for both values.
    EXPECT_FLOAT_EQ(h.engine().audio.getBackgroundMusicVolume(), on ? 0.17f : 0.f);
    using Kind = eng::RecordingAudioPlayer::Call::Kind;
    std::vector<Kind> kinds;
    for (const auto& call : h.audioCalls()) {
        if (call.kind == Kind::StopMusic || call.kind == Kind::MusicVolume) kinds.push_back(call.kind);
        if (call.kind == Kind::PlayMusic) {
            EXPECT_EQ(call.file, "MainBgSound.mp3");
            EXPECT_TRUE(call.loop);
            kinds.push_back(call.kind);
        }
    }
    // The overlay may set the volume again when music is on; the screen's own order comes first.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(std::vector<Kind>(kinds.begin(), kinds.begin() + 3),
              (std::vector<Kind>{Kind::StopMusic, Kind::PlayMusic, Kind::MusicVolume}));
}

INSTANTIATE_TEST_SUITE_P(Switch, MenuMusicTest, ::testing::Bool());

TEST_F(LevelScreenTest, AdPlacementsAtCreationAndHalfASecondLater) {
    show(0, 0);
    std::vector<std::string> methods;
    for (const auto& call : eng::hostJavaGate().calls()) methods.push_back(call.method);
    // The box goes (the top banner comes back while online), then the screen is named.
    const auto named = std::find(methods.begin(), methods.end(), "Screen_View_Name");
    ASSERT_NE(named, methods.end());
    // Must hold before stepping back three entries from `named`, or the range would begin before
    // the list.
    ASSERT_GE(named - methods.begin(), 3);
    EXPECT_EQ(std::vector<std::string>(named - 3, named + 1),
              (std::vector<std::string>{"rectangleBannerHide", "isConnectedToInternet", "bannerAdTop",
                                        "Screen_View_Name"}));
    EXPECT_EQ(javaCount("Screen_View_Name"), 1u);
    EXPECT_EQ(hostJava().state().screenName, "LevelScreen");

    // 0.4 s and 0.6 s lie on either side of the alert ad's half second. The last two seconds show
    // that it is asked for once and does not repeat.
    h.advance(0.4);
    EXPECT_EQ(javaCount("ShowAlertAD"), 0u);
    EXPECT_FALSE(Icon_Show_true);
    h.advance(0.2);
    EXPECT_EQ(javaCount("ShowAlertAD"), 1u);
    EXPECT_TRUE(Icon_Show_true);
    h.advance(2.0);
    EXPECT_EQ(javaCount("ShowAlertAD"), 1u);
}

}  // namespace
