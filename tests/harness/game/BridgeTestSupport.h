// Small fixtures of the bridge tests: a host gate made current for one test, a listener that
// records what reached it and on which thread, and the filtered log.
#pragma once

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/Globals.h"
#include "bridge/Pelorin.h"
#include "bridge/host/HostJava.h"
#include "engine/core/Log.h"

namespace bridge_test {

// A fresh host gate with the app's simulated Java classes, current while it lives; the listener slot is
// emptied on both ends.
class HostGateScope {
public:
    explicit HostGateScope(const HostJavaOptions& options = {}) : java(gate, options) {
        Pelorin::removePelorinRewardListener();
        eng::setJavaGate(&gate);
    }
    ~HostGateScope() {
        Pelorin::removePelorinRewardListener();
        eng::setJavaGate(nullptr);
    }
    // The methods called, in order.
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const eng::JavaCall& c : gate.calls()) out.push_back(c.method);
        return out;
    }
    eng::HostJavaGate gate;
    HostJava java;  // the app's simulated Java classes on `gate`
};

// Counts earned rewards, and those that still arrive once the test has set `removed` after taking the
// listener out: a removal must let none through.
struct RemovalWatcher : PelorinRewardListener {
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {
        if (removed) ++afterRemoval;
        ++earned;
    }
    std::atomic<bool> removed{false};
    std::atomic<int> earned{0}, afterRemoval{0};
};

// Like the play scene's listener: an earned reward sets AD_Unlock. Counts every call-back and
// remembers the thread of the last one.
class RecordingListener : public PelorinRewardListener {
public:
    void onRewardAdLoaded() override { note(loaded); }
    void onRewardAdFailedToLoad() override { note(failed); }
    void onUserEarnedReward() override {
        note(earned);
        AD_Unlock = true;
    }
    std::atomic<int> loaded{0}, failed{0}, earned{0};
    std::atomic<std::thread::id> lastThread{};

private:
    void note(std::atomic<int>& counter) {
        lastThread = std::this_thread::get_id();
        ++counter;
    }
};

inline std::vector<std::string> connectivityLines() {
    std::vector<std::string> out;
    for (const std::string& line : eng::capturedLogLines()) {
        if (line.rfind("is connected: ", 0) == 0) out.push_back(line);
    }
    return out;
}

}  // namespace bridge_test
