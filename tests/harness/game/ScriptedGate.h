// A Java gate with scripted answers, for the cases the host's simulation does not reach: a banner
// height that changes between two queries of one frame, odd texts, null answers.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/JavaGate.h"

namespace bridge_test {

class ScriptedGate : public eng::JavaGate {
public:
    // Answers of "bannerHeight" in turn (the last one repeats); nullopt = a null string.
    std::deque<std::optional<std::string>> bannerHeights{std::string("0")};
    std::optional<std::string> iconLoaded = std::string("NO");
    bool online = true;
    // "method args" of every call, in order.
    std::vector<std::string> calls;

protected:
    eng::JavaResult invoke(const eng::JavaMethod& m, std::span<const eng::JavaArg> args,
                           eng::JavaReturn ret) override {
        std::string call(m.name);
        for (const eng::JavaArg& a : args) {
            call += ' ';
            if (const int* i = std::get_if<int>(&a)) {
                call += std::to_string(*i);
            } else {
                call += std::get<std::string_view>(a);
            }
        }
        calls.push_back(call);
        eng::JavaResult r{true, false, std::nullopt};
        if (m.name == "bannerHeight") {
            r.string = bannerHeights.front();
            if (bannerHeights.size() > 1) bannerHeights.pop_front();
        } else if (m.name == "isIconLoaded") {
            r.string = iconLoaded;
        } else if (m.name == "isConnectedToInternet") {
            r.boolean = online;
        }
        return r;
    }
};

}  // namespace bridge_test
