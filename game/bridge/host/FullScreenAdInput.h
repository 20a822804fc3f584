// How the simulated full-screen ads take input, as a real one covering the app would: while one
// shows no touch or key reaches the game; once it may be closed (a short countdown, or at once
// for a rewarded ad that will never answer) a tap or the back key closes it. Kept apart from
// the drawing so runs without pictures route their input the same way (AdOverlay uses it too).
#pragma once

#include <set>

#include "bridge/host/HostJava.h"
#include "engine/scene/Input.h"

class FullScreenAdInput {
public:
    // Which ads take the input.
    enum class Covers {
        // Interstitial, overlay and rewarded: the window and the browser page, which are played.
        AllFullScreenAds,
        // Only the rewarded video: scripted headless runs, whose scripts leave the other ads to
        // close by themselves.
        RewardedOnly,
    };
    // Seconds a full-screen ad shows before a tap closes it.
    static constexpr double kCloseAfter = 3.0;

    explicit FullScreenAdInput(HostJava& java, Covers covers = Covers::AllFullScreenAds);

    // Follows the simulated state at this game time.
    void update(double gameTime);
    // An input event on its way to the game: true when the ad takes it (a tap or the back key
    // that may close the ad closes it). A touch begun before the ad came up still ends in the game.
    bool consume(const eng::InputEvent& e);

    bool coversScreen() const { return covering_; }
    // Whether a tap would close the covering ad now.
    bool closable() const;
    // Seconds the covering ad has shown.
    double shownFor() const { return now_ - since_; }
    // The simulated state as of the last update.
    const HostAdState& state() const { return state_; }
    // Closes interstitial and overlay ads by themselves once a tap could close them, as a player
    // would: for runs nobody plays. Rewarded ads still answer by themselves.
    void setAutoClose(bool on) { autoClose_ = on; }

private:
    bool covered(const HostAdState& s) const;
    void close();

    HostJava& java_;
    Covers covers_;
    HostAdState state_;
    double now_ = 0.0;
    double since_ = 0.0;  // game time the covering ad came up
    bool covering_ = false;
    bool autoClose_ = false;
    std::set<int> takenTouches_;
};
