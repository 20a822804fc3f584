// The level selection: builds the counters, the scrollable level path and the animated Play
// button, unlocks a level when the trophy count sits exactly on its threshold, and leads on to
// the mode selection.
#include "scenes/LevelScreen.h"

#include <charconv>

#include "app/Design.h"
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"

namespace {

// Builds the level selection once in init() and then runs on timers, touch callbacks and the
// per-frame update(). The saved trophy count is read first, because the panels, the level path and
// the popup picture are all built from it. One second later that count is compared with the
// thresholds, and a match unlocks a level, saves it and opens the popup. The shared PopupOpen flag
// links the parts: opening the popup sets it, OK clears it, and update() turns it into the enabled
// state of the path and Play. Play switches input off and replaces the scene after a one-second
// wait.
constexpr eng::Vec2 kLevelPosition[LevelScreen::kLevels] = {
    {186, 390}, {460, 625}, {250, 893}, {280, 1145}, {520, 1390}, {430, 1630}, {232, 1870}, {350, 2065}};
constexpr float kPathHeight = 2300.f;

// Reads the number back out of a badge text, so "72" gives 72. Text that doesn't start with a
// number leaves the initial 0 in place, which matches no level since the lowest threshold is 36.
int thresholdOf(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Level buttons are drawn greyed while locked.
void setLevelEnabled(eng::Button* button, bool enabled) {
    // The enabled state doubles as the lock state: Enable_Unlock_Popup() reads isEnabled() to tell
    // whether a level is still locked.
    button->setEnabled(enabled);
    button->setBright(enabled);
}

}  // namespace

eng::Ref<eng::Scene> LevelScreen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("LevelScreen");
    // If init() fails, create() yields null and the caller gets a scene without this layer.
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<eng::Scene> scenes::levelScreen() {
    return LevelScreen::createScene();
}

eng::Ref<LevelScreen> LevelScreen::create() {
    return eng::createAndInit<LevelScreen>();
}

// The order of the steps matters. The threshold texts must exist before the path puts them on
// badges, createPanels() makes the background and rootLayer that the later builders use, and the
// hint needs the finished Play button's position.
bool LevelScreen::init() {
    if (!eng::Layer::init()) return false;
    auto& store = eng::store();

    for (int n = 1; n <= kLevels; ++n) levelText[n - 1] = std::to_string(36 * n);

    eng::audio().stopBackgroundMusic();
    eng::audio().playBackgroundMusic("MainBgSound.mp3", true);
    // With music switched off the track still runs, at volume 0.
    eng::audio().setBackgroundMusicVolume(store.getBool(key::MusicOn) ? kMenuMusicVolume : 0.f);

    // The next unlock target and the level whose picture the unlock popup shows.
    Collected_Trophy = store.getInt(key::TROPHY_STORE);
    // Integer division picks the highest level reached: 100 trophies give Level_NO 2 and a next
    // target of 108. From 288 up the level stays at 8 and no further target is set. Below 36
    // neither value is touched, and no threshold can match, so the popup stays closed.
    if (Collected_Trophy >= 36 * kLevels) {
        Level_NO = kLevels;
    } else if (Collected_Trophy >= 36) {
        Level_NO = Collected_Trophy / 36;
        Trophy_CNT = 36 * (Level_NO + 1);
    }
    Selected_Level = -1;

    LS_STN = addChild(Setting_Panel::create(), 2);
    LS_HAND = addChild(Hand_Indication::create(), 2);

    BridgeClass::Hide_Box_Ad();
    BridgeClass::Screen_Name("LevelScreen");

    createPanels();
    createLevelPath();
    createPlayButton();
    createUnlockPopup();

    blackScreen = addSprite(this, "Black_Screen.png", kDesignCentre, 1.f, 0);
    if (store.getBool(key::First_Time_Hint)) {
        blackScreen->setVisible(false);
    } else {
        // Guided first run: point at Play and keep the corner buttons out of the way.
        if (LS_HAND) LS_HAND->TapEffect(playButton->getPosition(), 0.2f, 0.7f, -1, -45);
        if (LS_STN) LS_STN->Hide_All_Btn();
    }

    // Runs after the whole screen is built, since it needs both the level buttons and the hidden
    // popup.
    scheduleOnce([this](float) { Enable_Unlock_Popup(); }, "Enable_Unlock_Popup", 1.0f);
    prepareDisplayFit(this, BridgeClass::scaleMyView(), LS_STN, rootLayer);
    scheduleUpdate();
    scheduleOnce([this](float) { Overlay_AD_Show(); }, "Overlay_AD_Show", 0.5f);
    return true;
}

void LevelScreen::createPanels() {
    background = addSprite(this, "LS_BG.png", kDesignCentre, 1.f, 0);
    backParticle = addParticles(this, "Level_Screen_Back_Particle.plist", kDesignCentre, 0);

    rootLayer = addChild(eng::Layer::create(), 1);
    topPanel = addSprite(rootLayer, "LS_Panel.png", {kDesignCentre.x, kDesignSize.height + Max_Gap_HEIGHT},
                         Item_Scale);

    // A counter panel with its number at the same offset on both panels.
    auto counter = [this](const char* picture, float x, int value, eng::Label*& label) {
        // The label is a child of its panel, so its offset is in the panel's own space and moves
        // and scales with it.
        auto* panel = addSprite(rootLayer, picture, {x, 1070 + Max_Gap_HEIGHT}, Item_Scale);
        label =
            addLabel(panel, stringFormat("%d", value), "IMPACT.TTF", 55, centreOf(panel) + eng::Vec2(25, 5));
        return panel;
    };
    trophyPanel = counter("LS_Trophy_Panel.png", 355, Collected_Trophy, trophyLabel);
    Coin_CNT = eng::store().getInt(key::COIN_STORE);
    coinPanel = counter("LS_Coin_Panel.png", 522, Coin_CNT, coinLabel);
}

void LevelScreen::createLevelPath() {
    auto strip = eng::ScrollStrip::create();
    strip->setDirection(eng::ScrollDirection::Vertical);
    // With a Max_Gap_HEIGHT of 50 the strip is 100 taller and starts at y = -50, so the extra
    // height is split between its two ends.
    strip->setContentSize({kDesignSize.width, kDesignSize.height - 100 + 2 * Max_Gap_HEIGHT});
    strip->setPosition(0, -Max_Gap_HEIGHT);
    strip->setScale(1.f);
    strip->setClippingEnabled(false);
    strip->setBounceEnabled(false);
    strip->setInnerContainerSize({kDesignSize.width, kPathHeight});
    levelPath = addChild(std::move(strip), 0);
    // Level 1 has the lowest y on the path, so the view starts at the bottom.
    levelPath->jumpToBottom();

    // The kit adds through Node*: the strip's content goes into its inner container directly.
    eng::Node* content = levelPath->getInnerContainer();
    pathPicture = addSprite(content, "LS_Level_Page.png", {320, 1168}, Item_Scale - 0.1f);

    auto line = eng::ProgressBar::create("LS_Level_Line_Progress.png");
    line->setType(eng::ProgressBar::Type::Bar);
    line->setPosition(320, 1168);
    line->setScale(0.5f);
    // Midpoint and change rate together make the line grow vertically only, from the bottom up,
    // following the order of the levels.
    line->setMidpoint({1, 0});
    line->setBarChangeRate({0, 1});
    line->setPercentage(eng::store().getFloat(key::Line_Progress_PER));
    lineProgress = content->addChild(std::move(line));

    for (int n = 1; n <= kLevels; ++n) {
        auto* button = addPictureButton(content, "LS_Unlock.png", kLevelPosition[n - 1], Item_Scale);
        // Tags run from 1 to 8 while the arrays start at 0, hence the n - 1 below. Play's tag of
        // 100 lies outside that range.
        button->setTag(n);
        addSprite(button, stringFormat("LS_Lock_Item_%d.png", n), centreOf(button));
        auto* badge = addPictureButton(button, "LS_Trophy.png", centreOf(button) + eng::Vec2(100, 100));
        addLabel(badge, levelText[n - 1], "IMPACT.TTF", 45, centreOf(badge) + eng::Vec2(10, 0));
        setLevelEnabled(button, eng::store().getInt(levelUnlockKey(n)) != 0);
        levelButton[n - 1] = button;
    }
}

void LevelScreen::createPlayButton() {
    playButton = addPictureButton(this, "LS_Button_Frame_1.png", {320, 100}, Item_Scale, 1);
    playButton->setTag(kPlayTag);
    playButton->addTouchEventListener(
        [this](eng::Button* sender, eng::TouchEventType type) { Play_Button_Click(sender, type); });
    addSprite(playButton, "LS_Start.png", centreOf(playButton));
    playParticle = addParticles(playButton, "Play_Particle.plist", centreOf(playButton));
    // Kept still until Play_Button_Click() restarts it.
    playParticle->stopSystem();

    // A burst of the 22-frame animation every 7 s.
    using namespace eng::act;
    background->runAction(repeatForever(seq(call([this] {
                                                playFrame = 0;
                                                // Clears the timer of the previous burst before the
                                                // same name is used again. A repeat count of 22
                                                // means 23 calls: frames 1 to 22, then frame 1
                                                // again, where the button rests until the next
                                                // burst.
                                                unschedule("Button_Texture");
                                                schedule([this](float) { Button_Texture(); },
                                                         "Button_Texture", 0.1f, 22);
                                            }),
                                            wait(7.f))));
}

void LevelScreen::createUnlockPopup() {
    unlockPopup = addHiddenSprite(rootLayer, "LS_Unlock_Popup.png", kDesignCentre, Item_Scale);
    // The picture is chosen here from Level_NO, so that value must be set before this call. At
    // exactly 72 trophies it is 2, the same level Enable_Unlock_Popup() finds.
    unlockItem =
        addSprite(unlockPopup, stringFormat("LS_Unlock_Item_%d.png", Level_NO), centreOf(unlockPopup));
    okButton = addPictureButton(unlockPopup, "BT_Ok.png", centreOf(unlockPopup) - eng::Vec2(0, 220));
    okButton->setPressedActionEnabled(false);
    okButton->setZoomScale(0.f);
    okButton->addTouchEventListener(
        [this](eng::Button* sender, eng::TouchEventType type) { OK_Click(sender, type); });
}

void LevelScreen::Overlay_AD_Show() {
    BridgeClass::Show_Overlay_Ad();
    Icon_Show_true = true;
    if (LS_STN) LS_STN->Icon_Show();
}

void LevelScreen::Enable_Unlock_Popup() {
    int level = 0;
    for (int n = 1; n <= kLevels && level == 0; ++n) {
        // Needs an exact match on a level that is still locked: 72 trophies select level 2, 73
        // select none. Once unlocked, a level no longer matches, so its popup isn't repeated on
        // the next visit.
        if (thresholdOf(levelText[n - 1]) == Collected_Trophy && !levelButton[n - 1]->isEnabled()) level = n;
    }
    if (level == 0) return;

    eng::audio().playEffect("win_won.mp3");
    unlockPopup->setVisible(true);
    Scale_In_out(unlockPopup, 0.f, 1);

    auto& store = eng::store();
    // The unlock is saved as the popup opens, not when OK is pressed, so leaving the game with the
    // popup showing keeps it.
    store.setInt(levelUnlockKey(level), 1);
    store.flush();
    setLevelEnabled(levelButton[level - 1], true);
    PopupOpen = true;
    store.setFloat(key::Trophy_Progress, 0.f);
    store.flush();
}

void LevelScreen::Button_Texture() {
    // Steps through 1 to 22 and wraps: 0 becomes 1, 21 becomes 22, and 22 goes back to 1.
    playFrame = playFrame > 21 ? 1 : playFrame + 1;
    const auto picture = stringFormat("LS_Button_Frame_%d.png", playFrame);
    // Both states get the same picture, so holding the button down doesn't interrupt the
    // animation.
    playButton->loadTextureNormal(picture);
    playButton->loadTexturePressed(picture);
}

void LevelScreen::OK_Click(eng::Button*, eng::TouchEventType) {
    // The event type isn't checked, so one tap can call this several times. The guard drops calls
    // that arrive while the popup is shrinking or already hidden.
    if (!unlockPopup->isVisible() || unlockPopup->isRunningAction()) return;
    PopupOpen = false;
    using namespace eng::act;
    unlockPopup->runAction(seq(scaleTo(0.1f, 0.7f), scaleTo(0.1f, 0.6f), hide()));
}

void LevelScreen::Play_Button_Click(eng::Button*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    if (LS_HAND) LS_HAND->HideHand();
    eng::audio().playEffect("Button_Scale.mp3");
    // Off until the transition to the mode selection has finished.
    Touch_Disable();
    Icon_Show_true = false;
    if (LS_STN) LS_STN->Icon_Hide();
    playParticle->resetSystem();
    eng::audio().playEffect("Sparkle_1.mp3");
    using namespace eng::act;
    // The one-second wait leaves time for the particle burst and sound before the scene changes.
    runAction(seq(wait(1.f), call([] {
                      eng::director().replaceScene(scenes::categoriesSelection(),
                                                   eng::Transition::zoomFlip(0.5f));
                  })));
}

void LevelScreen::Touch_Enable() {
    eng::director().setInputEnabled(true);
}
void LevelScreen::Touch_Disable() {
    eng::director().setInputEnabled(false);
}

void LevelScreen::update(float) {
    // A modal popup freezes the path and Play, but Play keeps its bright look.
    const bool enabled = !PopupOpen;
    // Written every frame from PopupOpen, so a change to that flag takes effect on the next update
    // and no other code has to re-enable these widgets.
    levelPath->setEnabled(enabled);
    playButton->setEnabled(enabled);
    playButton->setBright(true);
    applyDisplayFit(this, BridgeClass::scaleMyView(), LS_STN, rootLayer);
}
