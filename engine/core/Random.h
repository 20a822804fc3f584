// The shared random engine: a 32-bit Mersenne Twister with our own uniform integer draw over its
// raw output, so the same seed gives the same game on desktop, web and headless.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : mt_(seed) {}
    void seed(uint32_t s) { mt_.seed(s); }
    uint32_t next() { return static_cast<uint32_t>(mt_()); }
    // Uniform in [lo, hi], both bounds included (lo > hi swaps them). Unbiased (rejection).
    int uniformInt(int lo, int hi);
    // Uniform in [0, 1).
    float uniform01();
    // Uniform in [-1, 1] (particle variances).
    float minusOneToOne() { return uniform01() * 2.f - 1.f; }

private:
    std::mt19937 mt_;
};

}  // namespace eng
