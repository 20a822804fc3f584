// Placeholder until the overlay lands.
#include "overlay/Setting_Panel.h"

eng::Ref<Setting_Panel> Setting_Panel::create() { return eng::createAndInit<Setting_Panel>(); }
Setting_Panel::~Setting_Panel() = default;
bool Setting_Panel::init() { return eng::Layer::init(); }
void Setting_Panel::Show_All_Btn() {}
void Setting_Panel::Hide_All_Btn() {}
void Setting_Panel::Icon_Show() {}
void Setting_Panel::Icon_Hide() {}
void Setting_Panel::Open_Exit_Popup() {}
void Setting_Panel::Close_Exit_Popup() {}
void Setting_Panel::Open_Setting_Popup() {}
void Setting_Panel::Close_Setting_Popup() {}
void Setting_Panel::Touch_Enable() {}
void Setting_Panel::Touch_Disable() {}
void Setting_Panel::Replace_Sceen() {}
void Setting_Panel::onTouchesBegan(const std::vector<eng::Touch*>&) {}
void Setting_Panel::onKeyReleased(eng::KeyCode) {}
void Setting_Panel::After_Close() {}
