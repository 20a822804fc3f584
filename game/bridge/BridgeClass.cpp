// Placeholder until the bridge lands: every placement does nothing.
#include "bridge/BridgeClass.h"

#include "app/Globals.h"

void BridgeClass::Show_Top_Banner_Ad() {}
void BridgeClass::Hide_Box_Ad() {}
void BridgeClass::Show_Box_Ad() {}
void BridgeClass::Hide_Banner_Ad() {}
void BridgeClass::Show_Icon_Ad(float, float, float, float) {}
void BridgeClass::Hide_Icon_Ad() {}
void BridgeClass::Show_Admob_FullAd() {}
void BridgeClass::Show_Overlay_Ad() {}
void BridgeClass::Show_Reward_Ad() {}
void BridgeClass::MoreGame() {}
float BridgeClass::scaleMyView() {
    Device_Height = Store_Height;
    return Max_ScaleY;
}
void BridgeClass::Screen_Name(const std::string&) {}
bool BridgeClass::isConnected() { return false; }
