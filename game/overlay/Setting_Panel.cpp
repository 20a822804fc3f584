// The scene overlay: corner buttons, the settings and exit popups, the icon-ad placeholder and
// the back key. Popups are guarded by running-action checks and PopupOpen, which is what keeps
// double taps and key repeats from opening or closing anything twice.
#include "overlay/Setting_Panel.h"

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "scenes/LevelScreen.h"

namespace {

constexpr float kMusicVolume = 0.17f;
constexpr float kEffectsOn = 1.f;
constexpr float kEffectsOff = 0.001f;  // never 0: a muted effect still plays, nearly silent
constexpr int kIconBannerMin = 20;     // the icon ad needs a banner taller than this
const char* const kTouchEnableKey = "Touch_Enable";
const char* const kReplaceKey = "Replace_Sceen";

void Play(const char* sound) {
    eng::audio().playEffect(sound, false, 1.f, 0.f, 1.f);
}

const char* Switch_Picture(bool on) {
    return on ? "BT_ON.png" : "BT_OFF.png";
}

// The point in `node`'s space, or false when the node is squashed to nothing (a closed popup):
// such a node covers no point at all.
bool To_Node_Space(const eng::Node* node, eng::Vec2 world, eng::Vec2& out) {
    const eng::Affine2D t = node->getNodeToWorldTransform();
    if (t.a * t.d - t.b * t.c == 0.f) return false;
    out = node->convertToNodeSpace(world);
    return true;
}

// A widget takes a touch when it is shown, idle and under the point (edges inside).
bool Widget_Hit(const eng::Node* widget, eng::Vec2 point) {
    return widget->isVisible() && !widget->isRunningAction() && widget->getBoundingBox().containsPoint(point);
}

}  // namespace

eng::Ref<Setting_Panel> Setting_Panel::create() {
    return eng::createAndInit<Setting_Panel>();
}

Setting_Panel::~Setting_Panel() = default;

bool Setting_Panel::init() {
    if (!eng::Layer::init()) return false;
    using namespace eng::act;

    BridgeClass::Hide_Banner_Ad();
    BridgeClass::Show_Top_Banner_Ad();
    PopupOpen = false;
    eng::audio().stopAllEffects();

    // Direction 1 is the only layout the game uses: corner buttons at the top left, inset by the
    // spare width of wide screens.
    Button_Origin[0] = static_cast<int>(50.f - Max_Gap_WIDTH);
    Button_Origin[1] = static_cast<int>(Max_Gap_HEIGHT + 1080.f);
    Button_Step[0] = 75;
    Button_Step[1] = 0;

    Holder_Layer = addChild(eng::Layer::create());
    Key_Timer = Holder_Layer->addChild(eng::Sprite::create());

    auto setting = eng::Sprite::create("BT_SETTING.png");
    setting->setPosition(static_cast<float>(Button_Origin[0]), static_cast<float>(Button_Origin[1]));
    setting->setScale(Item_Scale);
    Setting_Button = Holder_Layer->addChild(std::move(setting));

    auto back = eng::Sprite::create("BT_Back_Button.png");
    back->setPosition(static_cast<float>(Button_Origin[0] + Button_Step[0]),
                      static_cast<float>(Button_Origin[1] + Button_Step[1]));
    back->setScale(Item_Scale);
    Back_Button = Holder_Layer->addChild(std::move(back));

    auto icon = eng::Sprite::create("Icon_Ad.png");
    icon->setVisible(false);
    Icon_Placeholder = addChild(std::move(icon));
    Icon_Placeholder->runAction(
        repeat(seq(scaleTo(0.5f, 0.95f, 1.1f), scaleTo(0.5f, 1.0f, 1.05f)), eng::Node::kRepeatForever));

    Setting_Open = 0;
    Exit_Open = 0;
    Build_Setting_Popup();
    Build_Exit_Popup();

    Music_Switch->setVisible(true);
    Sound_Switch->setVisible(true);
    Setting_Button->setVisible(true);
    Back_Button->setVisible(true);
    // On the level selection there is nothing to go back to.
    if (Selected_Level == -1) Back_Button->setVisible(false);

    Icon_Position[0] = 80.f;
    Icon_Position[1] = 920.f;
    Icon_Placeholder->setPosition(Icon_Position[0], Icon_Position[1]);

    auto touches = eng::TouchAllAtOnceListener::create();
    touches->onTouchesBegan = [this](const std::vector<eng::Touch*>& t) { onTouchesBegan(t); };
    Touch_Listener = touches.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(touches), this);

    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [this](eng::KeyCode k) { onKeyReleased(k); };
    Key_Listener = keys.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(keys), this);
    return true;
}

void Setting_Panel::Build_Setting_Popup() {
    auto dim = eng::Sprite::create("Black_Screen.png");
    dim->setPosition(320.f, 568.f);
    dim->setScale(2.f);
    dim->setOpacity(0);
    Setting_Dim = Holder_Layer->addChild(std::move(dim));

    auto panel = eng::Sprite::create("BT_Setting_Popup.png");
    panel->setPosition(320.f, 370.f);
    panel->setScale(0.f);
    Setting_Popup = Holder_Layer->addChild(std::move(panel));

    const bool soundOn = eng::store().getBool(key::SoundOn);
    const bool musicOn = eng::store().getBool(key::MusicOn);

    auto sound = eng::Sprite::create(Switch_Picture(soundOn));
    sound->setPosition(422.f, 335.f);
    Sound_Switch = Setting_Popup->addChild(std::move(sound));

    auto music = eng::Sprite::create(Switch_Picture(musicOn));
    music->setPosition(422.f, 180.f);
    Music_Switch = Setting_Popup->addChild(std::move(music));

    auto close = eng::Sprite::create("BT_CLOSE.png");
    close->setPosition(590.f, 600.f);
    Close_Button = Setting_Popup->addChild(std::move(close));

    if (musicOn) eng::audio().setBackgroundMusicVolume(kMusicVolume);
}

void Setting_Panel::Build_Exit_Popup() {
    auto dim = eng::Sprite::create("Black_Screen.png");
    dim->setPosition(320.f, 568.f);
    dim->setScaleY(1.5f);
    dim->setOpacity(0);
    Exit_Dim = Holder_Layer->addChild(std::move(dim));

    auto panel = eng::Sprite::create("BT_EXIT_POPUP.png");
    panel->setPosition(320.f, 370.f);
    Exit_Popup = Holder_Layer->addChild(std::move(panel));

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    // Enabled only while the exit popup is up, so a closed (squashed) popup never takes a touch.
    menu->setEnabled(false);
    Exit_Menu = Exit_Popup->addChild(std::move(menu));

    auto item = [this](const char* picture, eng::Vec2 pos, void (Setting_Panel::*handler)()) {
        auto made = eng::MenuItemImage::create(picture, picture,
                                               [this, handler](eng::MenuItemImage*) { (this->*handler)(); });
        made->setPosition(pos);
        made->setScale(1.f);
        return Exit_Menu->addChild(std::move(made));
    };
    Yes_Item = item("BT_YES.png", {150.f, 120.f}, &Setting_Panel::Yes_Pressed);
    No_Item = item("BT_NO.png", {390.f, 120.f}, &Setting_Panel::No_Pressed);
    More_Item = item("BT_MORE1.png", {540.f, 120.f}, &Setting_Panel::More_Pressed);

    Exit_Popup->setScale(0.f, 0.f);
}

// --- scene-facing operations ---------------------------------------------------------------

void Setting_Panel::Show_All_Btn() {
    Setting_Button->setVisible(true);
    Back_Button->setVisible(true);
    Music_Switch->setVisible(true);
    Sound_Switch->setVisible(true);
}

void Setting_Panel::Hide_All_Btn() {
    Setting_Button->setVisible(false);
    Back_Button->setVisible(false);
    Music_Switch->setVisible(false);
    Sound_Switch->setVisible(false);
}

void Setting_Panel::Icon_Show() {
    Show_Icon_If_Allowed();
}

void Setting_Panel::Icon_Hide() {
    Icon_Placeholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
}

void Setting_Panel::Show_Icon_If_Allowed() {
    if (!Icon_Show_true || !Pelorin::isIconADLoaded() || Pelorin::getBannerHeight() <= kIconBannerMin) return;
    Icon_Placeholder->setPosition(Icon_Position[0], Icon_Position[1]);
    BridgeClass::Show_Icon_Ad(Icon_Position[0], Icon_Position[1] + 10.f + Device_Height, 105.f, 105.f);
    Icon_Placeholder->setVisible(true);
}

void Setting_Panel::Touch_Enable() {
    Touch_Listener->setEnabled(true);
}

void Setting_Panel::Touch_Disable() {
    Touch_Listener->setEnabled(false);
}

// --- popups ----------------------------------------------------------------------------------

void Setting_Panel::Open_Setting_Popup() {
    if (Setting_Popup->isRunningAction()) return;
    using namespace eng::act;
    Setting_Open = 1;
    PopupOpen = true;
    Touch_Disable();
    Setting_Popup->stopAllActions();
    Setting_Dim->stopAllActions();
    Play("PanelIn.mp3");
    Setting_Popup->runAction(
        easeBackOut(scaleTo(0.5f, static_cast<float>(static_cast<double>(Item_Scale) + 0.2))));
    Setting_Dim->runAction(seq(easeBackOut(fadeTo(0.2f, 200)), wait(0.3f), call([this] { Touch_Enable(); })));
    BridgeClass::Show_Box_Ad();
    Icon_Placeholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
}

void Setting_Panel::Close_Setting_Popup() {
    if (Setting_Popup->isRunningAction()) return;
    using namespace eng::act;
    Setting_Open = 0;
    Play("Button_Scale.mp3");
    Touch_Disable();
    Setting_Popup->stopAllActions();
    Setting_Dim->stopAllActions();
    Play("PanelOut.mp3");
    Setting_Popup->runAction(easeBackIn(scaleTo(0.5f, 0.f)));
    Setting_Dim->runAction(
        seq(fadeTo(0.5f, 0), wait(0.15f), call([this] { Touch_Enable(); }), call([this] { After_Close(); })));
}

void Setting_Panel::Open_Exit_Popup() {
    if (Exit_Popup->isRunningAction()) return;
    using namespace eng::act;
    Exit_Open = 1;
    PopupOpen = true;
    Touch_Disable();
    Exit_Popup->stopAllActions();
    Exit_Dim->stopAllActions();
    Exit_Menu->setEnabled(true);
    Play("PanelIn.mp3");
    Exit_Popup->runAction(
        easeBackOut(scaleTo(0.5f, static_cast<float>(static_cast<double>(Item_Scale) + 0.25))));
    Exit_Dim->runAction(seq(easeBackOut(fadeTo(0.2f, 200)), wait(0.3f), call([this] { Touch_Enable(); })));
    BridgeClass::Show_Box_Ad();
    Icon_Placeholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
}

void Setting_Panel::Close_Exit_Popup() {
    if (Exit_Popup->isRunningAction()) return;
    using namespace eng::act;
    Exit_Open = 0;
    Exit_Menu->setEnabled(false);
    Play("Button_Scale.mp3");
    Exit_Popup->stopAllActions();
    Exit_Dim->stopAllActions();
    Play("PanelOut.mp3");
    Exit_Popup->runAction(easeBackIn(scaleTo(0.5f, 0.f)));
    Exit_Dim->runAction(seq(fadeTo(0.2f, 0), wait(0.3f), call([this] { After_Close(); })));
}

void Setting_Panel::After_Close() {
    BridgeClass::Hide_Box_Ad();
    Show_Icon_If_Allowed();
    PopupOpen = false;
}

// --- exit popup items -------------------------------------------------------------------------

bool Setting_Panel::Exit_Items_Ready() const {
    return PopupOpen && Exit_Open == 1 && !Exit_Dim->isRunningAction();
}

void Setting_Panel::Yes_Pressed() {
    if (!Exit_Items_Ready()) return;
    using namespace eng::act;
    Key_Timer->stopAllActions();
    Key_Timer->runAction(wait(2.f));
    Yes_Item->runAction(seq(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)));
    PopupOpen = false;
    BridgeClass::Hide_Box_Ad();
    Play("Button_Scale.mp3");
    scheduleOnce([this](float) { Replace_Sceen(); }, kReplaceKey, 0.5f);
}

void Setting_Panel::No_Pressed() {
    if (!Exit_Items_Ready()) return;
    using namespace eng::act;
    Key_Timer->stopAllActions();
    Key_Timer->runAction(wait(2.f));
    No_Item->runAction(seq(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)));
    Close_Exit_Popup();
}

void Setting_Panel::More_Pressed() {
    if (!Exit_Items_Ready()) return;
    Close_Exit_Popup();
    BridgeClass::MoreGame();
}

void Setting_Panel::Replace_Sceen() {
    Icon_Placeholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
    BridgeClass::Hide_Box_Ad();
    Pelorin::removePelorinRewardListener();
    if (Selected_Level != -1) {
        Selected_Level = 0;
        eng::director().replaceScene(LevelScreen::createScene(), eng::Transition::fadeTilesBottomLeft(0.f));
    } else {
        // Confirmed on the level selection: leave the game.
        eng::director().end();
    }
}

// --- input ------------------------------------------------------------------------------------

void Setting_Panel::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    if (Setting_Button->isRunningAction() || Exit_Dim->isRunningAction() || Setting_Dim->isRunningAction())
        return;
    using namespace eng::act;

    const eng::Vec2 world = touches.front()->getLocation();
    eng::Vec2 corner;
    const bool cornerOk = To_Node_Space(Holder_Layer, world, corner);
    eng::Vec2 popup;
    const bool popupOk = To_Node_Space(Setting_Popup, world, popup);

    if (cornerOk && !PopupOpen && Widget_Hit(Back_Button, corner)) {
        Back_Button->runAction(
            seq(scaleTo(0.15f, 0.5f), scaleTo(0.15f, 0.6f), call([this] { Open_Exit_Popup(); })));
        Play("Button_Scale.mp3");
        Touch_Disable();
        unschedule(kTouchEnableKey);
        scheduleOnce([this](float) { Touch_Enable(); }, kTouchEnableKey, 0.3f);
        return;
    }
    if (cornerOk && !PopupOpen && Widget_Hit(Setting_Button, corner)) {
        Setting_Button->runAction(seq(scaleTo(0.15f, 0.5f), scaleTo(0.15f, 0.6f), wait(0.33f)));
        Open_Setting_Popup();
        return;
    }
    if (!popupOk || !PopupOpen) return;
    if (Widget_Hit(Music_Switch, popup)) {
        Toggle_Music();
        Play("Button_Scale.mp3");
        return;
    }
    if (Widget_Hit(Sound_Switch, popup)) {
        Toggle_Sound();
        Play("Button_Scale.mp3");
        return;
    }
    if (Widget_Hit(Close_Button, popup)) {
        Close_Button->runAction(seq(scaleTo(0.15f, 0.9f), scaleTo(0.15f, 1.0f)));
        Play("Button_Scale.mp3");
        Close_Setting_Popup();
    }
}

void Setting_Panel::Toggle_Music() {
    if (eng::store().getBool(key::MusicOn)) {
        eng::store().setBool(key::MusicOn, false);
        eng::store().flush();
        Music_Switch->setTexture("BT_OFF.png");
        eng::audio().setBackgroundMusicVolume(0.f);
    } else {
        eng::store().setBool(key::MusicOn, true);
        eng::store().flush();
        eng::audio().setBackgroundMusicVolume(kMusicVolume);
        Music_Switch->setTexture("BT_ON.png");
    }
}

void Setting_Panel::Toggle_Sound() {
    if (!eng::store().getBool(key::SoundOn)) {
        eng::store().setBool(key::SoundOn, true);
        eng::store().flush();
        eng::audio().setEffectsVolume(kEffectsOn);
        Sound_Switch->setTexture("BT_ON.png");
    } else {
        eng::store().setBool(key::SoundOn, false);
        eng::store().flush();
        Sound_Switch->setTexture("BT_OFF.png");
        eng::audio().setEffectsVolume(kEffectsOff);
    }
}

void Setting_Panel::onKeyReleased(eng::KeyCode key) {
    // One key per 2 s: releases while the wait runs are dropped.
    if (Key_Timer->isRunningAction()) return;
    Key_Timer->runAction(eng::act::wait(2.f));
    eng::log("Key with keycode %d released", static_cast<int>(key));
    if (key != eng::KeyCode::Back || Setting_Open == 1) return;
    // While the settings popup or its dim still animates (its close drops PopupOpen at the end)
    // an exit popup opened now would be left without PopupOpen: dead items, taps going through.
    if (Setting_Popup->isRunningAction() || Setting_Dim->isRunningAction()) return;
    if (Exit_Open == 1) {
        Close_Exit_Popup();
    } else {
        Open_Exit_Popup();
    }
}
