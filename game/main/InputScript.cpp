// Script parsing and replay.
#include "main/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/runtime/Engine.h"

namespace {

// Turns script text into gestures, gestures into raw input events with a due time, and hands those
// events to the engine as game time reaches them. Parsing stops at the first bad line, so a script
// either yields its whole gesture list or an error and no gestures. The replay keeps one index
// that only moves forward through the events, so it depends on the time order that the expansion
// step sets up.
bool number(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars does not accept a leading plus, so "+5" is read from the 5 on.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole word must be used up, so "1.5s" is refused at the s. from_chars also reads "inf"
    // and "nan", which the finite check turns away.
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

const char* const kForms = "'at T tap X Y', 'at T drag X1 Y1 X2 Y2 D' or 'at T key back'";

}  // namespace

ScriptParse parseScript(const std::string& text, const std::string& name) {
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        out.error = name + ":" + std::to_string(lineNo) + ": " + why;
        out.gestures.clear();
        return out;
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        // Without a '#', find returns npos and substr keeps the whole line. A comment may also
        // follow a gesture: "at 1 key back # leave" still gives four words.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;

        if (w[0] != "at" || w.size() < 3) return fail("expected " + std::string(kForms));
        ScriptGesture g;
        g.line = lineNo;
        if (!number(w[1], g.at) || g.at < 0.0) return fail("bad time '" + w[1] + "' (seconds, 0 or more)");

        std::vector<double> n;
        auto numbers = [&](size_t count) {
            if (w.size() != 3 + count) return false;
            n.clear();
            for (size_t k = 0; k < count; ++k) {
                double v = 0.0;
                if (!number(w[3 + k], v)) return false;
                n.push_back(v);
            }
            return true;
        };

        if (w[2] == "tap") {
            if (!numbers(2)) return fail("expected 'at T tap X Y' with two numbers");
            g.kind = ScriptGesture::Kind::Tap;
            g.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
        } else if (w[2] == "drag") {
            if (!numbers(5)) return fail("expected 'at T drag X1 Y1 X2 Y2 D' with five numbers");
            if (n[4] < 0.0) return fail("bad drag length '" + w[7] + "' (seconds, 0 or more)");
            g.kind = ScriptGesture::Kind::Drag;
            g.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
            g.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
            g.duration = n[4];
        } else if (w[2] == "key") {
            if (w.size() != 4 || w[3] != "back") return fail("expected 'at T key back'");
            g.kind = ScriptGesture::Kind::Back;
        } else {
            return fail("unknown action '" + w[2] + "'; expected " + kForms);
        }
        out.gestures.push_back(g);
    }
    return out;
}

std::vector<TimedInput> expandScript(const std::vector<ScriptGesture>& gestures, double frame) {
    using K = eng::InputEvent::Kind;
    std::vector<TimedInput> out;
    int touchId = 0;
    auto touch = [&](double at, K kind, int id, eng::Vec2 p) {
        eng::InputEvent e{};
        e.kind = kind;
        e.touchId = id;
        e.location = p;
        out.push_back({at, e});
    };
    for (const auto& g : gestures) {
        switch (g.kind) {
            case ScriptGesture::Kind::Tap: {
                const int id = ++touchId;
                touch(g.at, K::TouchBegan, id, g.from);
                touch(g.at + frame, K::TouchEnded, id, g.from);
                break;
            }
            case ScriptGesture::Kind::Drag: {
                const int id = ++touchId;
                touch(g.at, K::TouchBegan, id, g.from);
                // One move per frame along the straight line, the last one on the end point.
                const int steps = std::max(1, static_cast<int>(std::lround(g.duration / frame)));
                // A 0.5 s drag at 1/60 s gives 30 steps; step 15 lies halfway and step 30 on the
                // end point. Counting starts at 1 because the TouchBegan already holds the start.
                for (int s = 1; s <= steps; ++s) {
                    const float f = static_cast<float>(s) / static_cast<float>(steps);
                    const eng::Vec2 p = g.from + (g.to - g.from) * f;
                    // Multiplying by the double duration first keeps this out of integer division,
                    // where s / steps would be 0 until the last step.
                    touch(g.at + g.duration * s / steps, K::TouchMoved, id, p);
                }
                // A drag with D = 0 has its begin and its single move at T, so its end is put one
                // frame later, as for a tap.
                touch(g.at + g.duration + (g.duration > 0.0 ? 0.0 : frame), K::TouchEnded, id, g.to);
                break;
            }
            case ScriptGesture::Kind::Back: {
                eng::InputEvent down{};
                down.kind = K::KeyPressed;
                down.key = eng::KeyCode::Back;
                eng::InputEvent up{};
                up.kind = K::KeyReleased;
                up.key = eng::KeyCode::Back;
                out.push_back({g.at, down});
                out.push_back({g.at + frame, up});
                break;
            }
        }
    }
    // Gestures may overlap or stand out of order in the file. Events with equal times keep the
    // order they were added in, so a zero-length drag still begins before it moves.
    std::stable_sort(out.begin(), out.end(),
                     [](const TimedInput& a, const TimedInput& b) { return a.at < b.at; });
    return out;
}

// The events must already be in time order, as expandScript returns them: an early event behind a
// later one would wait for it.
ScriptedPlatform::ScriptedPlatform(eng::Size frame, std::vector<TimedInput> events)
    : eng::HeadlessPlatform(frame), events_(std::move(events)) {}

bool ScriptedPlatform::pollEvents() {
    // The clock reads the start of the frame about to run; a small slack absorbs the rounding of
    // summed 1/60 s steps.
    const double now = eng::director().getTotalTime() + 1e-6;
    // One frame can bring several due events, and they are queued in list order. Each is sent
    // once, since the index never goes back.
    while (next_ < events_.size() && events_[next_].at <= now) {
        eng::eventDispatcher().queue(events_[next_].event);
        ++next_;
    }
    return eng::HeadlessPlatform::pollEvents();
}
