// The scene overlay: layout and state at creation, the back key and its debounce, the exit popup's
// items on the level selection and elsewhere, the settings popup's switches and guards.
#include "overlay/Setting_Panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/Pelorin.h"
#include "harness/game/OverlayWorld.h"

using overlay_test::OverlayWorld;
using Kind = eng::RecordingAudioPlayer::Call::Kind;

namespace {

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeOverlayPictures();
        eng::store().setBool(key::SoundOn, true);
        eng::store().setBool(key::MusicOn, true);
        eng::store().flush();
    }
    Setting_Panel* start(int selectedLevel) {
        panel = world.runOverlayScene(selectedLevel);
        world.clearAudio();
        world.clearLog();
        world.clearJava();
        return panel;
    }
    // Opens the exit popup with the back key and lets it settle.
    void openExitWithKey() {
        world.releaseKey(eng::KeyCode::Back);
        world.advance(0.6);
        ASSERT_EQ(panel->Exit_Open, 1);
        ASSERT_FALSE(panel->Exit_Dim->isRunningAction());
    }
    void openSettingsWithButton() {
        world.tap(OverlayWorld::worldCentre(panel->Setting_Button));
        world.advance(0.7);
        ASSERT_EQ(panel->Setting_Open, 1);
        ASSERT_TRUE(PopupOpen);
    }
    std::string runningSceneName() const {
        eng::Scene* s = eng::director().getRunningScene();
        return s ? s->getName() : std::string();
    }
    size_t keyLogLines() const { return world.logCount("Key with keycode"); }
    bool effectPlayedAfter(Kind kind, float value, const std::string& effect) const {
        const auto calls = world.audioCalls();
        auto it = std::find_if(calls.begin(), calls.end(),
                               [&](const auto& c) { return c.kind == kind && c.value == value; });
        if (it == calls.end()) return false;
        return std::any_of(it, calls.end(),
                           [&](const auto& c) { return c.kind == Kind::PlayEffect && c.file == effect; });
    }

    OverlayWorld world;
    Setting_Panel* panel = nullptr;
};

TEST_F(OverlayTest, CornerButtonsFollowTheSpareWidthTruncatedTowardZero) {
    struct Case {
        float gapWidth;
        int originX;
    };
    const Case cases[] = {{0.f, 50}, {12.7f, 37}, {60.5f, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Max_Gap_WIDTH " << c.gapWidth);
        Max_Gap_WIDTH = c.gapWidth;
        Max_Gap_HEIGHT = 0.f;
        auto made = Setting_Panel::create();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->Button_Origin[0], c.originX);
        EXPECT_EQ(made->Button_Origin[1], 1080);
        EXPECT_EQ(made->Setting_Button->getPosition(), eng::Vec2(static_cast<float>(c.originX), 1080.f));
        EXPECT_EQ(made->Back_Button->getPosition(), eng::Vec2(static_cast<float>(c.originX + 75), 1080.f));
        EXPECT_FLOAT_EQ(made->Setting_Button->getScaleX(), 0.6f);
        EXPECT_FLOAT_EQ(made->Back_Button->getScaleX(), 0.6f);
    }
}

TEST_F(OverlayTest, CreationBuildsClosedPopupsAndResetsTheModalFlag) {
    PopupOpen = true;
    start(1);
    EXPECT_FALSE(PopupOpen);
    EXPECT_EQ(panel->getChildren().front().get(), panel->Holder_Layer);
    EXPECT_EQ(panel->Icon_Placeholder->getParent(), panel);
    EXPECT_FALSE(panel->Icon_Placeholder->isVisible());
    EXPECT_EQ(panel->Icon_Placeholder->getPosition(), eng::Vec2(80, 920));
    EXPECT_TRUE(panel->Icon_Placeholder->isRunningAction()) << "the placeholder pulses endlessly";
    EXPECT_EQ(panel->Setting_Dim->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->Setting_Dim->getScaleX(), 2.f);
    EXPECT_EQ(panel->Exit_Dim->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->Exit_Dim->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(panel->Setting_Popup->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->Exit_Popup->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(panel->Exit_Popup->getScaleY(), 0.f);
    EXPECT_EQ(panel->Sound_Switch->getParent(), panel->Setting_Popup);
    EXPECT_EQ(panel->Yes_Item->getPosition(), eng::Vec2(150, 120));
    EXPECT_EQ(panel->No_Item->getPosition(), eng::Vec2(390, 120));
    EXPECT_EQ(panel->More_Item->getPosition(), eng::Vec2(540, 120));
    EXPECT_EQ(panel->Setting_Open, 0);
    EXPECT_EQ(panel->Exit_Open, 0);
}

TEST_F(OverlayTest, BackButtonIsHiddenOnlyOnTheLevelSelection) {
    struct Case {
        int selectedLevel;
        bool backShown;
    };
    for (const Case c : {Case{-1, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << "Selected_Level " << c.selectedLevel);
        Selected_Level = c.selectedLevel;
        auto made = Setting_Panel::create();
        EXPECT_EQ(made->Back_Button->isVisible(), c.backShown);
        EXPECT_TRUE(made->Setting_Button->isVisible());
        EXPECT_TRUE(made->Music_Switch->isVisible());
        EXPECT_TRUE(made->Sound_Switch->isVisible());
    }
}

TEST_F(OverlayTest, SwitchPicturesAndMusicVolumeFollowTheSavedKeys) {
    struct Case {
        bool sound, music;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        eng::store().setBool(key::SoundOn, c.sound);
        eng::store().setBool(key::MusicOn, c.music);
        eng::store().flush();
        world.clearAudio();
        auto made = Setting_Panel::create();
        EXPECT_EQ(made->Sound_Switch->getTextureFile(), c.sound ? "BT_ON.png" : "BT_OFF.png");
        EXPECT_EQ(made->Music_Switch->getTextureFile(), c.music ? "BT_ON.png" : "BT_OFF.png");
        const auto calls = world.audioCalls();
        const bool volumeSet = std::any_of(calls.begin(), calls.end(), [](const auto& k) {
            return k.kind == Kind::MusicVolume && k.value == 0.17f;
        });
        EXPECT_EQ(volumeSet, c.music);
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [](const auto& k) { return k.kind == Kind::StopAllEffects; }));
    }
}

TEST_F(OverlayTest, BackKeyOnTheLevelSelectionOpensTheExitPopupAndYesEndsTheGame) {
    start(-1);
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(panel->Exit_Open, 1);
    EXPECT_TRUE(PopupOpen);
    EXPECT_EQ(world.effects(), std::vector<std::string>{"PanelIn.mp3"});
    EXPECT_EQ(world.logCount("Key with keycode 6 released"), 1u);
    world.advance(0.6);
    EXPECT_NEAR(panel->Exit_Popup->getScaleX(), 0.85f, 1e-5f);

    world.tap(OverlayWorld::worldCentre(panel->Yes_Item));
    EXPECT_FALSE(PopupOpen) << "YES drops the modal flag at once";
    EXPECT_FALSE(eng::director().isEnded());
    world.advance(0.4);
    EXPECT_FALSE(eng::director().isEnded()) << "the game ends 0.5 s after YES";
    world.advance(0.2);
    EXPECT_TRUE(eng::director().isEnded());
}

TEST_F(OverlayTest, YesElsewhereGoesBackToTheLevelSelectionHalfASecondLater) {
    struct Listener : PelorinRewardListener {
        void onRewardAdLoaded() override {}
        void onRewardAdFailedToLoad() override {}
        void onUserEarnedReward() override {}
    } listener;
    start(1);
    Pelorin::setPelorinRewardListener(&listener);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->Yes_Item));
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

TEST_F(OverlayTest, TwoBackKeysOneSecondApartHandleOnlyTheFirst) {
    start(1);
    world.releaseKey(eng::KeyCode::Back);
    world.advance(1.0);
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(keyLogLines(), 1u);
    EXPECT_EQ(panel->Exit_Open, 1) << "the second release must not close the popup";
    world.advance(1.1);  // 2.1 s after the first: the wait is over
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(keyLogLines(), 2u);
    EXPECT_EQ(panel->Exit_Open, 0) << "a later release closes it";
    world.advance(0.6);
    EXPECT_FALSE(PopupOpen);
}

TEST_F(OverlayTest, OtherKeysAreLoggedAndDebouncedButOpenNothing) {
    start(1);
    world.releaseKey(eng::KeyCode::Enter);
    EXPECT_EQ(world.logCount("Key with keycode 35 released"), 1u);
    EXPECT_EQ(panel->Exit_Open, 0);
    world.releaseKey(eng::KeyCode::Back);  // within the 2 s of the first key
    EXPECT_EQ(panel->Exit_Open, 0);
    EXPECT_EQ(keyLogLines(), 1u);
}

TEST_F(OverlayTest, BackKeyWhileTheSettingsPopupIsOpenIsIgnored) {
    start(1);
    openSettingsWithButton();
    world.clearAudio();
    world.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(panel->Exit_Open, 0);
    EXPECT_FLOAT_EQ(panel->Exit_Popup->getScaleX(), 0.f);
    EXPECT_TRUE(world.effects().empty());
    EXPECT_EQ(panel->Setting_Open, 1);
}

TEST_F(OverlayTest, SoundOffGivesANearlySilentVolumeAndTheClickStillPlays) {
    start(1);
    openSettingsWithButton();
    world.clearAudio();
    world.tap(OverlayWorld::worldCentre(panel->Sound_Switch));
    EXPECT_FALSE(eng::store().getBool(key::SoundOn));
    EXPECT_EQ(eng::store().pendingWrites(), 0u) << "written to disk at once";
    EXPECT_EQ(panel->Sound_Switch->getTextureFile(), "BT_OFF.png");
    EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), 0.001f);
    EXPECT_TRUE(effectPlayedAfter(Kind::EffectsVolume, 0.001f, "Button_Scale.mp3"));

    world.clearAudio();
    world.tap(OverlayWorld::worldCentre(panel->Sound_Switch));
    EXPECT_TRUE(eng::store().getBool(key::SoundOn));
    EXPECT_EQ(panel->Sound_Switch->getTextureFile(), "BT_ON.png");
    EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), 1.f);
    EXPECT_TRUE(effectPlayedAfter(Kind::EffectsVolume, 1.f, "Button_Scale.mp3"));
}

TEST_F(OverlayTest, MusicOnGivesTheMenuVolume) {
    eng::store().setBool(key::MusicOn, false);
    eng::store().flush();
    start(1);
    openSettingsWithButton();
    world.tap(OverlayWorld::worldCentre(panel->Music_Switch));
    EXPECT_TRUE(eng::store().getBool(key::MusicOn));
    EXPECT_EQ(panel->Music_Switch->getTextureFile(), "BT_ON.png");
    EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), 0.17f);
    world.tap(OverlayWorld::worldCentre(panel->Music_Switch));
    EXPECT_FALSE(eng::store().getBool(key::MusicOn));
    EXPECT_EQ(panel->Music_Switch->getTextureFile(), "BT_OFF.png");
    EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(eng::store().pendingWrites(), 0u);
}

TEST_F(OverlayTest, SettingsPopupOpensAndClosesWithItsGuards) {
    start(1);
    world.tap(OverlayWorld::worldCentre(panel->Setting_Button));
    EXPECT_EQ(panel->Setting_Open, 1) << "opened at once, while the button bounces";
    EXPECT_TRUE(PopupOpen);
    EXPECT_FALSE(panel->Touch_Listener->isEnabled()) << "no touches while the popup grows";
    world.advance(0.7);
    EXPECT_TRUE(panel->Touch_Listener->isEnabled());
    EXPECT_NEAR(panel->Setting_Popup->getScaleX(), 0.8f, 1e-5f);
    EXPECT_EQ(panel->Setting_Dim->getOpacity(), 200);

    // The corner buttons do nothing while a popup is open.
    world.tap(OverlayWorld::worldCentre(panel->Back_Button));
    world.advance(0.5);
    EXPECT_EQ(panel->Exit_Open, 0);

    world.clearAudio();
    world.tap(OverlayWorld::worldCentre(panel->Close_Button));
    EXPECT_EQ(panel->Setting_Open, 0);
    EXPECT_TRUE(PopupOpen) << "modal until the close animation is over";
    EXPECT_EQ(world.effects(),
              (std::vector<std::string>{"Button_Scale.mp3", "Button_Scale.mp3", "PanelOut.mp3"}));
    world.advance(0.5);
    EXPECT_TRUE(PopupOpen);
    world.advance(0.3);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FLOAT_EQ(panel->Setting_Popup->getScaleX(), 0.f);
    EXPECT_TRUE(panel->Touch_Listener->isEnabled());
}

TEST_F(OverlayTest, BackButtonOpensTheExitPopupAfterItsBounce) {
    start(1);
    world.tap(OverlayWorld::worldCentre(panel->Back_Button));
    EXPECT_EQ(world.effects(), std::vector<std::string>{"Button_Scale.mp3"});
    EXPECT_EQ(panel->Exit_Open, 0);
    world.advance(0.35);
    EXPECT_EQ(panel->Exit_Open, 1);
    EXPECT_TRUE(PopupOpen);
    world.advance(0.6);
    EXPECT_TRUE(panel->Touch_Listener->isEnabled());

    world.tap(OverlayWorld::worldCentre(panel->No_Item));
    EXPECT_EQ(panel->Exit_Open, 0);
    world.advance(0.6);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FLOAT_EQ(panel->Exit_Popup->getScaleX(), 0.f);
    EXPECT_EQ(runningSceneName(), "OverlayTest");

    world.releaseKey(eng::KeyCode::Back);  // NO started the 2 s key wait
    EXPECT_EQ(panel->Exit_Open, 0);
}

TEST_F(OverlayTest, HiddenOrBusyCornerButtonsIgnoreTaps) {
    start(1);
    panel->Hide_All_Btn();
    EXPECT_FALSE(panel->Back_Button->isVisible());
    EXPECT_FALSE(panel->Music_Switch->isVisible());
    world.tap(OverlayWorld::worldCentre(panel->Setting_Button));
    world.tap(OverlayWorld::worldCentre(panel->Back_Button));
    world.advance(0.5);
    EXPECT_FALSE(PopupOpen);
    panel->Show_All_Btn();
    EXPECT_TRUE(panel->Back_Button->isVisible());

    PopupOpen = true;  // a scene's own popup
    world.tap(OverlayWorld::worldCentre(panel->Setting_Button));
    EXPECT_EQ(panel->Setting_Open, 0);
    PopupOpen = false;

    panel->Touch_Disable();
    EXPECT_TRUE(eng::director().isInputEnabled()) << "only the overlay's own listener is switched off";
    world.tap(OverlayWorld::worldCentre(panel->Setting_Button));
    EXPECT_EQ(panel->Setting_Open, 0);
    panel->Touch_Enable();
    world.tap(OverlayWorld::worldCentre(panel->Setting_Button));
    EXPECT_EQ(panel->Setting_Open, 1);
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
        world.advance(0.6);
        EXPECT_TRUE(world.effects().empty());
        EXPECT_EQ(world.java().callsTo("moreApps").size(), 0u);
        EXPECT_EQ(runningSceneName(), "OverlayTest");
        EXPECT_FALSE(eng::director().isEnded());
        EXPECT_TRUE(PopupOpen) << "the settings popup is still open";
    }

    world.tap(OverlayWorld::worldCentre(panel->Close_Button));
    world.advance(0.8);
    ASSERT_FALSE(PopupOpen);
    openExitWithKey();
    const bool music = eng::store().getBool(key::MusicOn);
    // Where the closed settings popup's music switch would sit if it were not squashed.
    world.tap({422, 180});
    EXPECT_EQ(eng::store().getBool(key::MusicOn), music);
    EXPECT_EQ(panel->Exit_Open, 1);
}

TEST_F(OverlayTest, MoreClosesTheExitPopup) {
    start(1);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->More_Item));
    EXPECT_EQ(panel->Exit_Open, 0);
    world.advance(0.6);
    EXPECT_FALSE(PopupOpen);
    EXPECT_EQ(runningSceneName(), "OverlayTest");
}

// --- ad placements (through the host stand-in for the Java side) -----------------------------

// Java method names, in order, that belong to the given set.
std::vector<std::string> Only(const std::vector<std::string>& methods, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    for (const auto& m : methods)
        if (std::find(keep.begin(), keep.end(), m) != keep.end()) out.push_back(m);
    return out;
}

TEST_F(OverlayTest, CreationTakesTheBannerDownAndAsksForTheTopBanner) {
    world.runEmptyScene();
    world.clearJava();
    auto made = Setting_Panel::create();
    ASSERT_TRUE(made);
    EXPECT_EQ(Only(world.javaMethods(), {"hideBanner", "rectangleBannerHide", "bannerAdTop"}),
              (std::vector<std::string>{"hideBanner", "rectangleBannerHide", "bannerAdTop"}));
    EXPECT_TRUE(world.java().state().bannerUp);
}

class OverlayAdsTest : public OverlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OverlayAdsTest, SettingsPopupShowsTheBoxAndItsCloseBringsTheBannerBackOnlyOnline) {
    const bool offline = GetParam();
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
    world.tap(OverlayWorld::worldCentre(panel->Close_Button));
    world.advance(0.8);
    ASSERT_FALSE(PopupOpen);
    const auto close = world.javaMethods();
    EXPECT_EQ(Only(close, {"rectangleBannerHide"}).size(), 1u);
    EXPECT_FALSE(world.java().state().boxShown);
    EXPECT_EQ(Only(close, {"bannerAdTop"}).size(), offline ? 0u : 1u);
    EXPECT_EQ(world.java().state().bannerUp, !offline);
}

std::string NetworkName(const ::testing::TestParamInfo<bool>& p) {
    return p.param ? "Offline" : "Online";
}
INSTANTIATE_TEST_SUITE_P(Network, OverlayAdsTest, ::testing::Values(true, false), NetworkName);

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
        world.advance(2.0);
        world.releaseKey(eng::KeyCode::Back);
        world.advance(0.6);
        ASSERT_EQ(panel->Exit_Open, 0);
        ASSERT_FALSE(PopupOpen);
        EXPECT_EQ(panel->Icon_Placeholder->isVisible(), c.shown);
        EXPECT_EQ(world.java().state().iconShown, c.shown);
        if (c.shown) {
            EXPECT_EQ(panel->Icon_Placeholder->getPosition(), eng::Vec2(80, 920));
            EXPECT_GT(world.java().state().iconWidth, 0);
        }

        panel->Icon_Hide();
        EXPECT_FALSE(panel->Icon_Placeholder->isVisible());
        EXPECT_FALSE(world.java().state().iconShown);
        panel->Icon_Show();  // the scenes' own call follows the same rule
        EXPECT_EQ(panel->Icon_Placeholder->isVisible(), c.shown);
        EXPECT_EQ(world.java().state().iconShown, c.shown);
    }
}

TEST_F(OverlayTest, MoreAsksForMoreGamesAndLeavingHidesTheAds) {
    start(1);
    Icon_Show_true = true;
    panel->Icon_Show();
    ASSERT_TRUE(world.java().state().iconShown);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->More_Item));
    EXPECT_EQ(world.java().state().moreAppsCount, 1);
    world.advance(2.5);
    openExitWithKey();
    world.tap(OverlayWorld::worldCentre(panel->Yes_Item));
    world.advance(0.6);
    EXPECT_EQ(world.h().runningSceneName(), "LevelScreen");
    EXPECT_FALSE(world.java().state().boxShown);
}

}  // namespace
