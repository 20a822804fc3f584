// The JNI gate against a real JVM: typed calls, strings both ways, unresolved classes and methods,
// Java exceptions, calls from threads the JVM has never seen, and released local references.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "harness/jni/JvmFixture.h"

using jni_test::jniGate;
using jni_test::JniTest;

namespace {

constexpr std::string_view kCalls = "com/rougeline/testing/JavaCalls";
const eng::JavaMethod kRemember{kCalls, "remember", "(Ljava/lang/String;)V"};
const eng::JavaMethod kRemembered{kCalls, "remembered", "()Ljava/lang/String;"};

size_t logCount(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : eng::capturedLogLines()) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(JniTest, StringsCrossBothWays) {
    const std::string cases[] = {"LevelScreen", "", "caf\xC3\xA9 \xE2\x9C\x93", "with space and 123"};
    for (const std::string& text : cases) {
        ASSERT_TRUE(jniGate().callVoid(kRemember, text));
        EXPECT_EQ(jniGate().callString(kRemembered), text);
    }
    // Bytes that are not UTF-8 reach Java as U+FFFD instead of corrupting the string.
    ASSERT_TRUE(jniGate().callVoid(kRemember, std::string_view("a\xFF"
                                                               "b\xC3")));
    EXPECT_EQ(jniGate().callString(kRemembered),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST_F(JniTest, IntsBooleansAndNullAnswers) {
    jni_test::setConnected(false);
    EXPECT_EQ(jniGate().callBoolean({kCalls, "connected", "()Z"}), false);
    jni_test::setConnected(true);
    EXPECT_EQ(jniGate().callBoolean({kCalls, "connected", "()Z"}), true);
    jni_test::setBannerHeight(nullptr);
    EXPECT_EQ(jniGate().callString({kCalls, "bannerHeight", "()Ljava/lang/String;"}), std::nullopt);
    jni_test::setBannerHeight("57");
    EXPECT_EQ(jniGate().callString({kCalls, "bannerHeight", "()Ljava/lang/String;"}), "57");
}

TEST_F(JniTest, UnresolvedClassesAndMethodsCallNothingAndLeaveNoPendingException) {
    const eng::JavaMethod missing[] = {
        {"com/rougeline/NoSuchClass", "remember", "(Ljava/lang/String;)V"},
        {kCalls, "noSuchMethod", "(Ljava/lang/String;)V"},
        {kCalls, "remember", "(I)V"},  // exists, with another signature
    };
    eng::clearCapturedLog();
    for (const eng::JavaMethod& m : missing) {
        if (m.signature == "(I)V") {
            EXPECT_FALSE(jniGate().callVoid(m, 3));
        } else {
            EXPECT_FALSE(jniGate().callVoid(m, "x"));
        }
    }
    EXPECT_EQ(jniGate().callString({"com/rougeline/NoSuchClass", "x", "()Ljava/lang/String;"}), std::nullopt);
    EXPECT_EQ(jniGate().callBoolean({kCalls, "noSuchFlag", "()Z"}), std::nullopt);
    EXPECT_TRUE(eng::capturedLogLines().empty());
    // The next call works: no exception was left pending.
    ASSERT_TRUE(jniGate().callVoid(kRemember, "after"));
    EXPECT_EQ(jniGate().callString(kRemembered), "after");
}

TEST_F(JniTest, AJavaExceptionIsClearedAndLoggedOnce) {
    eng::clearCapturedLog();
    const eng::JavaMethod throwing{kCalls, "throwing", "()Ljava/lang/String;"};
    EXPECT_EQ(jniGate().callString(throwing), std::nullopt);
    EXPECT_EQ(jniGate().callString(throwing), std::nullopt);
    EXPECT_EQ(logCount("threw"), 1u);
    ASSERT_TRUE(jniGate().callVoid(kRemember, "still fine"));
    EXPECT_EQ(jniGate().callString(kRemembered), "still fine");
}

TEST_F(JniTest, ThreadsTheJvmHasNotSeenAreAttached) {
    for (int i = 0; i < 3; ++i) {
        std::optional<std::string> seen;
        std::thread t([&] {
            jniGate().callVoid(kRemember, "thread " + std::to_string(i));
            seen = jniGate().callString(kRemembered);
        });
        t.join();
        EXPECT_EQ(seen, "thread " + std::to_string(i));
    }
}

// A native thread that never returns to Java keeps every local reference it does not delete;
// -Xcheck:jni complains past 32 of them, and the fixture fails the test on that.
TEST_F(JniTest, LocalReferencesAreReleased) {
    std::thread t([] {
        for (int i = 0; i < 100; ++i) {
            jniGate().callVoid(kRemember, "again");
            jniGate().callString(kRemembered);
            jniGate().callBoolean({kCalls, "connected", "()Z"});
            jniGate().callVoid({kCalls, "setConnected", "(I)V"}, 1);
            jniGate().callVoid({kCalls, "noSuchMethod", "()V"});
            jniGate().callString({kCalls, "throwing", "()Ljava/lang/String;"});
        }
    });
    t.join();
    for (int i = 0; i < 100; ++i) jniGate().callString(kRemembered);
}
