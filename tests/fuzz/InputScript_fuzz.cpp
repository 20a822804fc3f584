// Fuzz target: a replay script, parsed and played for ten seconds of game time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptParse parsed = parseScript(text, "fuzz");
    if (!parsed.error.empty()) return 0;
    ScriptTimeline timeline(std::move(parsed.gestures));
    std::vector<TimedInput> due;
    for (double now = 0.0; now <= 10.0; now += 1.0 / 60.0) {
        due.clear();
        timeline.take(now, due);
        for (size_t i = 1; i < due.size(); ++i)
            if (due[i].at < due[i - 1].at) std::abort();  // events come in time order
        for (const auto& e : due)
            if (e.at > now) std::abort();  // and never early
    }
    return 0;
}
