// The scene overlay: settings and back corner buttons, the settings popup with the music and
// sound switches, the exit popup (back key or back button), the icon-ad placeholder, and the ad
// placements that go with opening and closing popups. The only handler of the back key.
#pragma once

#include <vector>

#include "engine/runtime/Input.h"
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
    eng::Sprite* Setting_Dim = nullptr;
    eng::Sprite* Key_Timer = nullptr;
    eng::Sprite* Back_Button = nullptr;
    eng::Sprite* Music_Switch = nullptr;
    eng::Sprite* Sound_Switch = nullptr;
    eng::Sprite* Close_Button = nullptr;
    eng::Sprite* Setting_Button = nullptr;
    eng::Sprite* Setting_Popup = nullptr;
    eng::Sprite* Icon_Placeholder = nullptr;
    eng::Sprite* Exit_Dim = nullptr;
    eng::Sprite* Exit_Popup = nullptr;
    eng::MenuItemImage* Yes_Item = nullptr;
    eng::MenuItemImage* No_Item = nullptr;
    eng::MenuItemImage* More_Item = nullptr;
    eng::Menu* Exit_Menu = nullptr;
    eng::Layer* Holder_Layer = nullptr;
    int Button_Origin[2] = {0, 0};
    int Button_Step[2] = {75, 0};
    int Setting_Open = 0;
    int Exit_Open = 0;
    float Icon_Position[2] = {80.f, 920.f};
    eng::TouchAllAtOnceListener* Touch_Listener = nullptr;
    eng::KeyboardListener* Key_Listener = nullptr;

protected:
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    virtual void onKeyReleased(eng::KeyCode key);
    void After_Close();

private:
    void Build_Setting_Popup();
    void Build_Exit_Popup();
    void Yes_Pressed();
    void No_Pressed();
    void More_Pressed();
    // The exit items act only while their popup is up and settled.
    bool Exit_Items_Ready() const;
    // Shows the icon ad and its placeholder when the icon may be shown and a banner is up.
    void Show_Icon_If_Allowed();
    void Toggle_Music();
    void Toggle_Sound();
};
