// The gate from the scenes to the outside: every ad placement forwards to Pelorin; the top banner
// is shown only while online; scaleMyView works out each frame how far the scene is squeezed for
// a top banner.
#include "bridge/BridgeClass.h"

#include "app/Globals.h"
#include "bridge/AppJavaClasses.h"
#include "bridge/Pelorin.h"
#include "engine/core/Log.h"
#include "engine/java/JavaGate.h"
#include "engine/runtime/Engine.h"

namespace {

// A reported height above this means a banner is up.
constexpr int kBannerShownAbove = 20;

float designHeight() {
    eng::Engine* engine = eng::Engine::instance();
    return engine ? engine->director.getWinSize().height : 1136.f;
}

float designWidth() {
    eng::Engine* engine = eng::Engine::instance();
    return engine ? engine->director.getWinSize().width : 640.f;
}

}  // namespace

bool BridgeClass::isConnected() {
    std::optional<bool> online =
        eng::javaGate().callBoolean(eng::JavaMethod{appjava::kConnectivity, "isConnectedToInternet", "()Z"});
    if (!online) return false;
    eng::log("is connected: %d", *online ? 1 : 0);
    return *online;
}

void BridgeClass::Show_Top_Banner_Ad() {
    Pelorin::hideRectangleBanner();
    if (isConnected()) Pelorin::showBannerAdsTop();
}

void BridgeClass::Hide_Box_Ad() {
    Show_Top_Banner_Ad();
}

void BridgeClass::Show_Box_Ad() {
    Pelorin::showRectangleBanner(1);
    Pelorin::hideBannerAds();
    Pelorin::hideIconAd();
}

void BridgeClass::Hide_Banner_Ad() {
    Pelorin::hideBannerAds();
}

void BridgeClass::Show_Icon_Ad(float x, float y, float w, float h) {
    const float bannerHeight = static_cast<float>(Pelorin::getBannerHeight());
    // Lower the icon by the banner's share of its height, as the banner squeezes the scene. A
    // squeezed scene also keeps the display fit's scale (scaleMyView), which is 1 on a 640 x 1136
    // screen: on a tall one the icon must follow it, height too, to stay on its placeholder.
    float lowered = y - bannerHeight * y / designHeight();
    if (bannerHeight > kBannerShownAbove) {
        lowered *= Max_ScaleY;
        h *= Max_ScaleY;
    }
    // The scenes that carry the overlay undo the exact-fit stretch on wide screens by squeezing x
    // about the centre (Max_ScaleX, 1 on 640 x 1136 and on tall screens): so does the icon.
    const float centreX = designWidth() * 0.5f;
    Pelorin::showIconAd(centreX + (x - centreX) * Max_ScaleX, lowered, w * Max_ScaleX, h);
}

void BridgeClass::Hide_Icon_Ad() {
    Pelorin::hideIconAd();
}

void BridgeClass::Show_Admob_FullAd() {
    Pelorin::showInterstitialAds();
}

void BridgeClass::Show_Overlay_Ad() {
    Pelorin::ShowOverlayAD();
}

void BridgeClass::Show_Reward_Ad() {
    Pelorin::showRewardAds();
}

void BridgeClass::MoreGame() {
    Pelorin::showMoreApps();
}

float BridgeClass::scaleMyView() {
    const float fallback = Max_ScaleY;
    // Asked afresh every frame: the banner and the network come and go on their own.
    if (Pelorin::getBannerHeight() > kBannerShownAbove && isConnected()) {
        const float bannerHeight = static_cast<float>(Pelorin::getBannerHeight());
        Max_Gap_HEIGHT = 0.f;
        // The display fit, squeezed by the banner's share: the design frame keeps the shape it
        // has on a 640 x 1136 screen and, at the fit's offset, sits centred in the space below
        // the banner. On a 640 x 1136 screen this is 1 - h / 1136 at offset 0; a bare
        // 1 - h / 1136 would stretch a tall screen's frame and push its top above the screen.
        Device_Height = Store_Height;
        IS_NET_ON = true;
        return Max_ScaleY * (1.f - bannerHeight / designHeight());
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
    eng::javaGate().callVoid(eng::JavaMethod{appjava::kActivity, "Screen_View_Name", "(Ljava/lang/String;)V"},
                             std::string_view(name));
}
