// The gate from the scenes to the outside: every ad placement forwards to Pelorin; the top banner
// is shown only while online; scaleMyView works out each frame how far the scene is squeezed for
// a top banner.
#include "bridge/BridgeClass.h"

#include "app/Globals.h"
#include "bridge/AppJavaClasses.h"
#include "bridge/Pelorin.h"
#include "engine/java/JavaGate.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace {

// A reported height above this means a banner is up.
constexpr int kBannerShownAbove = 20;

constexpr const char* kJavaClockKey = "BridgeClass.javaClock";

// Off-phone the simulated SDK's delays (the rewarded ad) run on game time: an engine timer
// hands the current gate the director's clock once a frame. It is set up the first time the
// bridge is used while an engine runs, and again for a new engine. The bridge is used on the
// main thread only.
void keepJavaClock() {
    eng::Engine* engine = eng::Engine::instance();
    if (!engine || engine->scheduler.isScheduled(nullptr, kJavaClockKey)) return;
    engine->scheduler.schedule(
        [](float) {
            if (eng::Engine* e = eng::Engine::instance())
                eng::javaGate().advanceTo(e->director.getTotalTime());
        },
        nullptr, kJavaClockKey, 0.f, eng::Scheduler::kRepeatForever, 0.f, false);
}

float designHeight() {
    eng::Engine* engine = eng::Engine::instance();
    return engine ? engine->director.getWinSize().height : 1136.f;
}

}  // namespace

bool BridgeClass::isConnected() {
    keepJavaClock();
    std::optional<bool> online =
        eng::javaGate().callBoolean(eng::JavaMethod{appjava::kConnectivity, "isConnectedToInternet", "()Z"});
    if (!online) return false;
    eng::log("is connected: %d", *online ? 1 : 0);
    return *online;
}

void BridgeClass::Show_Top_Banner_Ad() {
    keepJavaClock();
    Pelorin::hideRectangleBanner();
    if (isConnected()) Pelorin::showBannerAdsTop();
}

void BridgeClass::Hide_Box_Ad() {
    keepJavaClock();
    Show_Top_Banner_Ad();
}

void BridgeClass::Show_Box_Ad() {
    keepJavaClock();
    Pelorin::showRectangleBanner(1);
    Pelorin::hideBannerAds();
    Pelorin::hideIconAd();
}

void BridgeClass::Hide_Banner_Ad() {
    keepJavaClock();
    Pelorin::hideBannerAds();
}

void BridgeClass::Show_Icon_Ad(float x, float y, float w, float h) {
    keepJavaClock();
    const float bannerHeight = static_cast<float>(Pelorin::getBannerHeight());
    // Lower the icon by the banner's share of its height, as the banner squeezes the scene.
    Pelorin::showIconAd(x, y - bannerHeight * y / designHeight(), w, h);
}

void BridgeClass::Hide_Icon_Ad() {
    keepJavaClock();
    Pelorin::hideIconAd();
}

void BridgeClass::Show_Admob_FullAd() {
    keepJavaClock();
    Pelorin::showInterstitialAds();
}

void BridgeClass::Show_Overlay_Ad() {
    keepJavaClock();
    Pelorin::ShowOverlayAD();
}

void BridgeClass::Show_Reward_Ad() {
    keepJavaClock();
    Pelorin::showRewardAds();
}

void BridgeClass::MoreGame() {
    keepJavaClock();
    Pelorin::showMoreApps();
}

float BridgeClass::scaleMyView() {
    keepJavaClock();
    const float fallback = Max_ScaleY;
    // Asked afresh every frame: the banner and the network come and go on their own.
    if (Pelorin::getBannerHeight() > kBannerShownAbove && isConnected()) {
        const float bannerHeight = static_cast<float>(Pelorin::getBannerHeight());
        Max_Gap_HEIGHT = 0.f;
        Device_Height = Store_scale;
        IS_NET_ON = true;
        return 1.f - bannerHeight / designHeight();
    }
    if (!isConnected() && IS_NET_ON) {
        // Offline this only takes the box away; the banner goes next.
        Show_Top_Banner_Ad();
        Pelorin::hideBannerAds();
        IS_NET_ON = false;
    }
    Device_Height = Store_Height;
    return fallback;
}

void BridgeClass::Screen_Name(const std::string& name) {
    keepJavaClock();
    eng::javaGate().callVoid(eng::JavaMethod{appjava::kActivity, "Screen_View_Name", "(Ljava/lang/String;)V"},
                             std::string_view(name));
}
