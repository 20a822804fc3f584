// Engine log: formats a line, hands it to the sinks and keeps a bounded capture for tests.
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace eng {
namespace {

// One instance is shared by the whole process; mu guards the other three fields and is held for
// each access to them.
struct LogState {
    std::mutex mu;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sinks;
    std::deque<std::string> captured;
    int nextId = 1;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

constexpr size_t kCaptureLimit = 10000;

}  // namespace

void log(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 1023 characters plus the terminator.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::string line(buf);
    auto& s = state();
    // Sinks are copied under the lock and called after it is released, so a sink may itself log or
    // remove sinks without deadlock. A sink removed meanwhile can still receive this line.
    std::vector<std::function<void(const std::string&)>> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mu);
        s.captured.push_back(line);
        if (s.captured.size() > kCaptureLimit) s.captured.pop_front();
        for (auto& [id, fn] : s.sinks) sinks.push_back(fn);
    }
    for (auto& fn : sinks) fn(line);
}

int addLogSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void removeLogSink(int id) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    // An unknown id removes nothing.
    std::erase_if(s.sinks, [id](const auto& e) { return e.first == id; });
}

std::vector<std::string> capturedLogLines() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    return {s.captured.begin(), s.captured.end()};
}

void clearCapturedLog() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    s.captured.clear();
}

}  // namespace eng
