// The ad service wrapper: each operation is one static call on the ad SDK's Java facade through the
// current Java gate. The rewarded-ad call-backs reach the listener under a lock, so they are safe
// from the SDK's threads and never reach a listener that has been removed.
#include "bridge/Pelorin.h"

#include <climits>
#include <cmath>
#include <mutex>
#include <string>

#include "bridge/AppJavaClasses.h"
#include "engine/java/JavaGate.h"
#include "engine/runtime/Engine.h"

namespace {

using eng::JavaMethod;
constexpr std::string_view kFacade = appjava::kAdFacade;

// Held while a call-back runs its listener, so removal waits for a running call-back to finish.
// Recursive: a listener may remove itself (or set another) from inside its own call-back.
std::recursive_mutex gListenerMutex;
PelorinRewardListener* pelorinRewardListener = nullptr;

void callListener(void (PelorinRewardListener::*operation)()) {
    std::lock_guard<std::recursive_mutex> lock(gListenerMutex);
    if (pelorinRewardListener) (pelorinRewardListener->*operation)();
}

void callFacade(std::string_view name) {
    eng::javaGate().callVoid(JavaMethod{kFacade, name, "()V"});
}

std::optional<std::string> queryFacade(std::string_view name) {
    return eng::javaGate().callString(JavaMethod{kFacade, name, "()Ljava/lang/String;"});
}

// Truncation toward zero, kept inside int range (a float past it would make the cast undefined).
int truncated(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.f) return INT_MAX;
    if (v <= -2147483648.f) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void Pelorin::showBannerAdsTop() {
    callFacade("bannerAdTop");
}
void Pelorin::hideBannerAds() {
    callFacade("hideBanner");
}

int Pelorin::getBannerHeight() {
    std::optional<std::string> text = queryFacade("bannerHeight");
    if (!text) return 0;
    return parseDecimal(std::string_view(*text));
}

void Pelorin::showRectangleBanner(int rectangleBannerPostion) {
    eng::javaGate().callVoid(JavaMethod{kFacade, "showRectangleBanner", "(I)V"}, rectangleBannerPostion);
}

void Pelorin::hideRectangleBanner() {
    callFacade("rectangleBannerHide");
}
void Pelorin::showInterstitialAds() {
    callFacade("interstitialAd");
}
void Pelorin::ShowOverlayAD() {
    callFacade("ShowAlertAD");
}

bool Pelorin::isIconADLoaded() {
    std::optional<std::string> text = queryFacade("isIconLoaded");
    return text && *text == "YES";
}

void Pelorin::showIconAd(float x, float y, float w, float h) {
    IconBox b = iconBox(x, y, w, h, currentFit());
    eng::javaGate().callVoid(JavaMethod{kFacade, "showIconAd", "(IIII)V"}, b.left, b.top, b.width, b.height);
}

void Pelorin::hideIconAd() {
    showIconAd(0.f, 0.f, 0.f, 0.f);
}
void Pelorin::showMoreApps() {
    callFacade("moreApps");
}
void Pelorin::showRewardAds() {
    callFacade("RewardVideoAD");
}

void Pelorin::setPelorinRewardListener(PelorinRewardListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(gListenerMutex);
    pelorinRewardListener = listener;
}

void Pelorin::removePelorinRewardListener() {
    std::lock_guard<std::recursive_mutex> lock(gListenerMutex);
    pelorinRewardListener = nullptr;
}

PelorinRewardListener* Pelorin::rewardListener() {
    std::lock_guard<std::recursive_mutex> lock(gListenerMutex);
    return pelorinRewardListener;
}

void Pelorin::nativeRewardADLoaded() {
    callListener(&PelorinRewardListener::onRewardAdLoaded);
}
void Pelorin::nativeRewardAdFailedToLoad() {
    callListener(&PelorinRewardListener::onRewardAdFailedToLoad);
}
void Pelorin::nativeUserEarnedReward() {
    callListener(&PelorinRewardListener::onUserEarnedReward);
}

Pelorin::Fit Pelorin::currentFit() {
    eng::Engine* engine = eng::Engine::instance();
    if (!engine) return {640.f, 1136.f, 640.f, 1136.f, 1.f, 1.f};
    const eng::Director& d = engine->director;
    eng::Size frame = d.getFrameSize();
    eng::Size win = d.getWinSize();
    return {frame.width, frame.height, win.width, win.height, d.getScaleX(), d.getScaleY()};
}

Pelorin::IconBox Pelorin::iconBox(float x, float y, float w, float h, const Fit& f) {
    float left = f.frameW / 2.f + (x - w / 2.f - f.winW / 2.f) * f.sx;
    float top = f.frameH / 2.f - (y + h / 2.f - f.winH / 2.f) * f.sy;
    return {truncated(left), truncated(top), truncated(w * f.sx), truncated(h * f.sy)};
}

int Pelorin::parseDecimal(const std::optional<std::string_view>& text) {
    if (!text) return 0;
    std::string_view s = *text;
    size_t i = 0;
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    bool clamped = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (!clamped) {
            value = value * 10 + (s[i] - '0');
            if (value > static_cast<long long>(INT_MAX) + 1) clamped = true;
        }
    }
    if (negative) value = -value;
    if (clamped || value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
