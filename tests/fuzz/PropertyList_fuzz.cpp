// Fuzz target: a particle description file, parsed as a property list and read as an emitter.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto dict = eng::parsePlist(text, &error)) {
        const eng::ParticleConfig config = eng::particleConfigFromPlist(*dict);
        volatile float rate = config.emissionRate();
        (void)rate;
    }
    return 0;
}
