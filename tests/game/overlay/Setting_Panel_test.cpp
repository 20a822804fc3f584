// The scene overlay: layout and state at creation, the back key and its debounce, the exit popup's
// items on the level selection and elsewhere, the settings popup's switches and guards; and the
// overlay in the real game, where YES on the level selection ends the game and elsewhere goes back
// to the level selection.
#include "overlay/Setting_Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/Pelorin.h"
#include "bridge/host/AdOverlay.h"
#include "bridge/host/HostJava.h"
#include "harness/Harness.h"
#include "harness/game/MenuTest.h"
#include "harness/game/OverlayWorld.h"
#include "scenes/Avtar_VS_Screen.h"
#include "scenes/Categories_Selection.h"
#include "scenes/LevelScreen.h"

using overlay_test::OverlayWorld;
using Kind = eng::RecordingAudioPlayer::Call::Kind;

namespace {

// Fixture for the overlay driven by hand in a small headless world. Tests either call start() to
// get a panel inside a running scene, or call Setting_Panel::create() themselves when the state
// right after creation is all that matters.
class OverlayTest : public ::testing::Test {
protected:
    // The pictures are written before a test can build a panel, since the panel names them when it
    // is created. Both switches are saved as on and flushed, so a test starts from a known store
    // with no write left pending from here.
    void SetUp() override {
        world.writeOverlayPictures();
        eng::store().setBool(key::SoundOn, true);
        eng::store().setBool(key::MusicOn, true);
        eng::store().flush();
    }
    // Runs the overlay scene and then empties the recorded audio, log and Java calls, so a test
    // counts what its own taps and keys cause and not what creation did. Tests that loop call it
    // again for a new panel, after which `panel` points at the new one.
    Setting_Panel* start(int selectedLevel) {
        panel = world.runOverlayScene(selectedLevel);
        world.clearAudio();
        world.clearLog();
        world.clearJava();
        return panel;
    }
    // Opens the exit popup with the back key and lets it settle.
    void openExitWithKey() {
        // The 0.6 s covers the popup's growth, so its items are at their final places when a test
        // taps them. The release counts towards the 2 s key wait: a test that needs a second back
        // key must let that time pass first. A failed ASSERT leaves this helper but not the
        // calling test.
        world.releaseKey(eng::KeyCode::Back);
        world.advance(0.6);
        ASSERT_EQ(panel->exitOpen, 1);
        ASSERT_FALSE(panel->exitDim->isRunningAction());
    }
    // The overlay's touch listener is off while the popup grows. Without the 0.7 s wait, a tap
    // that follows on a switch or on Close would be lost.
    void openSettingsWithButton() {
        world.tap(OverlayWorld::worldCentre(panel->settingButton));
        world.advance(0.7);
        ASSERT_EQ(panel->settingOpen, 1);
        ASSERT_TRUE(PopupOpen);
    }
    // Gives an empty name when no scene runs, so a comparison fails with a readable message
    // instead of dereferencing null.
    std::string runningSceneName() const {
        eng::Scene* s = eng::director().getRunningScene();
        return s ? s->getName() : std::string();
    }
    // Matches the part of the log line that comes before the key's number, so it counts handled
    // releases of any key. A key dropped by the 2 s wait adds no line, which is how the tests tell
    // dropped from handled.
    size_t keyLogLines() const { return world.logCount("Key with keycode"); }
    // Looks for the first call of this kind with exactly this value, then for the effect anywhere
    // after it. The order is the point: it shows the click was played at the new volume. The exact
    // float comparison works because the same literal is expected to reach the player unchanged.
    // Clear the audio log first, or an older call may match.
    bool effectPlayedAfter(Kind kind, float value, const std::string& effect) const {
        const auto calls = world.audioCalls();
        auto it = std::find_if(calls.begin(), calls.end(),
                               [&](const auto& c) { return c.kind == kind && c.value == value; });
        if (it == calls.end()) return false;
        return std::any_of(it, calls.end(),
                           [&](const auto& c) { return c.kind == Kind::PlayEffect && c.file == effect; });
    }

    OverlayWorld world;
    // Null until start() runs. The panel belongs to the running scene, so the pointer must not be
    // used once the game has moved on to another scene.
    Setting_Panel* panel = nullptr;
};

// The left button stands at 50 less the spare width, cut to an integer. 50 - 12.7 = 37.3 gives 37,
// and 50 - 60.5 = -10.5 gives -10, where rounding down would give -11. The negative case is what
// tells the two apart.
TEST_F(OverlayTest, CornerButtonsFollowTheSpareWidthTruncatedTowardZero) {
    struct Case {
        float gapWidth;
        int originX;
    };
    const Case cases[] = {{0.f, 50}, {12.7f, 37}, {60.5f, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Max_Gap_WIDTH " << c.gapWidth);
        // Set before create(), because the panel works out its button places from these globals
        // while it is being built.
        Max_Gap_WIDTH = c.gapWidth;
        Max_Gap_HEIGHT = 0.f;
        auto made = Setting_Panel::create();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->buttonOrigin[0], c.originX);
        EXPECT_EQ(made->buttonOrigin[1], 1080);
        EXPECT_EQ(made->settingButton->getPosition(), eng::Vec2(static_cast<float>(c.originX), 1080.f));
        // The back button keeps a fixed 75 units to the right of the settings button: 112 for an
        // origin of 37, and 65 for an origin of -10.
        EXPECT_EQ(made->backButton->getPosition(), eng::Vec2(static_cast<float>(c.originX + 75), 1080.f));
        EXPECT_FLOAT_EQ(made->settingButton->getScaleX(), 0.6f);
        EXPECT_FLOAT_EQ(made->backButton->getScaleX(), 0.6f);
    }
}

TEST_F(OverlayTest, CreationBuildsClosedPopupsAndResetsTheModalFlag) {
    // Raised on purpose, so that the check after start() proves creation clears the flag and does
    // not just find it already false.
    PopupOpen = true;
    start(1);
    EXPECT_FALSE(PopupOpen);
    EXPECT_EQ(panel->getChildren().front().get(), panel->holderLayer);
    EXPECT_EQ(panel->iconPlaceholder->getParent(), panel);
    EXPECT_FALSE(panel->iconPlaceholder->isVisible());
    EXPECT_EQ(panel->iconPlaceholder->getPosition(), eng::Vec2(80, 920));
    EXPECT_TRUE(panel->iconPlaceholder->isRunningAction()) << "the placeholder pulses endlessly";
    EXPECT_EQ(panel->settingDim->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->settingDim->getScaleX(), 2.f);
    EXPECT_EQ(panel->exitDim->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->exitDim->getScaleY(), 1.5f);
    // A closed popup stays in the tree at scale 0 and is not marked hidden, so the scale is what
    // these tests read to see whether it is up.
    EXPECT_FLOAT_EQ(panel->settingPopup->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->exitPopup->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->exitPopup->getScaleY(), 0.f);
    EXPECT_EQ(panel->soundSwitch->getParent(), panel->settingPopup);
    EXPECT_EQ(panel->yesItem->getPosition(), eng::Vec2(150, 120));
    EXPECT_EQ(panel->noItem->getPosition(), eng::Vec2(390, 120));
    EXPECT_EQ(panel->moreItem->getPosition(), eng::Vec2(540, 120));
    EXPECT_EQ(panel->settingOpen, 0);
    EXPECT_EQ(panel->exitOpen, 0);
}

// The value -1 marks the level selection. The case with 0 is there because leaving through YES
// resets Selected_Level to 0, and that value must not hide the button.
TEST_F(OverlayTest, BackButtonIsHiddenOnlyOnTheLevelSelection) {
    struct Case {
        int selectedLevel;
        bool backShown;
    };
    for (const Case c : {Case{-1, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << "Selected_Level " << c.selectedLevel);
        // Must come before create(): the back button's visibility is decided from this global
        // during creation.
        Selected_Level = c.selectedLevel;
        auto made = Setting_Panel::create();
        EXPECT_EQ(made->backButton->isVisible(), c.backShown);
        EXPECT_TRUE(made->settingButton->isVisible());
        EXPECT_TRUE(made->musicSwitch->isVisible());
        EXPECT_TRUE(made->soundSwitch->isVisible());
    }
}

// Goes through the four combinations of the two keys, so a switch that read the other one's key
// would show the wrong picture in the mixed cases.
TEST_F(OverlayTest, SwitchPicturesAndMusicVolumeFollowTheSavedKeys) {
    struct Case {
        bool sound, music;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        eng::store().setBool(key::SoundOn, c.sound);
        eng::store().setBool(key::MusicOn, c.music);
        eng::store().flush();
        // Needed in each round. With the calls of the first two cases still recorded, the third
        // (music off) would find their 0.17 volume and fail.
        world.clearAudio();
        auto made = Setting_Panel::create();
        EXPECT_EQ(made->soundSwitch->getTextureFile(), c.sound ? "BT_ON.png" : "BT_OFF.png");
        EXPECT_EQ(made->musicSwitch->getTextureFile(), c.music ? "BT_ON.png" : "BT_OFF.png");
        const auto calls = world.audioCalls();
        const bool volumeSet = std::any_of(calls.begin(), calls.end(), [](const auto& k) {
            return k.kind == Kind::MusicVolume && k.value == 0.17f;
        });
        EXPECT_EQ(volumeSet, c.music);
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [](const auto& k) { return k.kind == Kind::StopAllEffects; }));
    }
}

// YES acts in two steps: the modal flag drops at the tap and the director ends half a second
// later. The checks at 0.4 s and 0.6 s after the tap bracket that delay.
TEST_F(OverlayTest, BackKeyOnTheLevelSelectionOpensTheExitPopupAndYesEndsTheGame) {
    start(-1);
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(panel->exitOpen, 1);
    EXPECT_TRUE(PopupOpen);
    // Comparing the whole list also shows that the key opens the popup without the click sound
    // that the corner button makes.
    EXPECT_EQ(world.effects(), std::vector<std::string>{"PanelIn.mp3"});
    EXPECT_EQ(world.logCount("Key with keycode 6 released"), 1u);
    world.advance(0.6);
    EXPECT_NEAR(panel->exitPopup->getScaleX(), 0.85f, 1e-5f);

    world.tap(OverlayWorld::worldCentre(panel->yesItem));
    EXPECT_FALSE(PopupOpen) << "YES drops the modal flag at once";
    EXPECT_FALSE(eng::director().isEnded());
    world.advance(0.4);
    EXPECT_FALSE(eng::director().isEnded()) << "the game ends 0.5 s after YES";
    world.advance(0.2);
    EXPECT_TRUE(eng::director().isEnded());
}

TEST_F(OverlayTest, YesElsewhereGoesBackToTheLevelSelectionHalfASecondLater) {
    // The callbacks are empty because only the listener's address is compared, before and after
    // the scene is left.
    struct Listener : PelorinRewardListener {
        void onRewardAdLoaded() override {}
        void onRewardAdFailedToLoad() override {}
        void onUserEarnedReward() override {}
    } listener;
    start(1);
    Pelorin::setPelorinRewardListener(&listener);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->yesItem));
    // Still inside the half second after YES, so the old scene must be running and the reward
    // listener registered. The next 0.2 s carries the run past the change of scene.
    world.advance(0.4);
    EXPECT_EQ(runningSceneName(), "OverlayTest");
    EXPECT_EQ(Pelorin::rewardListener(), &listener);
    world.advance(0.2);
    EXPECT_FALSE(eng::director().isEnded());
    EXPECT_EQ(runningSceneName(), "LevelScreen");
    EXPECT_EQ(Pelorin::rewardListener(), nullptr) << "leaving drops the reward listener";
    // Reset to 0 on the way back; the level selection then sets its own -1.
    EXPECT_TRUE(Selected_Level == 0 || Selected_Level == -1) << Selected_Level;
}

// Releases come at 0 s, 1.0 s and 2.1 s. The third is handled although it follows the dropped
// second one by just 1.1 s, so a dropped key does not start the wait again.
TEST_F(OverlayTest, TwoBackKeysOneSecondApartHandleOnlyTheFirst) {
    start(1);
    world.releaseKey(eng::KeyCode::Back);
    world.advance(1.0);
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(keyLogLines(), 1u);
    EXPECT_EQ(panel->exitOpen, 1) << "the second release must not close the popup";
    world.advance(1.1);  // 2.1 s after the first: the wait is over
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(keyLogLines(), 2u);
    EXPECT_EQ(panel->exitOpen, 0) << "a later release closes it";
    world.advance(0.6);
    EXPECT_FALSE(PopupOpen);
}

// The wait is shared by the keys, not kept per key: Enter, which opens nothing, still makes the
// overlay drop a back key that follows at once. That back key is dropped before it is logged, so
// the count stays at 1.
TEST_F(OverlayTest, OtherKeysAreLoggedAndDebouncedButOpenNothing) {
    start(1);
    world.releaseKey(eng::KeyCode::Enter);
    EXPECT_EQ(world.logCount("Key with keycode 35 released"), 1u);
    EXPECT_EQ(panel->exitOpen, 0);
    world.releaseKey(eng::KeyCode::Back);  // within the 2 s of the first key
    EXPECT_EQ(panel->exitOpen, 0);
    EXPECT_EQ(keyLogLines(), 1u);
}

// Back neither opens the exit popup over the settings popup nor closes the settings popup. The
// empty effect list shows that no opening was even begun.
TEST_F(OverlayTest, BackKeyWhileTheSettingsPopupIsOpenIsIgnored) {
    start(1);
    openSettingsWithButton();
    world.clearAudio();
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(panel->exitOpen, 0);
    EXPECT_FLOAT_EQ(panel->exitPopup->getScaleX(), 0.f);
    EXPECT_TRUE(world.effects().empty());
    EXPECT_EQ(panel->settingOpen, 1);
}

// The settings popup's close drops PopupOpen 0.65 s after Close. A back key inside that time
// used to open the exit popup, which the close then left without PopupOpen: its items dead and
// the scene beneath taking taps through the dim. The key does nothing until the close is over;
// after it the exit popup opens and stays modal.
TEST_F(OverlayTest, BackKeyWhileTheSettingsPopupClosesDoesNothing) {
    // The close takes 0.65 s, so 0.2 and 0.55 fall inside it and 0.8 falls after it.
    struct Case {
        const char* what;
        double keyAfterClose;
        bool opensExit;
    } cases[] = {
        {"0.2 s after Close", 0.2, false},
        {"just before the dim's fade and wait end", 0.55, false},
        {"once the close is over", 0.8, true},
    };
    for (const auto& c : cases) {
        start(1);
        openSettingsWithButton();
        world.tap(OverlayWorld::worldCentre(panel->closeButton));
        ASSERT_EQ(panel->settingOpen, 0) << c.what;
        world.advance(c.keyAfterClose);
        // Drops what was logged while opening and closing, so the count below belongs to this one
        // key.
        world.clearLog();
        world.releaseKey(eng::KeyCode::Back);
        EXPECT_EQ(keyLogLines(), 1u) << c.what << ": the key is still heard and logged";
        // The twelve steps cover about 1.5 s, which passes the end of the close in every case.
        // Sampling along the way catches an exit popup that loses its modal flag partway, which a
        // single look at the end could miss.
        for (int step = 0; step < 12; ++step) {
            world.advance(0.125);
            // Whenever the exit popup is up, it is modal.
            if (panel->exitOpen == 1) {
                EXPECT_TRUE(PopupOpen) << c.what << " at step " << step;
            }
        }
        // The final state must agree on three counts: the open counter, the modal flag and the
        // popup's scale. A popup left standing without its flag, or a flag without its popup,
        // fails here.
        EXPECT_EQ(panel->exitOpen, c.opensExit ? 1 : 0) << c.what;
        EXPECT_EQ(PopupOpen, c.opensExit) << c.what;
        EXPECT_NEAR(panel->exitPopup->getScaleX(), c.opensExit ? 0.85f : 0.f, 1e-5f) << c.what;
        EXPECT_EQ(panel->settingOpen, 0) << c.what;
    }
}

// Off is stored as false, but the effects volume goes to 0.001 and not to 0. The switch's own
// click is still sent to the player, after the volume has changed.
TEST_F(OverlayTest, SoundOffGivesANearlySilentVolumeAndTheClickStillPlays) {
    start(1);
    openSettingsWithButton();
    world.clearAudio();
    world.tap(OverlayWorld::worldCentre(panel->soundSwitch));
    EXPECT_FALSE(eng::store().getBool(key::SoundOn));
    // No pending write means the tap itself flushed the store, so the choice does not wait for a
    // later save.
    EXPECT_EQ(eng::store().pendingWrites(), 0u) << "written to disk at once";
    EXPECT_EQ(panel->soundSwitch->getTextureFile(), "BT_OFF.png");
    EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), 0.001f);
    EXPECT_TRUE(effectPlayedAfter(Kind::EffectsVolume, 0.001f, "Button_Scale.mp3"));

    world.clearAudio();
    world.tap(OverlayWorld::worldCentre(panel->soundSwitch));
    EXPECT_TRUE(eng::store().getBool(key::SoundOn));
    EXPECT_EQ(panel->soundSwitch->getTextureFile(), "BT_ON.png");
    EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), 1.f);
    EXPECT_TRUE(effectPlayedAfter(Kind::EffectsVolume, 1.f, "Button_Scale.mp3"));
}

TEST_F(OverlayTest, MusicOnGivesTheMenuVolume) {
    // Saved before start(), because the switch takes its first picture from the key at creation.
    // The first tap then turns music on and the second turns it off again.
    eng::store().setBool(key::MusicOn, false);
    eng::store().flush();
    start(1);
    openSettingsWithButton();
    world.tap(OverlayWorld::worldCentre(panel->musicSwitch));
    EXPECT_TRUE(eng::store().getBool(key::MusicOn));
    EXPECT_EQ(panel->musicSwitch->getTextureFile(), "BT_ON.png");
    EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), 0.17f);
    world.tap(OverlayWorld::worldCentre(panel->musicSwitch));
    EXPECT_FALSE(eng::store().getBool(key::MusicOn));
    EXPECT_EQ(panel->musicSwitch->getTextureFile(), "BT_OFF.png");
    // Unlike the effects volume, which keeps 0.001, the music goes fully to 0.
    EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(eng::store().pendingWrites(), 0u);
}

// Two states are followed here. settingOpen changes at the tap, while PopupOpen and the touch
// listener follow the animations, so the scene stays covered while the popup still moves.
TEST_F(OverlayTest, SettingsPopupOpensAndClosesWithItsGuards) {
    start(1);
    world.tap(OverlayWorld::worldCentre(panel->settingButton));
    EXPECT_EQ(panel->settingOpen, 1) << "opened at once, while the button bounces";
    EXPECT_TRUE(PopupOpen);
    EXPECT_FALSE(panel->touchListener->isEnabled()) << "no touches while the popup grows";
    world.advance(0.7);
    EXPECT_TRUE(panel->touchListener->isEnabled());
    EXPECT_NEAR(panel->settingPopup->getScaleX(), 0.8f, 1e-5f);
    EXPECT_EQ(panel->settingDim->getOpacity(), 200);

    // The corner buttons do nothing while a popup is open.
    world.tap(OverlayWorld::worldCentre(panel->backButton));
    // Longer than the back button's bounce, after which an exit popup would open. Checking right
    // after the tap would prove nothing.
    world.advance(0.5);
    EXPECT_EQ(panel->exitOpen, 0);

    // Cleared here so that the list compared below holds the sounds of Close alone.
    world.clearAudio();
    world.tap(OverlayWorld::worldCentre(panel->closeButton));
    EXPECT_EQ(panel->settingOpen, 0);
    EXPECT_TRUE(PopupOpen) << "modal until the close animation is over";
    EXPECT_EQ(world.effects(),
              (std::vector<std::string>{"Button_Scale.mp3", "Button_Scale.mp3", "PanelOut.mp3"}));
    // PopupOpen falls 0.65 s after Close: it must still be set at 0.5 s and be gone at 0.8 s.
    world.advance(0.5);
    EXPECT_TRUE(PopupOpen);
    world.advance(0.3);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FLOAT_EQ(panel->settingPopup->getScaleX(), 0.f);
    EXPECT_TRUE(panel->touchListener->isEnabled());
}

// The back button differs from the settings button: its popup opens once the bounce has ended, not
// at the tap. Hence exitOpen is still 0 right after the tap and 1 at 0.35 s.
TEST_F(OverlayTest, BackButtonOpensTheExitPopupAfterItsBounce) {
    start(1);
    world.tap(OverlayWorld::worldCentre(panel->backButton));
    EXPECT_EQ(world.effects(), std::vector<std::string>{"Button_Scale.mp3"});
    EXPECT_EQ(panel->exitOpen, 0);
    world.advance(0.35);
    EXPECT_EQ(panel->exitOpen, 1);
    EXPECT_TRUE(PopupOpen);
    world.advance(0.6);
    EXPECT_TRUE(panel->touchListener->isEnabled());

    world.tap(OverlayWorld::worldCentre(panel->noItem));
    EXPECT_EQ(panel->exitOpen, 0);
    world.advance(0.6);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FLOAT_EQ(panel->exitPopup->getScaleX(), 0.f);
    EXPECT_EQ(runningSceneName(), "OverlayTest");

    world.releaseKey(eng::KeyCode::Back);  // NO started the 2 s key wait
    EXPECT_EQ(panel->exitOpen, 0);
}

// Checks three separate reasons for a tap to be ignored: the buttons are hidden, another popup
// holds PopupOpen, or the overlay's own listener is off.
TEST_F(OverlayTest, HiddenOrBusyCornerButtonsIgnoreTaps) {
    start(1);
    panel->Hide_All_Btn();
    EXPECT_FALSE(panel->backButton->isVisible());
    EXPECT_FALSE(panel->musicSwitch->isVisible());
    world.tap(OverlayWorld::worldCentre(panel->settingButton));
    world.tap(OverlayWorld::worldCentre(panel->backButton));
    // Leaves time for a bounce to finish, so a popup opened late by the back button would be
    // noticed.
    world.advance(0.5);
    EXPECT_FALSE(PopupOpen);
    panel->Show_All_Btn();
    EXPECT_TRUE(panel->backButton->isVisible());

    PopupOpen = true;  // a scene's own popup
    world.tap(OverlayWorld::worldCentre(panel->settingButton));
    EXPECT_EQ(panel->settingOpen, 0);
    PopupOpen = false;

    panel->Touch_Disable();
    EXPECT_TRUE(eng::director().isInputEnabled()) << "only the overlay's own listener is switched off";
    world.tap(OverlayWorld::worldCentre(panel->settingButton));
    EXPECT_EQ(panel->settingOpen, 0);
    panel->Touch_Enable();
    // The same tap works once the listener is on again. This shows that the earlier silence came
    // from the guard and not from a tap that missed the button.
    world.tap(OverlayWorld::worldCentre(panel->settingButton));
    EXPECT_EQ(panel->settingOpen, 1);
}

TEST_F(OverlayTest, AClosedPopupTakesNoTouches) {
    start(1);
    openSettingsWithButton();
    // A closed popup is squashed to nothing; taps where its items would be if it were not (in
    // the items' own space, or in the menu's) must not reach them.
    for (const eng::Vec2 p : {eng::Vec2(65, 35), eng::Vec2(150, 120)}) {
        SCOPED_TRACE(testing::Message() << "tap at (" << p.x << ", " << p.y << ")");
        world.clearAudio();
        world.clearJava();
        world.tap(p);
        // YES takes effect half a second after its tap, so the wait has to be longer than that
        // before the scene and the director are checked.
        world.advance(0.6);
        EXPECT_TRUE(world.effects().empty());
        // More is an item of the closed exit popup. A call to moreApps would mean the tap had
        // reached it.
        EXPECT_EQ(world.java().gate().callsTo("moreApps").size(), 0u);
        EXPECT_EQ(runningSceneName(), "OverlayTest");
        EXPECT_FALSE(eng::director().isEnded());
        EXPECT_TRUE(PopupOpen) << "the settings popup is still open";
    }

    world.tap(OverlayWorld::worldCentre(panel->closeButton));
    // The settings close must be over before the back key, which does nothing until then.
    world.advance(0.8);
    ASSERT_FALSE(PopupOpen);
    openExitWithKey();
    // Read before the tap and compared after it, so the check holds whichever way the switch
    // stands.
    const bool music = eng::store().getBool(key::MusicOn);
    // Where the closed settings popup's music switch would sit if it were not squashed.
    world.tap({422, 180});
    EXPECT_EQ(eng::store().getBool(key::MusicOn), music);
    EXPECT_EQ(panel->exitOpen, 1);
}

// More behaves like NO for the popup: exitOpen falls at the tap, PopupOpen follows when the
// closing animation is done, and the scene stays the same.
TEST_F(OverlayTest, MoreClosesTheExitPopup) {
    start(1);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->moreItem));
    EXPECT_EQ(panel->exitOpen, 0);
    world.advance(0.6);
    EXPECT_FALSE(PopupOpen);
    EXPECT_EQ(runningSceneName(), "OverlayTest");
}

// --- ad placements (through the host stand-in for the Java side) -----------------------------

// Java method names, in order, that belong to the given set.
std::vector<std::string> Only(const std::vector<std::string>& methods, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    // Keeps order and repeats. A method called twice appears twice in the result, so the tests can
    // check both the sequence and the number of calls.
    for (const auto& m : methods)
        if (std::find(keep.begin(), keep.end(), m) != keep.end()) out.push_back(m);
    return out;
}

// The two hides come before the request for the top banner. In the other order the new banner
// would be taken down again, and bannerUp would end false.
TEST_F(OverlayTest, CreationTakesTheBannerDownAndAsksForTheTopBanner) {
    world.runEmptyScene();
    world.clearJava();
    auto made = Setting_Panel::create();
    ASSERT_TRUE(made);
    EXPECT_EQ(Only(world.javaMethods(), {"hideBanner", "rectangleBannerHide", "bannerAdTop"}),
              (std::vector<std::string>{"hideBanner", "rectangleBannerHide", "bannerAdTop"}));
    EXPECT_TRUE(world.java().state().bannerUp);
}

// Reuses the overlay fixture and runs its tests with and without a network. The parameter is true
// for offline.
class OverlayAdsTest : public OverlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OverlayAdsTest, SettingsPopupShowsTheBoxAndItsCloseBringsTheBannerBackOnlyOnline) {
    const bool offline = GetParam();
    // Set before start(), so that the panel is created under the same network state in which its
    // popup later opens and closes.
    world.java().setOnline(!offline);
    start(1);
    openSettingsWithButton();
    const auto open = world.javaMethods();
    EXPECT_EQ(Only(open, {"showRectangleBanner", "hideBanner", "showIconAd"}),
              (std::vector<std::string>{"showRectangleBanner", "hideBanner", "showIconAd", "showIconAd"}))
        << "box, then banner and icon away (the box's own hide, then the popup's)";
    EXPECT_TRUE(world.java().state().boxShown);
    EXPECT_EQ(world.java().state().boxPosition, 1);
    EXPECT_FALSE(world.java().state().bannerUp);

    world.clearJava();
    world.tap(OverlayWorld::worldCentre(panel->closeButton));
    world.advance(0.8);
    ASSERT_FALSE(PopupOpen);
    const auto close = world.javaMethods();
    EXPECT_EQ(Only(close, {"rectangleBannerHide"}).size(), 1u);
    EXPECT_FALSE(world.java().state().boxShown);
    // Online, the close asks for the top banner once and it comes up. Offline, no request is made
    // and the banner stays down, while the box is hidden in both cases.
    EXPECT_EQ(Only(close, {"bannerAdTop"}).size(), offline ? 0u : 1u);
    EXPECT_EQ(world.java().state().bannerUp, !offline);
}

// GoogleTest adds this text to the test's name, so it must be unique per parameter and free of
// spaces and dashes.
std::string NetworkName(const ::testing::TestParamInfo<bool>& p) {
    return p.param ? "Offline" : "Online";
}
INSTANTIATE_TEST_SUITE_P(Network, OverlayAdsTest, ::testing::Values(true, false), NetworkName);

// The icon needs both the permission flag and a banner higher than 20. A height of 20 is refused
// and 21 accepted, so the limit is strict; 50 without permission is refused as well.
TEST_F(OverlayTest, IconAdComesBackAfterAPopupOnlyAboveABannerOfTwenty) {
    struct Case {
        int bannerHeight;
        bool allowed;
        bool shown;
    };
    const Case cases[] = {{20, true, false}, {21, true, true}, {50, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "banner " << c.bannerHeight << " allowed " << c.allowed);
        world.java().setBannerHeight(c.bannerHeight);
        start(1);
        Icon_Show_true = c.allowed;
        openExitWithKey();
        world.releaseKey(eng::KeyCode::Back);  // ignored: within 2 s of the first
        // With the 0.6 s spent in openExitWithKey(), the next release comes at least 2.6 s after
        // the first, past the key wait, and closes the popup.
        world.advance(2.0);
        world.releaseKey(eng::KeyCode::Back);
        world.advance(0.6);
        ASSERT_EQ(panel->exitOpen, 0);
        ASSERT_FALSE(PopupOpen);
        EXPECT_EQ(panel->iconPlaceholder->isVisible(), c.shown);
        EXPECT_EQ(world.java().state().iconShown, c.shown);
        if (c.shown) {
            EXPECT_EQ(panel->iconPlaceholder->getPosition(), eng::Vec2(80, 920));
            EXPECT_GT(world.java().state().iconWidth, 0);
        }

        // Hiding first makes the Icon_Show() check meaningful: the icon has to come back through
        // that call and cannot be left over from the popup's close.
        panel->Icon_Hide();
        EXPECT_FALSE(panel->iconPlaceholder->isVisible());
        EXPECT_FALSE(world.java().state().iconShown);
        panel->Icon_Show();  // the scenes' own call follows the same rule
        EXPECT_EQ(panel->iconPlaceholder->isVisible(), c.shown);
        EXPECT_EQ(world.java().state().iconShown, c.shown);
    }
}

TEST_F(OverlayTest, MoreAsksForMoreGamesAndLeavingHidesTheAds) {
    start(1);
    Icon_Show_true = true;
    panel->Icon_Show();
    ASSERT_TRUE(world.java().state().iconShown);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->moreItem));
    EXPECT_EQ(world.java().state().moreAppsCount, 1);
    // The next openExitWithKey() uses the back key again, so the 2 s wait begun by the first one
    // has to run out.
    world.advance(2.5);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->yesItem));
    world.advance(0.6);
    EXPECT_EQ(world.h().runningSceneName(), "LevelScreen");
    EXPECT_FALSE(world.java().state().boxShown);
}

// --- in the real game --------------------------------------------------------------------------

class OverlayInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        installHostJava(HostJavaOptions{});
        ASSERT_TRUE(h.launch(app));
    }
    // Opens the exit popup of `overlay` with the back key, lets it settle and taps YES.
    void backThenYes(Setting_Panel* overlay) {
        // The overlay is passed in because each scene keeps its own global pointer, LS_STN or
        // CS_STN here. The place of YES is worked out after the 0.6 s wait, since the popup grows
        // from scale 0 and its items move until it has settled.
        h.key(eng::KeyCode::Back);
        ASSERT_EQ(overlay->exitOpen, 1);
        ASSERT_TRUE(PopupOpen);
        h.advance(0.6);
        h.tap(eng::test::Harness::worldCentre(overlay->yesItem));
        ASSERT_FALSE(PopupOpen) << "YES was not taken";
    }
    // Declared before `app`, and so destroyed after it: the harness outlives the application it
    // launched.
    eng::test::Harness h;
    AppDelegate app;
};

TEST_F(OverlayInGameTest, BackKeyOnTheLevelSelectionThenYesEndsTheGame) {
    h.runScene(LevelScreen::createScene());
    h.advance(1.5);
    ASSERT_EQ(h.runningSceneName(), "LevelScreen");
    ASSERT_NE(LS_STN, nullptr);
    EXPECT_EQ(Selected_Level, -1);
    EXPECT_FALSE(LS_STN->backButton->isVisible());

    backThenYes(LS_STN);
    h.advance(0.4);
    EXPECT_FALSE(h.director().isEnded());
    h.advance(0.2);
    EXPECT_TRUE(h.director().isEnded());
}

TEST_F(OverlayInGameTest, BackKeyOnTheModeSelectionThenYesReturnsToTheLevelSelection) {
    h.runScene(Categories_Selection::createScene());
    h.advance(0.5);
    ASSERT_EQ(h.runningSceneName(), "Categories_Selection");
    ASSERT_NE(CS_STN, nullptr);
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_TRUE(CS_STN->backButton->isVisible());

    backThenYes(CS_STN);
    h.advance(0.4);
    EXPECT_EQ(h.runningSceneName(), "Categories_Selection");
    h.advance(0.2);
    // The change falls between 0.4 s and 0.6 s after YES, the same half second that ends the game
    // on the level selection.
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
    EXPECT_FALSE(h.director().isEnded());
    // The new level selection has set its own value over the overlay's 0.
    EXPECT_EQ(Selected_Level, -1);
    // The new scene has made its own overlay, so this is a different panel from the one YES was
    // tapped on.
    ASSERT_NE(LS_STN, nullptr);
    EXPECT_FALSE(LS_STN->backButton->isVisible());
    EXPECT_EQ(hostJava().state().boxShown, false);
}

}  // namespace

namespace {

// The highest edge of a node's box on screen (design units).
float screenTop(const eng::Node* n) {
    // getBoundingBox() is in the parent's space, so the corners are converted through the parent
    // and the node must have one. Taking the larger y of two opposite corners still gives the top
    // when a negative scale turns the box over.
    const eng::Rect b = n->getBoundingBox();
    const eng::Node* parent = n->getParent();
    const float y0 = parent->convertToWorldSpace({b.getMinX(), b.getMinY()}).y;
    const float y1 = parent->convertToWorldSpace({b.getMaxX(), b.getMaxY()}).y;
    return std::max(y0, y1);
}

}  // namespace

// Both popups ask for the box banner. With the game's own pictures on a 640 x 1136 screen the
// box (drawn where the simulated SDK shows it) lies wholly above each popup's highest control, so
// a real box ad there takes none of their taps.
TEST_F(MenuTest, TheBoxBannerSitsAboveTheHighestControlOfEachPopup) {
    start(LevelScreen::createScene, [](eng::KeyValueStore& s) { s.setBool(key::First_Time_Hint, true); });
    h.advance(1.0);
    ASSERT_NE(LS_STN, nullptr);
    const eng::Rect box = AdOverlay::boxBannerRect(h.director().getWinSize());
    // Opens each popup in turn on the same scene. The box rectangle is computed once, as the
    // window size does not change between them.
    for (const auto& p : levelScreenPopups()) {
        p.open();
        h.advance(0.8);
        EXPECT_TRUE(hostJava().state().boxShown) << p.name;
        // y grows upwards, so the control's top edge has to be lower than the bottom edge of the
        // box. The strict comparison does not allow them to touch.
        for (const eng::Node* c : p.controls) EXPECT_LT(screenTop(c), box.getMinY()) << p.name;
        p.close();
        // Lets the closing animation finish. A PopupOpen still set here would also get in the way
        // of the next popup's opening.
        h.advance(1.0);
        EXPECT_FALSE(PopupOpen) << p.name;
    }
}

// The back button tapped in the versus intro's last 0.3 s: its bounce ends while the intro hands
// over to the play scene. The leaving overlay opens no popup, so the play scene starts with
// PopupOpen false and its own buttons work (a phone browser has no back key to undo it).
TEST_F(MenuTest, ABackTapAsTheVersusIntroEndsLeavesThePlaySceneItsButtons) {
    // Several tap times, so that the bounce ends at different moments of the hand-over and the
    // check does not rest on one lucky frame.
    for (const double tapAt : {4.72, 4.8, 4.9, 4.98}) {
        SCOPED_TRACE("tap at " + std::to_string(tapAt) + " s");
        start(Avtar_VS_Screen::createScene, [](eng::KeyValueStore& store) {
            store.setBool(key::First_Time_Hint, true);  // the play scene shows its corner buttons
        });
        h.advance(tapAt);
        ASSERT_NE(AS_STN, nullptr);
        // A hidden button ignores taps, and the test would then pass without having exercised the
        // bounce at all.
        ASSERT_TRUE(AS_STN->backButton->isVisible());
        h.tap(eng::test::Harness::worldCentre(AS_STN->backButton));
        ASSERT_TRUE(runUntilScene("Makeup_Dressup_View", 1.0));
        h.advance(1.0);  // the hand-over and the bounce are over
        EXPECT_FALSE(PopupOpen);

        h.advance(2.0);  // past the play scene's opening lock
        ASSERT_NE(MDV_STN, nullptr);
        // Goes beyond the flag: a real tap on the new scene's own overlay has to open its settings
        // popup, which it would refuse with PopupOpen left set.
        h.tap(eng::test::Harness::worldCentre(MDV_STN->settingButton));
        h.advance(0.6);
        EXPECT_TRUE(PopupOpen) << "the play scene's settings button works";
        EXPECT_EQ(MDV_STN->settingOpen, 1);
    }
}
