// Replayed input for headless runs: a text file of timed taps, drags and back-key presses in
// design coordinates, turned into the engine's input events frame by frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/runtime/Input.h"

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

// The gestures as input events on the 1/60 s clock, ordered by time (stable): a tap begins at T
// and ends one frame later; a drag begins at its start, moves every frame and ends at T + D; the
// back key is pressed at T and released one frame later. Each gesture has its own touch id.
std::vector<TimedInput> expandScript(const std::vector<ScriptGesture>& gestures, double frame = 1.0 / 60.0);

// The headless platform with a script: before each frame it queues the events due by then.
class ScriptedPlatform : public eng::HeadlessPlatform {
public:
    ScriptedPlatform(eng::Size frame, std::vector<TimedInput> events);
    bool pollEvents() override;
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<TimedInput> events_;
    size_t next_ = 0;
};
