// Uniform draws over the raw Mersenne Twister output, identical on every platform.
#include "engine/core/Random.h"

#include <utility>

namespace eng {

int Random::uniformInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 1 .. 2^32
    if (range > 0xffffffffull) return static_cast<int>(static_cast<int64_t>(lo) + next());
    // Reject the top partial bucket so every value is equally likely.
    const uint64_t limit = (0x100000000ull / range) * range;
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % range));
}

float Random::uniform01() {
    // 24 random bits: exact in a float, never 1.0.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace eng
