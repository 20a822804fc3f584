// Apple XML property lists (first cut) and the particle emitter keys.
#include "engine/data/PropertyList.h"

namespace eng {

double PlistValue::asNumber(double fallback) const {
    if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<long long>(&value)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&value)) return *d;
    return fallback;
}

std::string PlistValue::asString() const {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    return {};
}

const PlistDict* PlistValue::asDict() const {
    if (auto d = std::get_if<std::shared_ptr<PlistDict>>(&value)) return d->get();
    return nullptr;
}

std::optional<PlistDict> parsePlist(const std::string&, std::string* error) {
    if (error) *error = "property lists are not read yet";
    return std::nullopt;
}

float ParticleConfig::emissionRate() const { return life > 0.f ? maxParticles / life : 0.f; }

ParticleConfig particleConfigFromPlist(const PlistDict&) { return {}; }

}  // namespace eng
