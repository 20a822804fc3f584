// The input storm (--monkey SEED): seeded random taps, drags and back keys over every scene,
// biased towards what can be pressed (buttons, menu items, item slots, small pictures, the
// tutorial hand), through the real input path. Stretches of storm alternate with stretches in
// which the autoplay bot plays on, so the deep screens (the guided game, the competition, the
// result, the rewards) are reached and then stormed too. After every frame it checks what must
// always hold:
// - no transform in the running scene holds a NaN or an infinity;
// - input is never off for more than 6 s of game time in a row;
// - PopupOpen is never set for more than 1 s with no popup on screen;
// - coins and trophies never decrease, but for a purchase (coins, by the item price);
// - every flushed value is on disk as it is in memory (checked every 10 s and at the end).
// A broken check prints the frame, the seed and the last events, and the run exits 1. The storm
// never confirms the exit popup of the level selection (that ends the game, not the storm).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Input.h"

namespace eng {
class Node;
}  // namespace eng
class AutoplayBot;

class Monkey {
public:
    // `deadline`: the run's end in game time (the bot begins no game it cannot finish by then).
    Monkey(uint32_t seed, double deadline);
    ~Monkey();

    // After every frame: checks the frame just run, then queues the input of the next ones.
    // False once a check has broken (the run stops; brokenReport() says why).
    bool afterFrame(double gameTime, uint64_t frame);
    // The end of the run: the last store check.
    void finish(double gameTime, uint64_t frame);

    bool broken() const { return !broken_.empty(); }
    // What broke, the frame, the seed and the last events.
    std::string brokenReport() const;
    // Taps, drags, back keys, and the scenes visited with how often each came in.
    std::string summary() const;
    int taps() const { return taps_; }
    const std::map<std::string, int>& scenesVisited() const { return visits_; }

private:
    struct Target {
        eng::Vec2 at;
        std::string name;
        int weight;
    };
    struct Planned {
        uint64_t frame;
        eng::InputEvent event;
        std::string note;  // for the list of last events ("" = not listed)
    };

    // One walk of the running scene: what can be pressed, whether a popup shows, bad transforms.
    void survey();
    void check(double gameTime, double dt);
    void checkStore();
    void plan(uint64_t frame);
    void queueDue(uint64_t frame, double gameTime);
    eng::Vec2 randomPoint();
    bool forbidden(eng::Vec2 p) const;
    void fail(const std::string& what);

    // Whether a gesture of the storm or the bot is still under way.
    bool inGesture() const;
    void switchPhase(uint64_t frame);

    uint32_t seed_;
    std::mt19937 rng_;
    std::unique_ptr<AutoplayBot> bot_;
    bool botPlays_ = false;   // the bot's stretch, else the storm's
    uint64_t phaseEnds_ = 0;  // frame at which the stretch may end
    int botStretches_ = 0;
    uint64_t frame_ = 0;
    double time_ = 0.0;
    uint64_t nextGesture_ = 30;  // let the first scene come in
    int touchId_ = 0;
    std::vector<Planned> planned_;
    std::deque<std::string> lastEvents_;
    int taps_ = 0, drags_ = 0, backKeys_ = 0;

    // What the last survey found.
    std::vector<Target> targets_;
    bool popupShown_ = false;
    std::string badTransform_;
    eng::Vec2 forbiddenMin_, forbiddenMax_;  // the level selection's YES, while its popup is up
    bool hasForbidden_ = false;
    bool inPlay_ = false;  // the running scene is the play scene

    // Check state.
    uint64_t scene_ = 0;  // order of creation of the running scene (a new one may reuse its address)
    std::map<std::string, int> visits_;
    std::vector<std::string> order_;
    double inputOffFor_ = 0.0;
    double popupAloneFor_ = 0.0;
    int coins_ = -1, trophies_ = -1;
    double nextStoreCheck_ = 10.0;
    std::string broken_;
    uint64_t brokenFrame_ = 0;
    double brokenTime_ = 0.0;
};

// The storm's hooks, chained after `inner`; `monkey` is made and kept by the caller's pointer.
eng::RunHooks monkeyHooks(std::shared_ptr<Monkey> monkey, eng::RunHooks inner);
