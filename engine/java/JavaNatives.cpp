// The registry of native methods that the host gate calls in place of the JVM.
#include "engine/java/JavaNatives.h"

#include <map>
#include <mutex>
#include <string>

namespace eng {
namespace {

struct Registry {
    std::mutex mu;
    std::map<std::string, JavaNativeFn, std::less<>> natives;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string keyOf(std::string_view classPath, std::string_view name) {
    std::string key(classPath);
    key += '.';
    key += name;
    return key;
}

}  // namespace

void registerJavaNative(std::string_view classPath, std::string_view name, JavaNativeFn fn) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mu);
    r.natives[keyOf(classPath, name)] = fn;
}

bool callJavaNative(std::string_view classPath, std::string_view name) {
    JavaNativeFn fn = nullptr;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mu);
        auto it = r.natives.find(keyOf(classPath, name));
        if (it != r.natives.end()) fn = it->second;
    }
    // Called outside the lock: a native may call back into Java, and so into this registry.
    if (!fn) return false;
    fn();
    return true;
}

}  // namespace eng
