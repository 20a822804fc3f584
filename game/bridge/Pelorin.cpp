// Placeholder until the bridge lands.
#include "bridge/Pelorin.h"

namespace {
PelorinRewardListener* gListener = nullptr;
}

void Pelorin::showBannerAdsTop() {}
void Pelorin::hideBannerAds() {}
int Pelorin::getBannerHeight() { return 0; }
void Pelorin::showRectangleBanner(int) {}
void Pelorin::hideRectangleBanner() {}
void Pelorin::showInterstitialAds() {}
void Pelorin::ShowOverlayAD() {}
bool Pelorin::isIconADLoaded() { return false; }
void Pelorin::showIconAd(float, float, float, float) {}
void Pelorin::hideIconAd() {}
void Pelorin::showMoreApps() {}
void Pelorin::showRewardAds() {}
void Pelorin::setPelorinRewardListener(PelorinRewardListener* l) { gListener = l; }
void Pelorin::removePelorinRewardListener() { gListener = nullptr; }
PelorinRewardListener* Pelorin::rewardListener() { return gListener; }
