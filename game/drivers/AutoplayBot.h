// The autoplay bot: plays the game like a person, through the real input path. After every frame
// it looks at what the running scene shows (where buttons and items are, what is visible, where the
// tutorial hand points) and queues taps, drags and key presses at design points for the frames
// that follow; it never calls into a scene. In the guided first game it follows the hand; later it
// picks categories and items, sometimes buys one or watches an ad for it, previews, submits,
// takes the rewards, goes home and plays again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Input.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng
class Makeup_Dressup_View;

class AutoplayBot {
public:
    explicit AutoplayBot(uint32_t seed);

    // No new game is begun once too little game time is left before `gameTime` to finish it, so
    // the saved progress at the end of a run matches the last finished game.
    void setDeadline(double gameTime) { deadline_ = gameTime; }
    // Runs after every frame (game time reached): queues the input the next frame dispatches.
    void afterFrame(double gameTime);

    // One call per finished game with its line: "game N win|loss trophies T coins C at S".
    std::function<void(const std::string&)> onGame;
    int games() const { return games_; }
    // A gesture is under way (events still to come, or a painting stroke waiting to be planned):
    // another player must not touch the screen until it is over.
    bool inGesture() const { return !planned_.empty() || paint_.active; }

    // The line of a finished game (S in seconds of game time, two decimals).
    static std::string gameLine(int n, bool win, int trophies, int coins, double at);

private:
    struct Planned {
        uint64_t frame;  // bot frame at which the event is queued
        eng::InputEvent event;
    };
    // What a painting drag waits for: the press has picked the tool up, so the finger's offset
    // from the tool's tip can be measured before the strokes are planned.
    struct PaintDrag {
        bool active = false;
        eng::Vec2 press;
        int touchId = 0;
        int waitedFrames = 0;
    };

    void flushDue();
    void step(double gameTime);

    // --- gestures ---------------------------------------------------------------------------
    void tap(eng::Vec2 p);
    // A drag through `points` taking `seconds`, one move a frame, released at the last point.
    void drag(const std::vector<eng::Vec2>& points, double seconds);
    void think(double seconds);  // a person's pause before the next gesture
    void thinkSome(double lo, double hi);
    bool busy() const { return !planned_.empty() || wait_ > 0 || paint_.active; }

    // --- scenes -----------------------------------------------------------------------------
    void decide(eng::Scene* scene, double now);
    void levelScreen(eng::Node* layer, double now);
    void modeSelection(eng::Node* layer);
    void playScene(Makeup_Dressup_View& v, double now);
    bool resultStep(Makeup_Dressup_View& v, double now);
    bool coinPopupStep(Makeup_Dressup_View& v, double now);
    void guidedStep(Makeup_Dressup_View& v);
    void styleStep(Makeup_Dressup_View& v);
    bool tapItem(Makeup_Dressup_View& v);
    bool startPainting(Makeup_Dressup_View& v);
    void continuePainting(Makeup_Dressup_View& v);
    void noteGameEnd(double now);

    eng::Random random_;
    std::deque<Planned> planned_;
    uint64_t frame_ = 0;
    int wait_ = 0;
    int nextTouchId_ = 100;
    double deadline_ = std::numeric_limits<double>::infinity();

    // Game bookkeeping.
    int games_ = 0;
    bool inPlay_ = false;
    bool lastWin_ = false;
    double gameStartedAt_ = -1.0;
    double longestGame_ = 90.0;  // until one has been measured

    // Per play scene (reset when a new one starts).
    // Order of creation of the play scene seen last: its address may be reused by the next one.
    uint64_t playSeen_ = 0;
    int styleGoal_ = 6;
    int styleDone_ = 0;
    bool wantDouble_ = false;
    bool checkDecided_ = false;
    bool okTapped_ = false;
    double okTappedAt_ = 0.0;
    bool coinPopupDecided_ = false;
    double coinPopupSince_ = 0.0;
    bool wantItem_ = false;      // a category was just chosen: an item of it comes next
    bool paintPending_ = false;  // a painted item was chosen: paint it once the tray is in
    uint64_t paintPendingUntil_ = 0;
    PaintDrag paint_;
    eng::Vec2 handPrev_{-1.f, -1.f};
    int handStill_ = 0;
};
