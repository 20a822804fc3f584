// The one gate from the scenes to the outside: ad placements, the activity's screen name and the
// connectivity check, plus the per-frame banner squeeze.
#pragma once

#include <string>

class BridgeClass {
public:
    static void Show_Top_Banner_Ad();
    static void Hide_Box_Ad();
    static void Show_Box_Ad();
    static void Hide_Banner_Ad();
    static void Show_Icon_Ad(float x, float y, float w, float h);
    static void Hide_Icon_Ad();
    static void Show_Admob_FullAd();
    static void Show_Overlay_Ad();
    static void Show_Reward_Ad();
    static void MoreGame();
    // The scene's vertical scale for this frame; sets Device_Height (and IS_NET_ON). With a
    // banner above 20 while online: Max_ScaleY * (1 - h / 1136), offset Store_Height (the frame
    // centred below the banner); otherwise Max_ScaleY at Store_Height.
    static float scaleMyView();
    static void Screen_Name(const std::string& name);
    // "isConnectedToInternet" through the gate; logs "is connected: %d" when resolvable.
    static bool isConnected();
};
