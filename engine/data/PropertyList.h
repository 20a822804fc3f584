// Apple-style XML property lists (parsed with tinyxml2) and the particle emitter description
// read from them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

struct PlistValue {
    std::variant<std::monostate, bool, long long, double, std::string, std::shared_ptr<PlistDict>,
                 std::shared_ptr<PlistArray>>
        value;
    double asNumber(double fallback = 0.0) const;  // integer, real, bool or numeric string
    std::string asString() const;
    const PlistDict* asDict() const;
};

// Parses a property list document whose root is a <dict>. Returns nothing (and sets `error`)
// when the text is not well-formed XML or not a property list.
std::optional<PlistDict> parsePlist(const std::string& xmlText, std::string* error = nullptr);

// The common emitter keys of particle description files.
struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radius = 1 };
    EmitterType emitterType = EmitterType::Gravity;
    float duration = -1.f;  // seconds; -1 = emits forever
    int maxParticles = 100;
    float life = 1.f, lifeVariance = 0.f;
    float speed = 100.f, speedVariance = 0.f;
    float angle = 90.f, angleVariance = 0.f;  // degrees, counter-clockwise from +x
    float gravityX = 0.f, gravityY = 0.f;
    float radialAccel = 0.f, radialAccelVariance = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVariance = 0.f;
    float sourceVarianceX = 0.f, sourceVarianceY = 0.f;
    float startSize = 20.f, startSizeVariance = 0.f;
    float endSize = -1.f, endSizeVariance = 0.f;  // -1 = same as start
    float startSpin = 0.f, startSpinVariance = 0.f, endSpin = 0.f, endSpinVariance = 0.f;
    float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVariance[4] = {0, 0, 0, 0};
    // Radius mode.
    float maxRadius = 0.f, maxRadiusVariance = 0.f, minRadius = 0.f, rotatePerSecond = 0.f,
          rotatePerSecondVariance = 0.f;
    int blendSrc = 1, blendDst = 0x303;  // GL enum values as written in the file
    std::string textureFileName;
    int positionType = 0;        // 0 free, 1 relative, 2 grouped (as the key is written)
    float emissionRate() const;  // maxParticles / life
};

// Reads the emitter keys from a parsed property list; missing keys keep their defaults.
ParticleConfig particleConfigFromPlist(const PlistDict& dict);

}  // namespace eng
