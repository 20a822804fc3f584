// The typed calls of the Java gate and the process-wide current gate.
#include "engine/java/JavaGate.h"

#include <array>
#include <atomic>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/java/HostJavaGate.h"

namespace eng {
namespace {

// The typed calls pack their arguments into JavaArg values and go through checkedInvoke, which
// derives the JNI signature from them and passes only an exact match on to the virtual invoke of
// the gate in use. A refused call returns an unresolved result, just like a method that was not
// found. The pointer here selects the process-wide gate; while it is null, javaGate falls back to
// the host gate.
std::atomic<JavaGate*> gCurrent{nullptr};

// A call whose signature does not fit its arguments would pass the wrong values to Java (through
// JNI: undefined behaviour), so it is refused. Logged once per method so a per-frame caller
// cannot flood the log.
void logMismatchOnce(const JavaMethod& m, const std::string& expected) {
    static std::mutex mu;
    static std::set<std::string> seen;
    std::string key = std::string(m.classPath) + "." + std::string(m.name) + std::string(m.signature);
    {
        std::lock_guard<std::mutex> lock(mu);
        // The key includes the signature, so each overload gets its own message.
        if (!seen.insert(key).second) return;
    }
    eng::log("Java call %s refused: the call needs the signature %s", key.c_str(), expected.c_str());
}

}  // namespace

std::string javaSignatureFor(std::span<const JavaArg> args, JavaReturn ret) {
    std::string sig = "(";
    // Two ints with a Void return give "(II)V"; one string gives "(Ljava/lang/String;)V".
    for (const JavaArg& a : args) sig += std::holds_alternative<int>(a) ? "I" : "Ljava/lang/String;";
    sig += ")";
    switch (ret) {
        case JavaReturn::Void:
            sig += "V";
            break;
        case JavaReturn::Boolean:
            sig += "Z";
            break;
        case JavaReturn::String:
            sig += "Ljava/lang/String;";
            break;
    }
    return sig;
}

JavaResult JavaGate::checkedInvoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) {
    std::string expected = javaSignatureFor(args, ret);
    // Refused before invoke, so implementations can rely on the arguments and return kind matching
    // m.signature.
    if (m.signature != expected) {
        logMismatchOnce(m, expected);
        return {};
    }
    return invoke(m, args, ret);
}

bool JavaGate::callVoid(const JavaMethod& m) {
    return checkedInvoke(m, {}, JavaReturn::Void).resolved;
}

bool JavaGate::callVoid(const JavaMethod& m, int a) {
    std::array<JavaArg, 1> args{a};
    return checkedInvoke(m, args, JavaReturn::Void).resolved;
}

bool JavaGate::callVoid(const JavaMethod& m, int a, int b, int c, int d) {
    std::array<JavaArg, 4> args{a, b, c, d};
    return checkedInvoke(m, args, JavaReturn::Void).resolved;
}

bool JavaGate::callVoid(const JavaMethod& m, std::string_view s) {
    // The argument is only a view of the caller's characters, so a gate that keeps the text after
    // the call must copy it.
    std::array<JavaArg, 1> args{s};
    return checkedInvoke(m, args, JavaReturn::Void).resolved;
}

std::optional<std::string> JavaGate::callString(const JavaMethod& m) {
    JavaResult r = checkedInvoke(m, {}, JavaReturn::String);
    if (!r.resolved) return std::nullopt;
    // A null Java string is also an empty optional here, so the caller cannot tell it from an
    // unresolved method.
    return std::move(r.string);
}

std::optional<bool> JavaGate::callBoolean(const JavaMethod& m) {
    JavaResult r = checkedInvoke(m, {}, JavaReturn::Boolean);
    // Keeps "not found" apart from a Java answer of false.
    if (!r.resolved) return std::nullopt;
    return r.boolean;
}

JavaGate& javaGate() {
    // The acquire load pairs with the release store in setJavaGate, so a thread that sees a new
    // pointer also sees the gate as it was set up before being published.
    JavaGate* g = gCurrent.load(std::memory_order_acquire);
    return g ? *g : hostJavaGate();
}

void setJavaGate(JavaGate* gate) {
    gCurrent.store(gate, std::memory_order_release);
}

}  // namespace eng
