// Settings of the in-process stand-in for the app's Java side (desktop, web and headless runs):
// what the simulated ad SDK and connectivity answer.
#pragma once

struct HostJavaOptions {
    enum class Rewarded { Pay, Fail, Never };
    bool offline = false;
    int bannerHeight = 50;  // design units the top banner reports once shown while online
    Rewarded rewarded = Rewarded::Pay;
    float rewardedDelay = 3.f;  // seconds of game time before a rewarded ad answers
};
