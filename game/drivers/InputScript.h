// Replayed input for headless runs: a text file of timed taps, drags and back-key presses in
// design coordinates, turned into the engine's input events frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/scene/Input.h"

struct ScriptGesture {
    enum class Kind { Tap, Drag, Back };
    Kind kind = Kind::Tap;
    double at = 0.0;        // seconds of game time
    eng::Vec2 from;         // tap point, or drag start
    eng::Vec2 to;           // drag end
    double duration = 0.0;  // drag length in seconds
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptGesture> gestures;  // in file order
    std::string error;                    // "NAME:LINE: what is wrong"; "" when valid
};

// Parses script text; `name` prefixes error messages. Lines: "at T tap X Y",
// "at T drag X1 Y1 X2 Y2 D", "at T key back"; blank lines and "#" comments are allowed.
ScriptParse parseScript(const std::string& text, const std::string& name);

// A raw input event due at a moment of game time.
struct TimedInput {
    double at = 0.0;
    eng::InputEvent event;
};

// The gestures as input events on the 1/60 s clock, ordered by time (ties in file order): a tap
// begins at T and ends one frame later; a drag begins at its start, moves every frame and ends at
// T + D; the back key is pressed at T and released one frame later. Each tap and drag has its own
// touch id. Events are made as they fall due, so memory follows the script's lines, not its
// length in time (a one-line drag of 1e7 s is one cursor, not 600 million events).
class ScriptTimeline {
public:
    explicit ScriptTimeline(std::vector<ScriptGesture> gestures, double frame = 1.0 / 60.0);
    // Appends every event due at or before `now`, in order.
    void take(double now, std::vector<TimedInput>& out);
    bool finished() const { return heap_.empty(); }

private:
    // The next event of one gesture.
    struct Cursor {
        size_t gesture = 0;
        int64_t step = 0;   // 0 = down; drags: 1..steps = moves; last = up
        int64_t steps = 0;  // a drag's moves
        int touchId = 0;
        double at = 0.0;
    };
    static bool later(const Cursor& a, const Cursor& b);
    int64_t lastStep(const Cursor& c) const;
    double timeOf(const Cursor& c) const;
    TimedInput eventOf(const Cursor& c) const;

    std::vector<ScriptGesture> gestures_;
    double frame_;
    std::vector<Cursor> heap_;
};

// Every event of a script at once (short scripts: tests, tools).
std::vector<TimedInput> expandScript(const std::vector<ScriptGesture>& gestures, double frame = 1.0 / 60.0);

// The headless platform with a script: before each frame it queues the events due by then.
class ScriptedPlatform : public eng::HeadlessPlatform {
public:
    ScriptedPlatform(eng::Size frame, std::vector<ScriptGesture> gestures);
    bool pollEvents() override;
    bool finished() const { return timeline_.finished(); }
    // Sees each due event before the game: returning true keeps it from the game (a full-screen
    // ad takes the touches while it is up).
    std::function<bool(const eng::InputEvent&)> inputFilter;

private:
    ScriptTimeline timeline_;
    std::vector<TimedInput> due_;
};
