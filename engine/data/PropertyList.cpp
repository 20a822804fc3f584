// Apple XML property lists read with tinyxml2, and the particle emitter keys read from them.
#include "engine/data/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Deeper nesting than any real property list; guards the recursion against hostile files.
constexpr int kMaxDepth = 64;

// Parses the whole of `text` as a number; leading and trailing blanks are allowed.
std::optional<double> parseReal(const char* text) {
    // GetText gives null for an element without text, so <real/> ends up as "not a number" instead
    // of passing null to strtod.
    if (!text) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    // strtod also accepts "inf" and "nan", and turns an overflow into infinity. These pass through
    // here, and readFloat screens them out with isfinite.
    const double v = std::strtod(text, &end);
    if (end == text) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Anything left after the blanks refuses the whole text: "12 " is 12, but "12px" is no number.
    if (*end != '\0') return std::nullopt;
    return v;
}

// Base 10 only, so "010" is 10. Unlike parseReal it refuses values out of range, which is why
// errno must be cleared first: strtoll sets it on overflow but does not reset it on success.
std::optional<long long> parseInteger(const char* text) {
    if (!text) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return std::nullopt;
    return v;
}

// Walks the element tree by mutual recursion: value hands a <dict> to readDict, which calls value
// for each entry. The first failure stores its message in error, and the false result unwinds all
// levels, so a list is read completely or not at all.
class Reader {
public:
    std::string error;

    // Reads one value element. Returns false (with `error` set) on a malformed value; `skip`
    // is set for elements whose content we ignore (<data>).
    bool value(const tinyxml2::XMLElement* e, int depth, PlistValue* out, bool* skip) {
        *skip = false;
        // The root dict is read at depth 0 and its values at depth 1, so 64 levels below the root
        // are accepted and the next one fails.
        if (depth > kMaxDepth) return fail(e, "nesting too deep");
        const char* name = e->Name();
        if (std::strcmp(name, "dict") == 0) {
            auto dict = std::make_shared<PlistDict>();
            if (!readDict(e, depth, dict.get())) return false;
            out->value = std::move(dict);
        } else if (std::strcmp(name, "array") == 0) {
            auto array = std::make_shared<PlistArray>();
            for (auto* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
                PlistValue v;
                bool skipped = false;
                if (!value(child, depth + 1, &v, &skipped)) return false;
                // A skipped <data> leaves no gap: in an array of string, data, string, the second
                // string lands at index 1.
                if (!skipped) array->push_back(std::move(v));
            }
            out->value = std::move(array);
        } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            const char* text = e->GetText();
            // An empty element is a valid empty string here, unlike an empty number. Dates stay as
            // plain text.
            out->value = std::string(text ? text : "");
        } else if (std::strcmp(name, "integer") == 0) {
            auto v = parseInteger(e->GetText());
            if (!v) return fail(e, "not an integer");
            out->value = *v;
        } else if (std::strcmp(name, "real") == 0) {
            auto v = parseReal(e->GetText());
            if (!v) return fail(e, "not a number");
            out->value = *v;
        } else if (std::strcmp(name, "true") == 0) {
            out->value = true;
        } else if (std::strcmp(name, "false") == 0) {
            out->value = false;
        } else if (std::strcmp(name, "data") == 0) {
            *skip = true;
        } else {
            // An unknown element fails the whole list rather than being passed over.
            return fail(e, std::string("unknown element <") + name + ">");
        }
        return true;
    }

    // <dict>: <key> elements, each followed by its value.
    bool readDict(const tinyxml2::XMLElement* e, int depth, PlistDict* dict) {
        for (auto* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "key") != 0) return fail(child, "value without a <key>");
            const char* keyText = child->GetText();
            std::string key = keyText ? keyText : "";
            const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
            // Without this check a key lacking its value would take the next <key> as that value,
            // and the pairs after it would be out of step.
            if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0)
                return fail(child, "key \"" + key + "\" has no value");
            PlistValue v;
            bool skipped = false;
            if (!value(valueElement, depth + 1, &v, &skipped)) return false;
            // A repeated key overwrites the earlier value. A key whose value is <data> adds no
            // entry, so looking it up behaves as if it were absent.
            if (!skipped) (*dict)[key] = std::move(v);
            // Moves onto the value just read, so the loop's own step lands on the next <key>.
            child = valueElement;
        }
        return true;
    }

private:
    // Returns false so that callers can report and leave in one statement; the line number refers
    // to the XML text.
    bool fail(const tinyxml2::XMLElement* e, const std::string& what) {
        error = "line " + std::to_string(e->GetLineNum()) + ": " + what;
        return false;
    }
};

}  // namespace

// Text counts if all of it is a number: "0.5" gives 0.5, "0.5px" the fallback. Arrays and dicts
// also give the fallback.
double PlistValue::asNumber(double fallback) const {
    if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<long long>(&value)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&value)) return *d;
    if (auto s = std::get_if<std::string>(&value)) return parseReal(s->c_str()).value_or(fallback);
    return fallback;
}

std::string PlistValue::asString() const {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    if (auto i = std::get_if<long long>(&value)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&value)) {
        char buf[32];
        // 17 significant digits are enough to read the same double back, at the price of 0.1
        // appearing as 0.10000000000000001. The longest result, about 24 characters, fits the
        // buffer.
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return {};
}

// The pointer is borrowed: it stays valid only while some PlistValue still shares the dict. Other
// kinds of value give null.
const PlistDict* PlistValue::asDict() const {
    if (auto d = std::get_if<std::shared_ptr<PlistDict>>(&value)) return d->get();
    return nullptr;
}

// The error pointer may be null. When given, it receives the message on failure and is cleared on
// success.
std::optional<PlistDict> parsePlist(const std::string& xmlText, std::string* error) {
    auto failWith = [&](std::string text) -> std::optional<PlistDict> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xmlText.data(), xmlText.size()) != tinyxml2::XML_SUCCESS)
        return failWith(std::string("malformed XML: ") + doc.ErrorStr());
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The <plist> wrapper is optional. An empty one leaves root null, which the next check
    // catches.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || std::strcmp(root->Name(), "dict") != 0)
        return failWith("not a property list with a <dict> at its root");
    Reader reader;
    PlistDict dict;
    if (!reader.readDict(root, 0, &dict)) return failWith(reader.error);
    if (error) error->clear();
    return dict;
}

// The rate that keeps maxParticles alive at once: 200 particles living 2 s need 100 per second. A
// life of zero or less gives 0 and avoids the division.
float ParticleConfig::emissionRate() const {
    return life > 0.f ? static_cast<float>(maxParticles) / life : 0.f;
}

namespace {

// Reads `key` into `out` when present and a finite number; bad values keep the default.
void readFloat(const PlistDict& dict, const char* key, float* out) {
    auto it = dict.find(key);
    if (it == dict.end()) return;
    // With NAN as the fallback, text that is no number, an array or a dict all fail the isfinite
    // test below.
    const double v = it->second.asNumber(NAN);
    // The bound lies just under the largest float, about 3.4e38, so the cast below stays in range;
    // 1e39 is refused.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
        eng::log("Particles: key \"%s\" is not a usable number; keeping %g", key, static_cast<double>(*out));
        return;
    }
    *out = static_cast<float>(v);
}

// First of the spellings present (tools disagree on some key names).
void readFloat(const PlistDict& dict, std::initializer_list<const char*> keys, float* out) {
    // Only the first spelling found is read. If its value is unusable the default stays, and the
    // later spellings are not tried.
    for (const char* k : keys)
        if (dict.count(k)) return readFloat(dict, k, out);
}

// An integer within [lo, hi]; anything else keeps the default.
void readInt(const PlistDict& dict, const char* key, int lo, int hi, int* out) {
    // Starts from the current value, so when readFloat rejects the key v still holds the default.
    // A float is exact for whole numbers up to 16777216, well above the limits used below.
    float v = static_cast<float>(*out);
    if (!dict.count(key)) return;
    readFloat(dict, key, &v);
    // Tested before the fraction is cut off: with hi = 2, a value of 2.7 is refused, while 1.9
    // passes and becomes 1.
    if (v < static_cast<float>(lo) || v > static_cast<float>(hi)) {
        eng::log("Particles: key \"%s\" = %g is out of range %d..%d; keeping %d", key, static_cast<double>(v),
                 lo, hi, *out);
        return;
    }
    *out = static_cast<int>(v);
}

// Builds key names such as "startColorRed" from prefix and part. rgba must have room for four
// floats, and each component keeps its own default when its key is missing or bad.
void readColor(const PlistDict& dict, const char* prefix, float* rgba) {
    static const char* const kParts[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) readFloat(dict, (std::string(prefix) + kParts[i]).c_str(), &rgba[i]);
}

}  // namespace

// Never fails: it starts from the defaults of ParticleConfig and lets each usable key replace one
// field, so a bad key costs only its own setting.
ParticleConfig particleConfigFromPlist(const PlistDict& dict) {
    ParticleConfig c;
    // readInt writes to an int, so the enum goes through a local; the range 0..1 limits what is
    // cast back.
    int emitter = static_cast<int>(c.emitterType);
    readInt(dict, "emitterType", 0, 1, &emitter);
    c.emitterType = static_cast<ParticleConfig::EmitterType>(emitter);
    readFloat(dict, "duration", &c.duration);
    // A count beyond this is a broken file, not an effect: it would only exhaust memory.
    readInt(dict, "maxParticles", 0, 100000, &c.maxParticles);
    readFloat(dict, "particleLifespan", &c.life);
    readFloat(dict, "particleLifespanVariance", &c.lifeVariance);
    readFloat(dict, "speed", &c.speed);
    readFloat(dict, "speedVariance", &c.speedVariance);
    readFloat(dict, "angle", &c.angle);
    readFloat(dict, "angleVariance", &c.angleVariance);
    readFloat(dict, "gravityx", &c.gravityX);
    readFloat(dict, "gravityy", &c.gravityY);
    readFloat(dict, "radialAcceleration", &c.radialAccel);
    // The shorter spelling wins when a file has both.
    readFloat(dict, {"radialAccelVariance", "radialAccelerationVariance"}, &c.radialAccelVariance);
    readFloat(dict, "tangentialAcceleration", &c.tangentialAccel);
    readFloat(dict, {"tangentialAccelVariance", "tangentialAccelerationVariance"},
              &c.tangentialAccelVariance);
    readFloat(dict, "sourcePositionVariancex", &c.sourceVarianceX);
    readFloat(dict, "sourcePositionVariancey", &c.sourceVarianceY);
    readFloat(dict, "startParticleSize", &c.startSize);
    readFloat(dict, "startParticleSizeVariance", &c.startSizeVariance);
    readFloat(dict, "finishParticleSize", &c.endSize);
    readFloat(dict, "finishParticleSizeVariance", &c.endSizeVariance);
    readFloat(dict, "rotationStart", &c.startSpin);
    readFloat(dict, "rotationStartVariance", &c.startSpinVariance);
    readFloat(dict, "rotationEnd", &c.endSpin);
    readFloat(dict, "rotationEndVariance", &c.endSpinVariance);
    readColor(dict, "startColor", c.startColor);
    readColor(dict, "startColorVariance", c.startColorVariance);
    readColor(dict, "finishColor", c.endColor);
    readColor(dict, "finishColorVariance", c.endColorVariance);
    readFloat(dict, "maxRadius", &c.maxRadius);
    readFloat(dict, "maxRadiusVariance", &c.maxRadiusVariance);
    readFloat(dict, "minRadius", &c.minRadius);
    readFloat(dict, "rotatePerSecond", &c.rotatePerSecond);
    readFloat(dict, "rotatePerSecondVariance", &c.rotatePerSecondVariance);
    readInt(dict, "blendFuncSource", 0, 0xffff, &c.blendSrc);
    readInt(dict, "blendFuncDestination", 0, 0xffff, &c.blendDst);
    // A number here becomes its text, and an array or dict an empty name. Without the key the
    // default name stays.
    if (auto it = dict.find("textureFileName"); it != dict.end()) c.textureFileName = it->second.asString();
    readInt(dict, "positionType", 0, 2, &c.positionType);
    return c;
}

}  // namespace eng
