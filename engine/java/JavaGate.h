// The one seam to the app's Java side: static Java methods called by class path, name and JNI
// signature. Two gates implement it: real JNI (engine_jni, on a phone and in the JNI tests) and the
// in-process host stand-in (HostJavaGate, desktop, web and headless).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// One static Java method: class path with slashes ("com/example/Ads"), name, signature.
struct JavaMethod {
    std::string_view classPath;
    std::string_view name;
    std::string_view signature;
};

// An argument of a call: a Java int or a Java string.
using JavaArg = std::variant<int, std::string_view>;

enum class JavaReturn { Void, Boolean, String };

// What one call gave back. `resolved` is false when the class or method was not found (then
// nothing was called); a null string answer leaves `string` empty.
struct JavaResult {
    bool resolved = false;
    bool boolean = false;
    std::optional<std::string> string;
};

class JavaGate {
public:
    virtual ~JavaGate() = default;

    // Typed calls for the signatures the game uses. Each checks that the method's signature fits
    // the call; a signature that does not fit is treated as unresolved (and logged once).
    // The void calls return whether the method was found.
    bool callVoid(const JavaMethod& m);                              // ()V
    bool callVoid(const JavaMethod& m, int a);                       // (I)V
    bool callVoid(const JavaMethod& m, int a, int b, int c, int d);  // (IIII)V
    bool callVoid(const JavaMethod& m, std::string_view s);          // (Ljava/lang/String;)V
    std::optional<std::string> callString(const JavaMethod& m);      // ()Ljava/lang/String;
    std::optional<bool> callBoolean(const JavaMethod& m);            // ()Z

    // Game time for gates that simulate delays (the host's rewarded ad); the JNI gate ignores
    // both. advanceTo follows the game's clock: the shared frame loop (runFrame) calls it once
    // a frame with the director's total time. tick adds a frame's length, for callers without
    // that clock; once advanceTo has been called, tick no longer moves time (so a loop that
    // also ticks does not make it run twice as fast).
    virtual void advanceTo(double gameTime) {}
    virtual void tick(float dt) {}

protected:
    // Resolves the method, calls it with `args` (already checked against the signature), releases
    // every local reference it made, and reports the outcome.
    virtual JavaResult invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) = 0;

private:
    JavaResult checkedInvoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret);
};

// The process-wide current gate: the one set last, or the host gate when none is set.
// Safe to read from any thread.
JavaGate& javaGate();
// Makes `gate` current (not owned; it must outlive its use). nullptr puts the host gate back.
void setJavaGate(JavaGate* gate);

// The JNI signature of a call with these argument kinds and this return kind, e.g. "(II)V".
std::string javaSignatureFor(std::span<const JavaArg> args, JavaReturn ret);

}  // namespace eng
