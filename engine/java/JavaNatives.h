// Native methods of Java classes, as the host gate reaches them. On a phone the JVM finds the
// game's natives by their exported JNI names; off-phone the game registers the same C++ entry
// points here so the host stand-in can call them as its Java classes would.
#pragma once

#include <string_view>

namespace eng {

using JavaNativeFn = void (*)();

// Registers (or replaces) the no-argument static native `name` of `classPath`. Any thread.
void registerJavaNative(std::string_view classPath, std::string_view name, JavaNativeFn fn);
// Calls it on the calling thread; false when none is registered (Java would throw
// UnsatisfiedLinkError there).
bool callJavaNative(std::string_view classPath, std::string_view name);

}  // namespace eng
