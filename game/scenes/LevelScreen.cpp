// The level selection: builds the counters, the scrollable level path and the animated Play
// button, unlocks a level when the trophy count sits exactly on its threshold, and leads on to
// the mode selection.
#include "scenes/LevelScreen.h"

#include <charconv>

#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/runtime/Engine.h"
#include "overlay/Setting_Panel.h"
#include "scenes/Categories_Selection.h"

namespace {

constexpr eng::Vec2 kLevelPosition[LevelScreen::kLevels] = {
    {186, 390}, {460, 625}, {250, 893}, {280, 1145}, {520, 1390}, {430, 1630}, {232, 1870}, {350, 2065}};
constexpr float kPathHeight = 2300.f;

int Threshold_Of(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Level buttons are drawn greyed while locked.
void Set_Level_Enabled(eng::Button* button, bool enabled) {
    button->setEnabled(enabled);
    button->setBright(enabled);
}

}  // namespace

eng::Ref<eng::Scene> LevelScreen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("LevelScreen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<LevelScreen> LevelScreen::create() {
    return eng::createAndInit<LevelScreen>();
}

bool LevelScreen::init() {
    if (!eng::Layer::init()) return false;
    auto& store = eng::store();

    for (int n = 1; n <= kLevels; ++n) Level_Text[n - 1] = std::to_string(36 * n);

    eng::audio().stopBackgroundMusic();
    eng::audio().playBackgroundMusic("MainBgSound.mp3", true);
    eng::audio().setBackgroundMusicVolume(store.getBool(key::MusicOn) ? 0.17f : 0.f);

    // The next unlock target and the level whose picture the unlock popup shows.
    Collected_Trophy = store.getInt(key::TROPHY_STORE);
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

    Create_Panels();
    Create_Level_Path();
    Create_Play_Button();
    Create_Unlock_Popup();

    auto dimmer = eng::Sprite::create("Black_Screen.png");
    dimmer->setPosition(320, 568);
    Black_Screen = addChild(std::move(dimmer), 0);
    if (store.getBool(key::First_Time_Hint)) {
        Black_Screen->setVisible(false);
    } else {
        // Guided first run: point at Play and keep the corner buttons out of the way.
        if (LS_HAND) LS_HAND->TapEffect(Play_Button->getPosition(), 0.2f, 0.7f, -1, -45);
        if (LS_STN) LS_STN->Hide_All_Btn();
    }

    scheduleOnce([this](float) { Enable_Unlock_Popup(); }, "Enable_Unlock_Popup", 1.0f);
    Prepare_Display_Fit(this);
    scheduleUpdate();
    scheduleOnce([this](float) { Overlay_AD_Show(); }, "Overlay_AD_Show", 0.5f);
    return true;
}

void LevelScreen::Create_Panels() {
    auto background = eng::Sprite::create("LS_BG.png");
    background->setPosition(320, 568);
    Background = addChild(std::move(background), 0);

    auto particles = eng::Particles::create("Level_Screen_Back_Particle.plist");
    particles->setPosition(320, 568);
    particles->setPositionType(eng::Particles::PositionType::Grouped);
    Back_Particle = addChild(std::move(particles), 0);

    Root_Layer = addChild(eng::Layer::create(), 1);

    auto top = eng::Sprite::create("LS_Panel.png");
    top->setPosition(320, 1136 + Max_Gap_HEIGHT);
    top->setScale(Item_Scale);
    Top_Panel = Root_Layer->addChild(std::move(top));

    // A counter panel with its number at the same offset on both panels.
    auto counter = [this](const char* picture, float x, int value, eng::Label*& label) {
        auto panel = eng::Sprite::create(picture);
        panel->setPosition(x, 1070 + Max_Gap_HEIGHT);
        panel->setScale(Item_Scale);
        auto* raw = Root_Layer->addChild(std::move(panel));
        auto text = eng::Label::createWithTTF(StringFormat("%d", value), "IMPACT.TTF", 55);
        const auto size = raw->getContentSize();
        text->setPosition(size.width / 2 + 25, size.height / 2 + 5);
        label = raw->addChild(std::move(text));
        return raw;
    };
    Trophy_Panel = counter("LS_Trophy_Panel.png", 355, Collected_Trophy, Trophy_Label);
    Coin_CNT = eng::store().getInt(key::COIN_STORE);
    Coin_Panel = counter("LS_Coin_Panel.png", 522, Coin_CNT, Coin_Label);
}

void LevelScreen::Create_Level_Path() {
    auto strip = eng::ScrollStrip::create();
    strip->setDirection(eng::ScrollDirection::Vertical);
    strip->setContentSize({640, 1136 - 100 + 2 * Max_Gap_HEIGHT});
    strip->setPosition(0, -Max_Gap_HEIGHT);
    strip->setScale(1.f);
    strip->setClippingEnabled(false);
    strip->setBounceEnabled(false);
    strip->setInnerContainerSize({640, kPathHeight});
    Level_Path = addChild(std::move(strip), 0);
    Level_Path->jumpToBottom();

    auto picture = eng::Sprite::create("LS_Level_Page.png");
    picture->setPosition(320, 1168);
    picture->setScale(Item_Scale - 0.1f);
    Path_Picture = Level_Path->addChild(std::move(picture));

    auto line = eng::ProgressBar::create("LS_Level_Line_Progress.png");
    line->setType(eng::ProgressBar::Type::Bar);
    line->setPosition(320, 1168);
    line->setScale(0.5f);
    line->setMidpoint({1, 0});
    line->setBarChangeRate({0, 1});
    line->setPercentage(eng::store().getFloat(key::Line_Progress_PER));
    Line_Progress = Level_Path->addChild(std::move(line));

    for (int n = 1; n <= kLevels; ++n) {
        auto button = eng::Button::create("LS_Unlock.png");
        button->setTag(n);
        button->setScale(Item_Scale);
        button->setPosition(kLevelPosition[n - 1]);
        auto* raw = Level_Path->addChild(std::move(button));
        const auto size = raw->getContentSize();

        auto lock = eng::Sprite::create(StringFormat("LS_Lock_Item_%d.png", n));
        lock->setPosition(size.width / 2, size.height / 2);
        raw->addChild(std::move(lock));

        auto badge = eng::Button::create("LS_Trophy.png");
        badge->setPosition(size.width / 2 + 100, size.height / 2 + 100);
        auto* badgeRaw = raw->addChild(std::move(badge));
        auto text = eng::Label::createWithTTF(Level_Text[n - 1], "IMPACT.TTF", 45);
        const auto badgeSize = badgeRaw->getContentSize();
        text->setPosition(badgeSize.width / 2 + 10, badgeSize.height / 2);
        badgeRaw->addChild(std::move(text));

        Set_Level_Enabled(raw, eng::store().getInt(Level_Unlock_Key(n)) != 0);
        Level_Button[n - 1] = raw;
    }
}

void LevelScreen::Create_Play_Button() {
    auto button = eng::Button::create("LS_Button_Frame_1.png");
    button->setTag(kPlayTag);
    button->setScale(Item_Scale);
    button->setPosition(320, 100);
    button->addTouchEventListener(
        [this](eng::Button* sender, eng::TouchEventType type) { Play_Button_Click(sender, type); });
    Play_Button = addChild(std::move(button), 1);
    const auto size = Play_Button->getContentSize();

    auto start = eng::Sprite::create("LS_Start.png");
    start->setPosition(size.width / 2, size.height / 2);
    Play_Button->addChild(std::move(start));

    auto particles = eng::Particles::create("Play_Particle.plist");
    particles->setPosition(size.width / 2, size.height / 2);
    particles->setPositionType(eng::Particles::PositionType::Grouped);
    particles->stopSystem();
    Play_Particle = Play_Button->addChild(std::move(particles));

    // A burst of the 22-frame animation every 7 s.
    using namespace eng::act;
    Background->runAction(repeatForever(seq(call([this] {
                                                Play_Frame = 0;
                                                unschedule("Button_Texture");
                                                schedule([this](float) { Button_Texture(); },
                                                         "Button_Texture", 0.1f, 22);
                                            }),
                                            wait(7.f))));
}

void LevelScreen::Create_Unlock_Popup() {
    auto popup = eng::Sprite::create("LS_Unlock_Popup.png");
    popup->setPosition(320, 568);
    popup->setScale(Item_Scale);
    popup->setVisible(false);
    Unlock_Popup = Root_Layer->addChild(std::move(popup));
    const auto size = Unlock_Popup->getContentSize();

    auto item = eng::Sprite::create(StringFormat("LS_Unlock_Item_%d.png", Level_NO));
    item->setPosition(size.width / 2, size.height / 2);
    Unlock_Item = Unlock_Popup->addChild(std::move(item));

    auto ok = eng::Button::create("BT_Ok.png");
    ok->setPosition(size.width / 2, size.height / 2 - 220);
    ok->setPressedActionEnabled(false);
    ok->setZoomScale(0.f);
    ok->addTouchEventListener(
        [this](eng::Button* sender, eng::TouchEventType type) { OK_Click(sender, type); });
    OK_Button = Unlock_Popup->addChild(std::move(ok));
}

void LevelScreen::Overlay_AD_Show() {
    BridgeClass::Show_Overlay_Ad();
    Icon_Show_true = true;
    if (LS_STN) LS_STN->Icon_Show();
}

void LevelScreen::Enable_Unlock_Popup() {
    int level = 0;
    for (int n = 1; n <= kLevels && level == 0; ++n) {
        if (Threshold_Of(Level_Text[n - 1]) == Collected_Trophy && !Level_Button[n - 1]->isEnabled())
            level = n;
    }
    if (level == 0) return;

    eng::audio().playEffect("win_won.mp3");
    Unlock_Popup->setVisible(true);
    Scale_In_out(Unlock_Popup, 0.f, 1);

    auto& store = eng::store();
    store.setInt(Level_Unlock_Key(level), 1);
    store.flush();
    Set_Level_Enabled(Level_Button[level - 1], true);
    PopupOpen = true;
    store.setFloat(key::Trophy_Progress, 0.f);
    store.flush();
}

void LevelScreen::Button_Texture() {
    Play_Frame = Play_Frame > 21 ? 1 : Play_Frame + 1;
    const auto picture = StringFormat("LS_Button_Frame_%d.png", Play_Frame);
    Play_Button->loadTextureNormal(picture);
    Play_Button->loadTexturePressed(picture);
}

void LevelScreen::OK_Click(eng::Button*, eng::TouchEventType) {
    if (!Unlock_Popup->isVisible() || Unlock_Popup->isRunningAction()) return;
    PopupOpen = false;
    using namespace eng::act;
    Unlock_Popup->runAction(seq(scaleTo(0.1f, 0.7f), scaleTo(0.1f, 0.6f), hide()));
}

void LevelScreen::Play_Button_Click(eng::Button*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    if (LS_HAND) LS_HAND->HideHand();
    eng::audio().playEffect("Button_Scale.mp3");
    // Off until the transition to the mode selection has finished.
    Touch_Disable();
    Icon_Show_true = false;
    if (LS_STN) LS_STN->Icon_Hide();
    Play_Particle->resetSystem();
    eng::audio().playEffect("Sparkle_1.mp3");
    using namespace eng::act;
    runAction(seq(wait(1.f), call([] {
                      eng::director().replaceScene(Categories_Selection::createScene(),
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
    Level_Path->setEnabled(enabled);
    Play_Button->setEnabled(enabled);
    Play_Button->setBright(true);
    Apply_Display_Fit(this, LS_STN, Root_Layer);
}
