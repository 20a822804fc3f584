// The in-process Java stand-in as the engine offers it: methods the caller defines, a call log,
// and native call-backs delivered later from a worker thread on game time.
#include "engine/java/HostJavaGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaNatives.h"

namespace {

constexpr std::string_view kClass = "org/example/Thing";
constexpr std::string_view kOther = "org/example/Other";

// What the natives of the test class saw, and on which thread.
std::vector<std::string> gHeard;
std::atomic<std::thread::id> gNativeThread{};

void note(const char* what) {
    gHeard.push_back(what);
    gNativeThread = std::this_thread::get_id();
}

class HostJavaGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gHeard.clear();
        eng::registerJavaNative(kClass, "first", [] { note("first"); });
        eng::registerJavaNative(kClass, "second", [] { note("second"); });
        gate.define({kClass, "count", "()V"}, [this](auto) {
            ++counted;
            return eng::JavaResult{};
        });
        gate.define({kClass, "name", "()Ljava/lang/String;"}, [](auto) {
            return eng::JavaResult{true, false, std::string("thing")};
        });
        gate.define({kClass, "twice", "(I)V"}, [this](std::span<const eng::JavaArg> a) {
            counted += 2 * std::get<int>(a[0]);
            return eng::JavaResult{};
        });
        gate.define({kOther, "ping", "()Z"}, [](auto) { return eng::JavaResult{true, true, std::nullopt}; });
    }

    eng::HostJavaGate gate;
    int counted = 0;
};

TEST_F(HostJavaGateTest, DefinedMethodsAnswerAndUndefinedOnesAreUnresolved) {
    EXPECT_TRUE(gate.callVoid({kClass, "count", "()V"}));
    EXPECT_TRUE(gate.callVoid({kClass, "twice", "(I)V"}, 3));
    EXPECT_EQ(counted, 7);
    EXPECT_EQ(gate.callString({kClass, "name", "()Ljava/lang/String;"}), "thing");
    EXPECT_EQ(gate.callBoolean({kOther, "ping", "()Z"}), true);

    // Same name, other signature or other class: not the defined method.
    EXPECT_FALSE(gate.callVoid({kClass, "name", "()V"}));
    EXPECT_FALSE(gate.callVoid({kOther, "count", "()V"}));
    EXPECT_EQ(gate.callString({kClass, "missing", "()Ljava/lang/String;"}), std::nullopt);

    // Only answered calls are logged, with their arguments and game time.
    gate.tick(0.5f);
    gate.callVoid({kClass, "twice", "(I)V"}, 4);
    const std::vector<eng::JavaCall> calls = gate.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back().text(), "org/example/Thing.twice (I)V (4) at 0.50");
    EXPECT_EQ(gate.callsTo("twice").size(), 2u);

    gate.undefineClass(kClass);
    EXPECT_FALSE(gate.callVoid({kClass, "count", "()V"}));
    EXPECT_EQ(gate.callBoolean({kOther, "ping", "()Z"}), true);
}

TEST_F(HostJavaGateTest, WithTheLogOffCallsAreAnsweredAndObservedButNotKept) {
    std::vector<std::string> observed;
    gate.setCallObserver([&](const eng::JavaCall& c) { observed.push_back(c.method); });
    gate.callVoid({kClass, "count", "()V"});
    gate.setRecording(false);
    EXPECT_TRUE(gate.calls().empty()) << "switching the log off drops it";
    EXPECT_TRUE(gate.callVoid({kClass, "twice", "(I)V"}, 1));
    EXPECT_EQ(counted, 3);
    EXPECT_TRUE(gate.calls().empty());
    gate.setRecording(true);
    gate.callVoid({kClass, "count", "()V"});
    ASSERT_EQ(gate.calls().size(), 1u);
    EXPECT_EQ(gate.calls()[0].method, "count");
    EXPECT_EQ(observed, (std::vector<std::string>{"count", "twice", "count"}));
}

TEST_F(HostJavaGateTest, AnUnresolvableMethodIsSkippedUntilMadeResolvableAgain) {
    gate.setResolvable(kClass, "count", false);
    EXPECT_FALSE(gate.callVoid({kClass, "count", "()V"}));
    EXPECT_EQ(counted, 0);
    EXPECT_TRUE(gate.calls().empty());
    gate.setResolvable(kClass, "count", true);
    EXPECT_TRUE(gate.callVoid({kClass, "count", "()V"}));
    EXPECT_EQ(counted, 1);
}

// A handler runs outside the gate's lock: it may ask the gate for anything, as the game's do.
TEST_F(HostJavaGateTest, AHandlerMayCallBackIntoTheGate) {
    size_t seen = 99;
    gate.define({kClass, "reentrant", "()V"}, [this, &seen](auto) {
        seen = gate.calls().size();
        gate.callNativesLater(0.0, {{std::string(kClass), "first"}});
        return eng::JavaResult{};
    });
    gate.callVoid({kClass, "count", "()V"});
    EXPECT_TRUE(gate.callVoid({kClass, "reentrant", "()V"}));
    EXPECT_EQ(seen, 1u);
    gate.tick(1.f / 60.f);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first"}));
}

TEST_F(HostJavaGateTest, LaterCallBacksArriveInOrderFromAnotherThreadOnceDue) {
    std::atomic<int> doneCalls{0};
    std::vector<std::string> heardAtDone;
    gate.callNativesLater(
        1.0, {{std::string(kClass), "first"}, {std::string(kClass), "second"}, {std::string(kClass), "none"}},
        [&] {
            heardAtDone = gHeard;
            ++doneCalls;
        });
    ASSERT_TRUE(gate.nextDueIn().has_value());
    EXPECT_DOUBLE_EQ(*gate.nextDueIn(), 1.0);

    gate.tick(0.75f);
    EXPECT_TRUE(gHeard.empty());
    EXPECT_DOUBLE_EQ(*gate.nextDueIn(), 0.25);
    // The tick that makes it due returns once it has been delivered.
    gate.tick(0.25f);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(heardAtDone, gHeard);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_NE(gNativeThread.load(), std::this_thread::get_id());
    EXPECT_FALSE(gate.nextDueIn().has_value());
    EXPECT_FALSE(gate.isDelivering());

    gate.tick(5.f);
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(HostJavaGateTest, ResetAndDropPendingForgetCallBacksNotYetDue) {
    struct Case {
        const char* name;
        void (*drop)(eng::HostJavaGate&);
    };
    const Case cases[] = {
        {"reset", [](eng::HostJavaGate& g) { g.reset(); }},
        {"dropPending", [](eng::HostJavaGate& g) { g.dropPending(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gHeard.clear();
        bool done = false;
        gate.callNativesLater(0.5, {{std::string(kClass), "first"}}, [&] { done = true; });
        c.drop(gate);
        EXPECT_FALSE(gate.nextDueIn().has_value());
        gate.tick(1.f);
        EXPECT_TRUE(gate.waitForAnswers());
        EXPECT_TRUE(gHeard.empty());
        EXPECT_FALSE(done);
        // The defined methods stay.
        EXPECT_TRUE(gate.callVoid({kClass, "count", "()V"}));
    }
}

TEST_F(HostJavaGateTest, TheGameClockWinsOverTicksAndGoingBackKeepsTheTimeLeft) {
    gate.advanceTo(50.0);
    gate.callNativesLater(1.5, {{std::string(kClass), "first"}});
    gate.advanceTo(51.0);
    // A loop that also ticks does not make time run faster once the clock is followed.
    gate.tick(10.f);
    EXPECT_DOUBLE_EQ(gate.gameTime(), 51.0);
    gate.advanceTo(0.25);  // a new engine: 0.5 s still to go
    EXPECT_DOUBLE_EQ(*gate.nextDueIn(), 0.5);
    gate.advanceTo(0.7);
    EXPECT_TRUE(gHeard.empty());
    gate.advanceTo(0.75);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first"}));
    // A reset starts the clock again from 0, following ticks until the game clock comes back.
    gate.reset();
    gate.tick(0.5f);
    EXPECT_DOUBLE_EQ(gate.gameTime(), 0.5);
}

}  // namespace
