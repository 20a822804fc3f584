// Starts the test JVM once and loads the natives library through the Java side.
#include "JvmFixture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "bridge/Pelorin.h"

namespace jni_test {
namespace {

// Guards gOutput, because the JVM may print from its own threads while a test reads the text.
std::mutex gOutputMutex;
std::string gOutput;

// Stands in for the JVM's vfprintf and appends to gOutput whichever stream was meant. The buffer
// keeps at most 2047 characters of one message, while the returned count is the full length, as
// with vfprintf.
jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char buf[2048];
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard<std::mutex> lock(gOutputMutex);
    gOutput += buf;
    return n;
}

constexpr std::string_view kCalls = "com/rougeline/testing/JavaCalls";

JavaVM* startJvm() {
    // Must stay alive until the JVM is created, as the first option points into its characters.
    std::string classPath = std::string("-Djava.class.path=") + ROUGELINE_JAVA_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the JVM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "The test JVM did not start\n");
        std::abort();
    }
    eng::JniJavaGate loader(vm);
    if (!loader.callVoid({kCalls, "loadNatives", "(Ljava/lang/String;)V"}, ROUGELINE_BRIDGE_NATIVES)) {
        std::fprintf(stderr, "The Java test classes are not on the class path %s\n", ROUGELINE_JAVA_CLASSES);
        std::abort();
    }
    return vm;
}

}  // namespace

JavaVM* testJvm() {
    // Started by the first caller and kept for the process; a failed start aborts, so callers
    // never see null.
    static JavaVM* vm = startJvm();
    return vm;
}

eng::JniJavaGate& jniGate() {
    static eng::JniJavaGate gate(testJvm());
    return gate;
}

std::string jvmOutput() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    return gOutput;
}

std::vector<std::string> takeJavaCalls() {
    std::optional<std::string> all = jniGate().callString({kCalls, "take", "()Ljava/lang/String;"});
    std::vector<std::string> out;
    if (!all || all->empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t end = all->find('\n', start);
        // For the last entry `end` is npos, and substr cuts the huge count to what is left: "a\nb"
        // gives "a" and then "b".
        out.push_back(all->substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void setBannerHeight(const char* text) {
    if (text) {
        jniGate().callVoid({kCalls, "setBannerHeight", "(Ljava/lang/String;)V"}, text);
    } else {
        jniGate().callVoid({kCalls, "setBannerHeightNull", "()V"});
    }
}

void setIconLoaded(const char* text) {
    if (text) {
        jniGate().callVoid({kCalls, "setIconLoaded", "(Ljava/lang/String;)V"}, text);
    } else {
        jniGate().callVoid({kCalls, "setIconLoadedNull", "()V"});
    }
}

void setConnected(bool online) {
    jniGate().callVoid({kCalls, "setConnected", "(I)V"}, online ? 1 : 0);
}

// The order matters: calls recorded up to here are dropped after the resets, and the output mark
// comes last, so text printed during setup is not blamed on the test.
void JniTest::SetUp() {
    eng::setJavaGate(&jniGate());
    Pelorin::removePelorinRewardListener();
    setBannerHeight("0");
    setIconLoaded("NO");
    setConnected(true);
    takeJavaCalls();
    outputBefore_ = jvmOutput().size();
}

void JniTest::TearDown() {
    Pelorin::removePelorinRewardListener();
    eng::setJavaGate(nullptr);
    // gOutput only grows, so the mark from SetUp is a valid start for substr.
    EXPECT_EQ(jvmOutput().substr(outputBefore_), "") << "the JVM complained";
}

}  // namespace jni_test
