// The scene overlay: settings and back corner buttons, the settings popup with the music and
// sound switches, the exit popup (back key or back button), the icon-ad placeholder, and the ad
// placements that go with opening and closing popups. The only handler of the back key.
#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Input.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class Setting_Panel : public eng::Layer {
public:
    static eng::Ref<Setting_Panel> create();
    ~Setting_Panel() override;
    bool init() override;

    void Show_All_Btn();
    void Hide_All_Btn();
    void Icon_Show();
    void Icon_Hide();
    void Open_Exit_Popup();
    void Close_Exit_Popup();
    void Open_Setting_Popup();
    void Close_Setting_Popup();
    void Touch_Enable();
    void Touch_Disable();
    void Replace_Sceen();

    // Fields (non-owning; the nodes belong to the scene graph), in declaration order.
    eng::Sprite* settingDim = nullptr;
    eng::Sprite* keyTimer = nullptr;
    eng::Sprite* backButton = nullptr;
    eng::Sprite* musicSwitch = nullptr;
    eng::Sprite* soundSwitch = nullptr;
    eng::Sprite* closeButton = nullptr;
    eng::Sprite* settingButton = nullptr;
    eng::Sprite* settingPopup = nullptr;
    eng::Sprite* iconPlaceholder = nullptr;
    eng::Sprite* exitDim = nullptr;
    eng::Sprite* exitPopup = nullptr;
    eng::MenuItemImage* yesItem = nullptr;
    eng::MenuItemImage* noItem = nullptr;
    eng::MenuItemImage* moreItem = nullptr;
    eng::Menu* exitMenu = nullptr;
    eng::Layer* holderLayer = nullptr;
    int buttonOrigin[2] = {0, 0};
    int buttonStep[2] = {75, 0};
    int settingOpen = 0;
    int exitOpen = 0;
    float iconPosition[2] = {80.f, 920.f};
    eng::TouchAllAtOnceListener* touchListener = nullptr;
    eng::KeyboardListener* keyListener = nullptr;

protected:
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    virtual void onKeyReleased(eng::KeyCode key);
    void afterClose();

private:
    void buildSettingPopup();
    void buildExitPopup();
    void yesPressed();
    void noPressed();
    void morePressed();
    // The exit items act only while their popup is up and settled.
    bool exitItemsReady() const;
    // The overlay's scene is going out: no popup opens any more.
    bool sceneLeaving() const;
    // What opening and closing either popup share: input off while it grows to `scale` over
    // its dim and on again as the dim settles, the box ad in place of the icon ad; closing
    // shrinks it away while `dimOut` runs on its dim.
    void openPopup(eng::Sprite* popup, eng::Sprite* dim, float scale);
    void closePopup(eng::Sprite* popup, eng::Sprite* dim, eng::ActionRef dimOut);
    // Shows the icon ad and its placeholder when the icon may be shown and a banner is up.
    void showIconIfAllowed();
    void toggleMusic();
    void toggleSound();
};
