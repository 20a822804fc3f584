// The Java gate over real JNI: resolves the class and static method on every call, calls it, and
// deletes the local references it made. Used on a phone and by the JNI tests (a JVM started in the
// test process). Any thread may call; a thread the JVM does not know is attached on first use and
// detached when it ends.
#pragma once

#include <jni.h>

#include "engine/java/JavaGate.h"

namespace eng {

class JniJavaGate final : public JavaGate {
public:
    explicit JniJavaGate(JavaVM* vm) : vm_(vm) {}
    JavaVM* vm() const { return vm_; }
    // The calling thread's JNI environment (attaching the thread if needed); null if the JVM
    // refuses the thread.
    JNIEnv* env() const;

protected:
    JavaResult invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) override;

private:
    JavaVM* vm_;
};

// A UTF-8 text as UTF-16 code units for a Java string; malformed bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace eng
