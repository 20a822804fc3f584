// The native face of the ad SDK's Java facade: each operation resolves one static Java method
// through the JavaGate, calls it and releases the class reference.
#pragma once

#include <optional>
#include <string_view>

class PelorinRewardListener {
public:
    virtual ~PelorinRewardListener() = default;
    virtual void onRewardAdLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;
};

class Pelorin {
public:
    static void showBannerAdsTop();
    static void hideBannerAds();
    // The banner height text read as a decimal int; no number gives 0.
    static int getBannerHeight();
    static void showRectangleBanner(int rectangleBannerPostion);
    static void hideRectangleBanner();
    static void showInterstitialAds();
    static void ShowOverlayAD();
    // True only for exactly "YES".
    static bool isIconADLoaded();
    // Centre and size in design units; passed on as a device-pixel box (left, top, width, height).
    static void showIconAd(float x, float y, float w, float h);
    static void hideIconAd();
    static void showMoreApps();
    static void showRewardAds();

    static void setPelorinRewardListener(PelorinRewardListener* listener);
    static void removePelorinRewardListener();
    // The registered listener (for the native call-backs).
    static PelorinRewardListener* rewardListener();

    // The three rewarded-ad call-backs of the Java class "PelorinRewardedAdmob", reached through
    // its JNI-named natives on a phone and through the host gate's native registry off-phone.
    // Each calls the registered listener's matching operation on the calling thread (any thread),
    // or does nothing when none is registered. A listener is never called once
    // removePelorinRewardListener (or a replacing setPelorinRewardListener) has returned.
    static void nativeRewardADLoaded();
    static void nativeRewardAdFailedToLoad();
    static void nativeUserEarnedReward();

    // The design-to-device numbers of the exact fit that showIconAd converts with.
    struct Fit {
        float frameW, frameH;  // device surface, pixels
        float winW, winH;      // design window
        float sx, sy;          // design units to pixels
    };
    struct IconBox {
        int left, top, width, height;
        bool operator==(const IconBox&) const = default;
    };
    // The director's current numbers (the design frame at 1:1 while no engine runs).
    static Fit currentFit();
    // The device-pixel box for an icon centred at (x, y) of size w × h in design units.
    static IconBox iconBox(float x, float y, float w, float h, const Fit& fit);
    // A Java answer read as a decimal int: optional leading white space and sign, then digits;
    // anything after the digits is ignored; no digits (or no answer) gives 0; out of range clamps.
    static int parseDecimal(const std::optional<std::string_view>& text);
};
