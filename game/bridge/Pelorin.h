// The native face of the ad SDK's Java facade: each operation resolves one static Java method
// through the JavaGate, calls it and releases the class reference.
#pragma once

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
};
