// The scene overlay: corner buttons, the settings and exit popups, the icon-ad placeholder and
// the back key. Popups are guarded by running-action checks and PopupOpen, which is what keeps
// double taps and key repeats from opening or closing anything twice.
#include "overlay/Setting_Panel.h"

#include "app/Design.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr float kEffectsOn = 1.f;
constexpr float kEffectsOff = 0.001f;  // never 0: a muted effect still plays, nearly silent
constexpr int kIconBannerMin = 20;     // the icon ad needs a banner taller than this
// Keys under which delayed calls are scheduled. kTouchEnableKey is also used to cancel a pending
// call before a new one is set.
const char* const kTouchEnableKey = "Touch_Enable";
const char* const kReplaceKey = "Replace_Sceen";

const char* switchPicture(bool on) {
    return on ? "BT_ON.png" : "BT_OFF.png";
}

// The point in `node`'s space, or false when the node is squashed to nothing (a closed popup):
// such a node covers no point at all.
bool toNodeSpace(const eng::Node* node, eng::Vec2 world, eng::Vec2& out) {
    // A zero determinant means the transform cannot be inverted, so it is tested before
    // converting. A popup scaled to 0 has a = b = c = d = 0 and is turned away here, with `out`
    // left untouched.
    const eng::Affine2D t = node->getNodeToWorldTransform();
    if (t.a * t.d - t.b * t.c == 0.f) return false;
    out = node->convertToNodeSpace(world);
    return true;
}

// A widget takes a touch when it is shown, idle and under the point (edges inside).
bool widgetHit(const eng::Node* widget, eng::Vec2 point) {
    // `point` has to be in the space of the widget's parent, since that is the space of the
    // bounding box. Corner buttons are therefore tested in holderLayer's space and the switches in
    // settingPopup's.
    return widget->isVisible() && !widget->isRunningAction() && widget->getBoundingBox().containsPoint(point);
}

}  // namespace

eng::Ref<Setting_Panel> Setting_Panel::create() {
    return eng::createAndInit<Setting_Panel>();
}

Setting_Panel::~Setting_Panel() = default;

// Builds the overlay closed: both popups are made at scale 0 with transparent dims, PopupOpen is
// cleared, and the input listeners are added last, once every node their handlers use exists.
bool Setting_Panel::init() {
    if (!eng::Layer::init()) return false;
    using namespace eng::act;

    BridgeClass::Hide_Banner_Ad();
    BridgeClass::Show_Top_Banner_Ad();
    PopupOpen = false;
    eng::audio().stopAllEffects();

    // Direction 1 is the only layout the game uses: corner buttons at the top left, inset by the
    // spare width of wide screens.
    buttonOrigin[0] = static_cast<int>(50.f - Max_Gap_WIDTH);
    // The casts drop fractions. With both gaps at 0 the settings button sits at (50, 1080) and,
    // one step of 75 further right, the back button at (125, 1080).
    buttonOrigin[1] = static_cast<int>(Max_Gap_HEIGHT + 1080.f);
    buttonStep[0] = 75;
    buttonStep[1] = 0;

    holderLayer = addChild(eng::Layer::create());
    // A sprite without a picture that serves as a clock: while a wait action runs on it,
    // onKeyReleased drops keys.
    keyTimer = holderLayer->addChild(eng::Sprite::create());

    const eng::Vec2 origin{static_cast<float>(buttonOrigin[0]), static_cast<float>(buttonOrigin[1])};
    const eng::Vec2 step{static_cast<float>(buttonStep[0]), static_cast<float>(buttonStep[1])};
    settingButton = addSprite(holderLayer, "BT_SETTING.png", origin, Item_Scale);
    backButton = addSprite(holderLayer, "BT_Back_Button.png", origin + step, Item_Scale);

    // Child of the panel itself, not of holderLayer. Its endless pulse starts while it is still
    // hidden, so showing it later needs nothing but setVisible.
    iconPlaceholder = addHiddenSprite(this, "Icon_Ad.png", {0, 0});
    iconPlaceholder->runAction(
        repeat(seq(scaleTo(0.5f, 0.95f, 1.1f), scaleTo(0.5f, 1.0f, 1.05f)), eng::Node::kRepeatForever));

    settingOpen = 0;
    exitOpen = 0;
    buildSettingPopup();
    buildExitPopup();

    musicSwitch->setVisible(true);
    soundSwitch->setVisible(true);
    settingButton->setVisible(true);
    backButton->setVisible(true);
    // On the level selection there is nothing to go back to.
    if (Selected_Level == -1) backButton->setVisible(false);

    // Kept in a field because showIconIfAllowed places both the placeholder and the real ad from
    // it.
    iconPosition[0] = 80.f;
    iconPosition[1] = 920.f;
    iconPlaceholder->setPosition(iconPosition[0], iconPosition[1]);

    auto touches = eng::TouchAllAtOnceListener::create();
    touches->onTouchesBegan = [this](const std::vector<eng::Touch*>& t) { onTouchesBegan(t); };
    // The reference is moved into the dispatcher below, so this plain pointer is what Touch_Enable
    // and Touch_Disable use. It relies on the dispatcher keeping the listener.
    touchListener = touches.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(touches), this);

    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [this](eng::KeyCode k) { onKeyReleased(k); };
    keyListener = keys.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(keys), this);
    return true;
}

void Setting_Panel::buildSettingPopup() {
    settingDim = addSprite(holderLayer, "Black_Screen.png", kDesignCentre, 2.f);
    settingDim->setOpacity(0);
    // Scale 0 is the closed state. The switches and the close button are its children, so they
    // grow and shrink with it and have their positions in its space.
    settingPopup = addSprite(holderLayer, "BT_Setting_Popup.png", {320.f, 370.f}, 0.f);

    const bool soundOn = eng::store().getBool(key::SoundOn);
    const bool musicOn = eng::store().getBool(key::MusicOn);

    soundSwitch = addSprite(settingPopup, switchPicture(soundOn), {422.f, 335.f});
    musicSwitch = addSprite(settingPopup, switchPicture(musicOn), {422.f, 180.f});
    closeButton = addSprite(settingPopup, "BT_CLOSE.png", {590.f, 600.f});

    // With music switched off the volume is left as it is here; toggleMusic is what sets it to 0.
    if (musicOn) eng::audio().setBackgroundMusicVolume(kMenuMusicVolume);
}

void Setting_Panel::buildExitPopup() {
    exitDim = addSprite(holderLayer, "Black_Screen.png", kDesignCentre);
    exitDim->setScaleY(1.5f);
    exitDim->setOpacity(0);
    exitPopup = addSprite(holderLayer, "BT_EXIT_POPUP.png", {320.f, 370.f});

    auto menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    // Enabled only while the exit popup is up, so a closed (squashed) popup never takes a touch.
    menu->setEnabled(false);
    exitMenu = exitPopup->addChild(std::move(menu));

    // Makes one menu item with the same picture for both of its states and ties its tap to a
    // member function of this panel.
    auto item = [this](const char* picture, eng::Vec2 pos, void (Setting_Panel::*handler)()) {
        auto made = eng::MenuItemImage::create(picture, picture,
                                               [this, handler](eng::MenuItemImage*) { (this->*handler)(); });
        made->setPosition(pos);
        made->setScale(1.f);
        return exitMenu->addChild(std::move(made));
    };
    yesItem = item("BT_YES.png", {150.f, 120.f}, &Setting_Panel::yesPressed);
    noItem = item("BT_NO.png", {390.f, 120.f}, &Setting_Panel::noPressed);
    moreItem = item("BT_MORE1.png", {540.f, 120.f}, &Setting_Panel::morePressed);

    // Squashed to the closed state; openPopup later scales it up from here.
    exitPopup->setScale(0.f, 0.f);
}

// --- scene-facing operations ---------------------------------------------------------------

void Setting_Panel::Show_All_Btn() {
    settingButton->setVisible(true);
    backButton->setVisible(true);
    musicSwitch->setVisible(true);
    soundSwitch->setVisible(true);
}

// A hidden button also stops taking touches, because widgetHit asks for visibility. The back key
// does not look at visibility, so it can still open the exit popup.
void Setting_Panel::Hide_All_Btn() {
    settingButton->setVisible(false);
    backButton->setVisible(false);
    musicSwitch->setVisible(false);
    soundSwitch->setVisible(false);
}

void Setting_Panel::Icon_Show() {
    showIconIfAllowed();
}

void Setting_Panel::Icon_Hide() {
    iconPlaceholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
}

void Setting_Panel::showIconIfAllowed() {
    // The comparison is strict: a banner height of 20 shows no icon, 21 does. If a condition fails
    // nothing changes, so an icon already hidden stays hidden.
    if (!Icon_Show_true || !Pelorin::isIconADLoaded() || Pelorin::getBannerHeight() <= kIconBannerMin) return;
    iconPlaceholder->setPosition(iconPosition[0], iconPosition[1]);
    // The ad is asked for 10 units plus Device_Height above the placeholder's y: with
    // iconPosition[1] at 920 and Device_Height at 0 that gives 930.
    BridgeClass::Show_Icon_Ad(iconPosition[0], iconPosition[1] + 10.f + Device_Height, 105.f, 105.f);
    iconPlaceholder->setVisible(true);
}

void Setting_Panel::Touch_Enable() {
    touchListener->setEnabled(true);
}

void Setting_Panel::Touch_Disable() {
    // Stops the corner buttons, switches and close button, which share this listener. The exit
    // popup's menu and the back key are not governed by it.
    touchListener->setEnabled(false);
}

// --- popups ----------------------------------------------------------------------------------

// True while the scene holding this overlay is going out in a transition: a popup opened now (by
// a bounce that began just before) would set PopupOpen over the incoming scene, which then ignores
// its own buttons.
bool Setting_Panel::sceneLeaving() const {
    // A panel that is in no scene counts as not leaving.
    const eng::Scene* mine = getScene();
    return mine && eng::director().getOutgoingScene() == mine;
}

void Setting_Panel::openPopup(eng::Sprite* popup, eng::Sprite* dim, float scale) {
    using namespace eng::act;
    // Set before the animation starts, so the corner buttons are shut out from the first frame. It
    // stays set until afterClose or yesPressed clears it.
    PopupOpen = true;
    Touch_Disable();
    popup->stopAllActions();
    dim->stopAllActions();
    eng::audio().playEffect("PanelIn.mp3");
    popup->runAction(easeBackOut(scaleTo(0.5f, scale)));
    // The fade and the wait add up to 0.2 + 0.3 = 0.5 s, the time the popup needs to grow, so
    // touches return when it has its full size.
    dim->runAction(seq(easeBackOut(fadeTo(0.2f, 200)), wait(0.3f), call([this] { Touch_Enable(); })));
    BridgeClass::Show_Box_Ad();
    iconPlaceholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
}

// Shared closing half. `dimOut` has to end in afterClose: PopupOpen is still true here, and
// without that call the corner buttons would stay dead.
void Setting_Panel::closePopup(eng::Sprite* popup, eng::Sprite* dim, eng::ActionRef dimOut) {
    eng::audio().playEffect("Button_Scale.mp3");
    popup->stopAllActions();
    dim->stopAllActions();
    eng::audio().playEffect("PanelOut.mp3");
    popup->runAction(eng::act::easeBackIn(eng::act::scaleTo(0.5f, 0.f)));
    dim->runAction(std::move(dimOut));
}

void Setting_Panel::Open_Setting_Popup() {
    if (settingPopup->isRunningAction() || sceneLeaving()) return;
    settingOpen = 1;
    // The target scale is added up in double and then narrowed to float.
    openPopup(settingPopup, settingDim, static_cast<float>(static_cast<double>(Item_Scale) + 0.2));
}

void Setting_Panel::Close_Setting_Popup() {
    if (settingPopup->isRunningAction()) return;
    using namespace eng::act;
    // Cleared at once, while PopupOpen stays true until the dim has faded. In between,
    // onKeyReleased relies on the running actions to hold off the back key.
    settingOpen = 0;
    Touch_Disable();
    // The dim's sequence lasts 0.5 + 0.15 = 0.65 s against the popup's 0.5 s, so the popup is
    // fully squashed before touches return and PopupOpen drops.
    closePopup(
        settingPopup, settingDim,
        seq(fadeTo(0.5f, 0), wait(0.15f), call([this] { Touch_Enable(); }), call([this] { afterClose(); })));
}

void Setting_Panel::Open_Exit_Popup() {
    if (exitPopup->isRunningAction() || sceneLeaving()) return;
    exitOpen = 1;
    // The menu gets touches from now on, but exitItemsReady refuses them until the dim's sequence
    // has finished.
    exitMenu->setEnabled(true);
    openPopup(exitPopup, exitDim, static_cast<float>(static_cast<double>(Item_Scale) + 0.25));
}

void Setting_Panel::Close_Exit_Popup() {
    if (exitPopup->isRunningAction()) return;
    using namespace eng::act;
    exitOpen = 0;
    exitMenu->setEnabled(false);
    // The sequence takes 0.2 + 0.3 = 0.5 s, as long as the popup takes to shrink. The touch
    // listener is not switched off here; onTouchesBegan ignores touches while exitDim runs.
    closePopup(exitPopup, exitDim, seq(fadeTo(0.2f, 0), wait(0.3f), call([this] { afterClose(); })));
}

// Undoes what openPopup did to the ads and then frees the corner buttons. The icon comes back only
// if showIconIfAllowed still finds its conditions met.
void Setting_Panel::afterClose() {
    BridgeClass::Hide_Box_Ad();
    showIconIfAllowed();
    PopupOpen = false;
}

// --- exit popup items -------------------------------------------------------------------------

bool Setting_Panel::exitItemsReady() const {
    // The dim runs an action during both opening and closing, so a tap on an item counts only
    // while the popup stands still and fully open.
    return PopupOpen && exitOpen == 1 && !exitDim->isRunningAction();
}

void Setting_Panel::yesPressed() {
    if (!exitItemsReady()) return;
    using namespace eng::act;
    // Restarts the key lock. Its 2 s outlast the 0.5 s until Replace_Sceen, so the back key cannot
    // close the popup in between.
    keyTimer->stopAllActions();
    keyTimer->runAction(wait(2.f));
    yesItem->runAction(seq(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)));
    // Makes exitItemsReady fail from here on, so a second tap on an item does nothing while the
    // scene change is pending.
    PopupOpen = false;
    BridgeClass::Hide_Box_Ad();
    eng::audio().playEffect("Button_Scale.mp3");
    scheduleOnce([this](float) { Replace_Sceen(); }, kReplaceKey, 0.5f);
}

void Setting_Panel::noPressed() {
    if (!exitItemsReady()) return;
    using namespace eng::act;
    keyTimer->stopAllActions();
    keyTimer->runAction(wait(2.f));
    noItem->runAction(seq(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)));
    // Sets exitOpen to 0 and starts the dim's fade, either of which makes exitItemsReady refuse
    // further taps.
    Close_Exit_Popup();
}

void Setting_Panel::morePressed() {
    if (!exitItemsReady()) return;
    // The close is started before MoreGame is called, so the popup is already on its way out and a
    // repeated tap is refused.
    Close_Exit_Popup();
    BridgeClass::MoreGame();
}

void Setting_Panel::Replace_Sceen() {
    iconPlaceholder->setVisible(false);
    BridgeClass::Hide_Icon_Ad();
    BridgeClass::Hide_Box_Ad();
    Pelorin::removePelorinRewardListener();
    // Any value but -1 leads back to the level selection. Selected_Level is set to 0 before
    // levelScreen() is called, so code run by that call sees the new value.
    if (Selected_Level != -1) {
        Selected_Level = 0;
        eng::director().replaceScene(scenes::levelScreen(), eng::Transition::fadeTilesBottomLeft(0.f));
    } else {
        // Confirmed on the level selection: leave the game.
        eng::director().end();
    }
}

// --- input ------------------------------------------------------------------------------------

void Setting_Panel::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // Only the first touch of the batch is looked at; further fingers are ignored.
    if (touches.empty() || !touches.front()) return;
    // Both dims animate through the opening and closing of their popups, so this drops touches
    // during either, even if the listener is already enabled again.
    if (settingButton->isRunningAction() || exitDim->isRunningAction() || settingDim->isRunningAction())
        return;
    using namespace eng::act;

    const eng::Vec2 world = touches.front()->getLocation();
    eng::Vec2 corner;
    const bool cornerOk = toNodeSpace(holderLayer, world, corner);
    eng::Vec2 popup;
    const bool popupOk = toNodeSpace(settingPopup, world, popup);

    if (cornerOk && !PopupOpen && widgetHit(backButton, corner)) {
        // The bounce takes 0.15 + 0.15 = 0.3 s and the popup opens at its end. Until then
        // PopupOpen is still false, so the running bounce and the disabled listener keep a second
        // tap out.
        backButton->runAction(
            seq(scaleTo(0.15f, 0.5f), scaleTo(0.15f, 0.6f), call([this] { Open_Exit_Popup(); })));
        eng::audio().playEffect("Button_Scale.mp3");
        Touch_Disable();
        // Cancels an earlier pending call so that the 0.3 s count from this tap.
        unschedule(kTouchEnableKey);
        scheduleOnce([this](float) { Touch_Enable(); }, kTouchEnableKey, 0.3f);
        return;
    }
    if (cornerOk && !PopupOpen && widgetHit(settingButton, corner)) {
        // The popup opens at once, next to the bounce. The added wait keeps the button busy for
        // 0.15 + 0.15 + 0.33 = 0.63 s, during which the check at the top drops touches.
        settingButton->runAction(seq(scaleTo(0.15f, 0.5f), scaleTo(0.15f, 0.6f), wait(0.33f)));
        Open_Setting_Popup();
        return;
    }
    // With the exit popup up, PopupOpen is true too, but the settings popup is squashed, so
    // popupOk is false and its switches are not reached.
    if (!popupOk || !PopupOpen) return;
    if (widgetHit(musicSwitch, popup)) {
        toggleMusic();
        eng::audio().playEffect("Button_Scale.mp3");
        return;
    }
    if (widgetHit(soundSwitch, popup)) {
        toggleSound();
        eng::audio().playEffect("Button_Scale.mp3");
        return;
    }
    if (widgetHit(closeButton, popup)) {
        closeButton->runAction(seq(scaleTo(0.15f, 0.9f), scaleTo(0.15f, 1.0f)));
        eng::audio().playEffect("Button_Scale.mp3");
        Close_Setting_Popup();
    }
}

void Setting_Panel::toggleMusic() {
    if (eng::store().getBool(key::MusicOn)) {
        eng::store().setBool(key::MusicOn, false);
        eng::store().flush();
        musicSwitch->setTexture("BT_OFF.png");
        // The track is turned down to 0, not stopped, so switching music on again needs no more
        // than a volume change.
        eng::audio().setBackgroundMusicVolume(0.f);
    } else {
        eng::store().setBool(key::MusicOn, true);
        eng::store().flush();
        eng::audio().setBackgroundMusicVolume(kMenuMusicVolume);
        musicSwitch->setTexture("BT_ON.png");
    }
}

// Saves the choice, flushes it at once and sets the new volume. The caller plays the click
// afterwards, so it is heard at volume 1 after switching on and at 0.001 after switching off.
void Setting_Panel::toggleSound() {
    if (!eng::store().getBool(key::SoundOn)) {
        eng::store().setBool(key::SoundOn, true);
        eng::store().flush();
        eng::audio().setEffectsVolume(kEffectsOn);
        soundSwitch->setTexture("BT_ON.png");
    } else {
        eng::store().setBool(key::SoundOn, false);
        eng::store().flush();
        soundSwitch->setTexture("BT_OFF.png");
        eng::audio().setEffectsVolume(kEffectsOff);
    }
}

void Setting_Panel::onKeyReleased(eng::KeyCode key) {
    // One key per 2 s: releases while the wait runs are dropped.
    if (keyTimer->isRunningAction()) return;
    // Started before the key is examined, so a release of some other key also holds off the back
    // key for 2 s.
    keyTimer->runAction(eng::act::wait(2.f));
    eng::log("Key with keycode %d released", static_cast<int>(key));
    // With the settings popup open the back key does nothing; that popup is closed with its own
    // button.
    if (key != eng::KeyCode::Back || settingOpen == 1) return;
    // While the settings popup or its dim still animates (its close drops PopupOpen at the end)
    // an exit popup opened now would be left without PopupOpen: dead items, taps going through.
    if (settingPopup->isRunningAction() || settingDim->isRunningAction()) return;
    // The back key toggles the exit popup. Open_Exit_Popup and Close_Exit_Popup still refuse while
    // that popup is animating.
    if (exitOpen == 1) {
        Close_Exit_Popup();
    } else {
        Open_Exit_Popup();
    }
}
