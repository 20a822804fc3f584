// JNI gate: FindClass, GetStaticMethodID, CallStatic*MethodA, string read-back, DeleteLocalRef.
#include "engine/java/jni/JniJavaGate.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Detaches, at thread exit, a thread this gate attached.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        // vm stays null on threads the JVM already knew, so those are never detached here.
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment tAttachment;

// A Java method that throws would throw every frame; say so once per method.
void logThrownOnce(const JavaMethod& m) {
    static std::mutex mu;
    // The key leaves out the signature, so overloads share one message.
    static std::set<std::string> seen;
    std::string key = std::string(m.classPath) + "." + std::string(m.name);
    {
        std::lock_guard<std::mutex> lock(mu);
        if (!seen.insert(key).second) return;
    }
    eng::log("Java call %s threw an exception; ignored", key.c_str());
}

// Lookup failures leave a pending NoClassDefFoundError / NoSuchMethodError; any later JNI call
// with it pending is undefined, so it is cleared here. True if one was pending.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::string readString(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // A null result means the JVM could not provide the characters; the caller then gets an empty
    // string, not a missing one.
    if (!chars) {
        clearPending(env);
        return {};
    }
    // Copied before the release, after which the JVM's buffer must not be read.
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: one to three input bytes give one UTF-16 unit and four give
    // two.
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        unsigned char b = byte(i);
        // The fallback: a byte that does not start an accepted sequence becomes U+FFFD, and
        // decoding resumes at the next byte.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            size_t need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
            // Checks that the whole sequence fits first, so text cut off in the middle of a
            // character is not read past its end.
            if (need && i + need <= n) {
                // Keeps the payload bits of the lead byte; each following byte adds six more. For
                // E2 82 AC the value goes 0x2, 0x82, 0x20AC, the euro sign.
                char32_t v = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
                bool ok = true;
                for (size_t k = 1; k < need; ++k) {
                    unsigned char c = byte(i + k);
                    if ((c & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (c & 0x3F);
                }
                // Overlong forms, surrogates and values past U+10FFFF are malformed too.
                static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
                // E0 80 80 decodes to 0, below the three-byte minimum of 0x800, so it is rejected
                // and its three bytes each become U+FFFD.
                if (ok && v >= kMin[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    len = need;
                }
            }
        }
        if (cp >= 0x10000) {
            // Values above U+FFFF need a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

JNIEnv* JniJavaGate::env() const {
    void* env = nullptr;
    jint rc = vm_->GetEnv(&env, JNI_VERSION_1_6);
    // The thread is already attached, by Java or by an earlier call here, so nothing is recorded
    // for detaching.
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("engine-native"), nullptr};
    // As a daemon, so a thread that never ends does not hold the JVM up at shutdown.
    if (vm_->AttachCurrentThreadAsDaemon(&env, &attach) != JNI_OK) return nullptr;
    // Recorded only after a successful attach, so the thread's exit undoes exactly what was done
    // here. Later calls on this thread succeed at GetEnv.
    tAttachment.vm = vm_;
    return static_cast<JNIEnv*>(env);
}

JavaResult JniJavaGate::invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) {
    JNIEnv* e = env();
    if (!e) return {};
    // The names come as views; JNI wants terminated strings.
    const std::string cls(m.classPath), name(m.name), sig(m.signature);

    jclass klass = e->FindClass(cls.c_str());
    // A failed lookup is reported as unresolved, with the exception cleared so that the next JNI
    // call is allowed.
    if (!klass) {
        clearPending(e);
        return {};
    }
    jmethodID method = e->GetStaticMethodID(klass, name.c_str(), sig.c_str());
    if (!method) {
        clearPending(e);
        e->DeleteLocalRef(klass);
        return {};
    }

    // One slot per argument in signature order, the array form that the CallStatic...MethodA
    // functions take.
    std::vector<jvalue> values(args.size());
    // The strings created for this call, kept so that they can be released on both the normal and
    // the failure path.
    std::vector<jstring> made;
    bool argsOk = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const int* v = std::get_if<int>(&args[i])) {
            values[i].i = static_cast<jint>(*v);
        } else {
            // NewString takes UTF-16 with a length. NewStringUTF would expect the JVM's modified
            // UTF-8, which encodes characters above U+FFFF differently.
            std::u16string text = utf8ToUtf16(std::get<std::string_view>(args[i]));
            jstring s =
                e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
            if (!s) {
                argsOk = false;
                break;
            }
            made.push_back(s);
            values[i].l = s;
        }
    }

    // The method has been found, so the result counts as resolved from here on, even if the call
    // is skipped or throws. callVoid then returns true, callBoolean gives false and callString
    // gives nothing.
    JavaResult result{true, false, std::nullopt};
    if (!argsOk) {
        clearPending(e);  // out of memory in the JVM: the call is skipped
    } else {
        switch (ret) {
            case JavaReturn::Void:
                e->CallStaticVoidMethodA(klass, method, values.data());
                // Cleared straight after the call; left pending, the exception would make most
                // further JNI calls invalid and would surface in Java code once this native code
                // returns to it.
                if (clearPending(e)) logThrownOnce(m);
                break;
            case JavaReturn::Boolean: {
                jboolean b = e->CallStaticBooleanMethodA(klass, method, values.data());
                if (clearPending(e)) {
                    logThrownOnce(m);
                } else {
                    result.boolean = b == JNI_TRUE;
                }
                break;
            }
            case JavaReturn::String: {
                jobject o = e->CallStaticObjectMethodA(klass, method, values.data());
                if (clearPending(e)) {
                    logThrownOnce(m);
                } else if (o) {
                    // The cast relies on checkedInvoke having matched the String return kind to
                    // the signature.
                    result.string = readString(e, static_cast<jstring>(o));
                }
                // Local references are otherwise freed only when native code returns to Java or
                // the thread detaches. On a long-lived native thread that calls each frame they
                // would pile up, so the result, the strings and the class are released by hand.
                if (o) e->DeleteLocalRef(o);
                break;
            }
        }
    }
    // Also reached when creating a string failed part way, and then releases those made before it.
    for (jstring s : made) e->DeleteLocalRef(s);
    e->DeleteLocalRef(klass);
    return result;
}

}  // namespace eng
