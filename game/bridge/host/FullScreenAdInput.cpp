// Input under the simulated full-screen ads (see FullScreenAdInput.h).
#include "bridge/host/FullScreenAdInput.h"

FullScreenAdInput::FullScreenAdInput(HostJava& java, Covers covers) : java_(java), covers_(covers) {}

bool FullScreenAdInput::covered(const HostAdState& s) const {
    // In this mode an interstitial or overlay ad neither takes input nor counts as covering.
    if (covers_ == Covers::RewardedOnly) return s.rewardedShowing;
    return s.interstitialShowing || s.overlayShowing || s.rewardedShowing;
}

// Both kinds of ad wait out kCloseAfter, a rewarded ad that never answers included: one that came
// up at 10.0 can be closed from 13.0.
bool FullScreenAdInput::closable() const {
    if (!covering_) return false;
    const bool fullAd =
        covers_ == Covers::AllFullScreenAds && (state_.interstitialShowing || state_.overlayShowing);
    // A rewarded ad closes by itself once it answers; one that never answers can be closed.
    const bool stuckReward = state_.rewardedShowing && state_.rewardedRemaining < 0.f;
    return (fullAd || stuckReward) && shownFor() >= kCloseAfter;
}

void FullScreenAdInput::close() {
    java_.dismissFullScreenAds();
    // Reading the state back and clearing covering_ here lets a new touch reach the game at once,
    // without waiting for the next update().
    state_ = java_.state();
    covering_ = false;
}

void FullScreenAdInput::update(double gameTime) {
    now_ = gameTime;
    state_ = java_.state();
    const bool full = covered(state_);
    // The clock starts only when cover begins; a second ad arriving under the first does not
    // restart it.
    if (full && !covering_) since_ = gameTime;
    covering_ = full;
    if (autoClose_ && full && !state_.rewardedShowing && closable()) close();
}

bool FullScreenAdInput::consume(const eng::InputEvent& e) {
    using K = eng::InputEvent::Kind;
    switch (e.kind) {
        case K::TouchBegan:
            if (!covering_) return false;
            takenTouches_.insert(e.touchId);
            return true;
        case K::TouchMoved:
            return takenTouches_.count(e.touchId) > 0;
        case K::TouchCancelled:
            return takenTouches_.erase(e.touchId) > 0;
        case K::TouchEnded:
            // A touch the ad did not take at its start belongs to the game, so its end passes
            // through and closes nothing.
            if (takenTouches_.erase(e.touchId) == 0) return false;
            if (closable()) close();
            return true;
        case K::KeyPressed:
        case K::KeyReleased:
            if (!covering_) return false;
            // Closing waits for the release, so both halves of the key press are kept from the
            // game.
            if (e.kind == K::KeyReleased && e.key == eng::KeyCode::Back && closable()) close();
            return true;
    }
    return false;
}
