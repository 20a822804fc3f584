/*
 * Compares stored values, turns them into text and reads them as the type a caller asks for. The
 * typed reads take a pointer, where null stands for no value and gives the fallback; otherwise
 * they convert from whichever type the variant holds. Nothing here keeps state between calls.
 */
#include "engine/store/StoreValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace eng::storage {

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto fa = std::get_if<float>(&a)) {
        // memcpy: the browser's libc++ has no std::bit_cast.
        const float fb = std::get<float>(b);
        uint32_t x = 0, y = 0;
        std::memcpy(&x, fa, sizeof x);
        std::memcpy(&y, &fb, sizeof y);
        return x == y;
    }
    return a == b;
}

std::string valueText(const Value& v) {
    char buf[32];
    if (auto b = std::get_if<bool>(&v))
        std::snprintf(buf, sizeof buf, "%s", *b ? "true" : "false");
    else if (auto i = std::get_if<int>(&v))
        std::snprintf(buf, sizeof buf, "%d", *i);
    else  // nine significant digits read back to the same float
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(v)));
    return buf;
}

bool asBool(const Value* v, bool fallback) {
    if (!v) return fallback;
    // Nonzero numbers read as true, so 0.5 and NaN do too, while -0.0 reads as false.
    return std::visit([](auto x) { return x != 0; }, *v);
}

int asInt(const Value* v, int fallback) {
    if (!v) return fallback;
    if (auto f = std::get_if<float>(v)) {
        // Truncate like a C cast, but keep out-of-range floats defined.
        if (std::isnan(*f)) return fallback;
        // The bound is 2^31, which a float holds exactly; INT_MAX itself would round up to it. 3e9
        // gives 2147483647.
        if (*f >= 2147483648.f) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    return std::visit([](auto x) { return static_cast<int>(x); }, *v);
}

float asFloat(const Value* v, float fallback) {
    if (!v) return fallback;
    return std::visit([](auto x) { return static_cast<float>(x); }, *v);
}

}  // namespace eng::storage
