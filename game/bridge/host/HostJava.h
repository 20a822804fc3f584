// The app's Java side off-phone (desktop, web and headless runs): a simulated ad SDK (top banner,
// box banner, icon, interstitial, overlay, more-apps, rewarded ad), a connectivity switch and the
// activity's screen-name call, answered through the engine's host gate. It shows its simulated
// state so a backend can draw placeholder ads (AdOverlay).
//
// Rewarded ads answer after a delay of game time from the gate's worker thread, through the
// game's registered natives, as the SDK's own threads do on a phone.
#pragma once

#include <mutex>
#include <string>

#include "bridge/host/HostJavaOptions.h"
#include "engine/java/HostJavaGate.h"

// What the simulated SDK shows right now.
struct HostAdState {
    bool online = true;
    bool bannerUp = false;
    int bannerHeight = 0;  // what "bannerHeight" reports, in design units (0 while down)
    bool boxShown = false;
    int boxPosition = 0;
    bool iconLoaded = false;
    bool iconShown = false;
    int iconLeft = 0, iconTop = 0, iconWidth = 0, iconHeight = 0;  // device pixels, origin top-left
    bool interstitialShowing = false;
    int interstitialCount = 0;
    bool overlayShowing = false;
    int overlayCount = 0;
    bool rewardedShowing = false;
    int rewardedCount = 0;
    // Game seconds until the showing rewarded ad answers; negative when it never will.
    float rewardedRemaining = 0.f;
    int rewardedPaid = 0;
    int rewardedFailed = 0;
    int moreAppsCount = 0;
    std::string screenName;  // the last "Screen_View_Name"
};

class HostJava {
public:
    // Defines the app's Java classes on `gate` (which must outlive this) and starts afresh.
    explicit HostJava(eng::HostJavaGate& gate, const HostJavaOptions& options = {});
    // Takes the classes off the gate again, once no rewarded answer is being delivered.
    ~HostJava();
    HostJava(const HostJava&) = delete;
    HostJava& operator=(const HostJava&) = delete;

    eng::HostJavaGate& gate() { return gate_; }

    // A fresh start with these settings: every ad down, counts dropped, the gate reset (call log,
    // pending answers, game time). A negative banner height or delay is taken as 0 (logged).
    void configure(const HostJavaOptions& options);
    HostJavaOptions options() const;

    // Switches for tests and the desktop backend.
    void setOnline(bool online);
    void setBannerHeight(int height);
    void setRewarded(HostJavaOptions::Rewarded mode, float delay);
    void setIconLoaded(bool loaded);
    // The player closes the interstitial, overlay and rewarded ad; a reward not yet paid is lost.
    void dismissFullScreenAds();

    HostAdState state() const;

private:
    void defineClasses();
    void rewardedAnswered(bool paid, unsigned generation);

    eng::HostJavaGate& gate_;
    // Guards the simulated state. Taken before the gate's own lock, never after it.
    mutable std::mutex mu_;
    HostJavaOptions options_;
    HostAdState state_;
    int outstanding_ = 0;  // rewarded answers asked for and not yet delivered
    unsigned generation_ = 0;
};

// The process-wide stand-in, over eng::hostJavaGate().
HostJava& hostJava();
// Configures it with these settings and makes the host gate the current Java gate (replacing
// any earlier one).
void installHostJava(const HostJavaOptions& options);
