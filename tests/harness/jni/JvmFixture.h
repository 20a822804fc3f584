// One JVM for the whole test process (a process can start only one), with the Java classes of
// java/ on its class path and the bridge natives loaded by the Java side. The JVM runs with
// -Xcheck:jni; its messages are captured so a test can fail on a JNI warning.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/java/jni/JniJavaGate.h"

namespace jni_test {

JavaVM* testJvm();
// A JNI gate over the test JVM.
eng::JniJavaGate& jniGate();
// Everything the JVM has printed so far (warnings of -Xcheck:jni among it).
std::string jvmOutput();

// The calls the Java classes recorded since the last take, one per entry.
std::vector<std::string> takeJavaCalls();
void setBannerHeight(const char* text);  // nullptr: a null string
void setIconLoaded(const char* text);    // nullptr: a null string
void setConnected(bool online);

// The JNI gate is current and the Java side's answers are reset for each test; a test fails if
// the JVM printed anything while it ran.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    size_t outputBefore_ = 0;
};

}  // namespace jni_test
