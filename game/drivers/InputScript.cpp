// Script parsing and replay.
#include "drivers/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"

namespace {

bool number(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

// A coordinate: a number that stays finite as the float a touch carries.
bool coordinate(const std::string& text, double& out) {
    return number(text, out) && std::abs(out) <= std::numeric_limits<float>::max();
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
        // `count` numbers; all but a drag's length are coordinates.
        auto numbers = [&](size_t count) {
            if (w.size() != 3 + count) return false;
            n.clear();
            for (size_t k = 0; k < count; ++k) {
                double v = 0.0;
                if (!(k < 4 ? coordinate(w[3 + k], v) : number(w[3 + k], v))) return false;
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

ScriptTimeline::ScriptTimeline(std::vector<ScriptGesture> gestures, double frame)
    : gestures_(std::move(gestures)), frame_(frame) {
    // Every tap and drag has a touch of its own, numbered in file order.
    int touchId = 0;
    heap_.reserve(gestures_.size());
    for (size_t i = 0; i < gestures_.size(); ++i) {
        const ScriptGesture& g = gestures_[i];
        Cursor c;
        c.gesture = i;
        c.touchId = g.kind == ScriptGesture::Kind::Back ? 0 : ++touchId;
        if (g.kind == ScriptGesture::Kind::Drag) {
            // One move per frame along the straight line, the last one on the end point. The count
            // is only a number until the moves fall due: a drag of days costs nothing up front.
            const double frames = std::min(g.duration / frame_, 1e15);
            c.steps = std::max<int64_t>(1, static_cast<int64_t>(std::llround(frames)));
        }
        c.at = timeOf(c);
        heap_.push_back(c);
    }
    std::make_heap(heap_.begin(), heap_.end(), later);
}

bool ScriptTimeline::later(const Cursor& a, const Cursor& b) {
    // A min-heap on (time, file order, step): the order a stable sort by time gives.
    if (a.at != b.at) return a.at > b.at;
    if (a.gesture != b.gesture) return a.gesture > b.gesture;
    return a.step > b.step;
}

int64_t ScriptTimeline::lastStep(const Cursor& c) const {
    // Taps and keys: down, then up. Drags: down, `steps` moves, up.
    return gestures_[c.gesture].kind == ScriptGesture::Kind::Drag ? c.steps + 1 : 1;
}

double ScriptTimeline::timeOf(const Cursor& c) const {
    const ScriptGesture& g = gestures_[c.gesture];
    if (c.step == 0) return g.at;
    if (g.kind != ScriptGesture::Kind::Drag) return g.at + frame_;
    if (c.step <= c.steps)
        return g.at + g.duration * static_cast<double>(c.step) / static_cast<double>(c.steps);
    return g.at + g.duration + (g.duration > 0.0 ? 0.0 : frame_);
}

TimedInput ScriptTimeline::eventOf(const Cursor& c) const {
    using K = eng::InputEvent::Kind;
    const ScriptGesture& g = gestures_[c.gesture];
    eng::InputEvent e{};
    if (g.kind == ScriptGesture::Kind::Back) {
        e.kind = c.step == 0 ? K::KeyPressed : K::KeyReleased;
        e.key = eng::KeyCode::Back;
        return {c.at, e};
    }
    e.touchId = c.touchId;
    const bool last = c.step == lastStep(c);
    e.kind = c.step == 0 ? K::TouchBegan : last ? K::TouchEnded : K::TouchMoved;
    if (g.kind == ScriptGesture::Kind::Tap || c.step == 0) {
        e.location = g.from;
    } else if (last) {
        e.location = g.to;
    } else {
        const float f = static_cast<float>(c.step) / static_cast<float>(c.steps);
        e.location = g.from + (g.to - g.from) * f;
    }
    return {c.at, e};
}

void ScriptTimeline::take(double now, std::vector<TimedInput>& out) {
    while (!heap_.empty() && heap_.front().at <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Cursor& c = heap_.back();
        out.push_back(eventOf(c));
        if (c.step == lastStep(c)) {
            heap_.pop_back();
            continue;
        }
        ++c.step;
        // A gesture's events never go back in time (a drag's last move, summed in floating
        // point, can land a hair after its release).
        c.at = std::max(c.at, timeOf(c));
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
}

std::vector<TimedInput> expandScript(const std::vector<ScriptGesture>& gestures, double frame) {
    ScriptTimeline timeline(gestures, frame);
    std::vector<TimedInput> out;
    timeline.take(std::numeric_limits<double>::infinity(), out);
    return out;
}

ScriptedPlatform::ScriptedPlatform(eng::Size frame, std::vector<ScriptGesture> gestures)
    : eng::HeadlessPlatform(frame), timeline_(std::move(gestures)) {}

bool ScriptedPlatform::pollEvents() {
    // The clock reads the start of the frame about to run; a small slack absorbs the rounding of
    // summed 1/60 s steps.
    due_.clear();
    timeline_.take(eng::director().getTotalTime() + 1e-6, due_);
    for (const TimedInput& e : due_)
        if (!inputFilter || !inputFilter(e.event)) eng::eventDispatcher().queue(e.event);
    return eng::HeadlessPlatform::pollEvents();
}
