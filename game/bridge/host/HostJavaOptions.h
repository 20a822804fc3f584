// Settings of the in-process stand-in for the Java side (desktop, web and headless runs):
// what the simulated ad SDK and connectivity answer.
#pragma once

namespace eng {

struct HostJavaOptions {
    enum class Rewarded { Pay, Fail, Never };
    bool offline = false;
    int bannerHeight = 50;  // design units the top banner reports once shown while online
    Rewarded rewarded = Rewarded::Pay;
    float rewardedDelay = 3.f;  // seconds of game time before a rewarded ad answers
};

// Installs the host gate with these settings as the current Java gate (replacing any earlier one).
void installHostJavaGate(const HostJavaOptions& options);

}  // namespace eng
