// Emitter settings for every particle file the game names, as a table: bursts, trails, sparkles,
// smoke, stars and confetti, each drawn with one of the pack's particle pictures.
#include "Particles.h"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace assetgen {
namespace {

// Builds the XML property-list text for one particle effect out of a table held in memory. The
// first call to particleText fills a static map from the rows in emitters(), and later calls only
// look names up in it. A row pairs a base Emitter, either written out whole or made by sparkles()
// or confetti(), with a Tweak that tweaked() lays over it. The finished emitter is then turned
// into text by key(), keyInt() and color(), which append to one string. Nothing here touches the
// disk: the text goes back to the caller.
struct Color {
    double r, g, b, a;
};

// The defaults count as settings: whatever a row or family leaves out is written to the plist with
// the value given here. The rows use designated initialisers, which must follow the declaration
// order, so moving a field can stop the table from compiling.
struct Emitter {
    const char* texture = "Particle_Dot.png";
    double duration = 0.3;  // -1 emits forever
    int maxParticles = 60;
    double life = 1.0, lifeVar = 0.3;
    double speed = 200, speedVar = 60;
    // A variance reaches to both sides of its base value, so 90 with 180 covers the full circle. A
    // row that wants a directed spray has to narrow angleVar as well as set angle.
    double angle = 90, angleVar = 180;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, tangentialAccel = 0;
    double varX = 10, varY = 10;
    double startSize = 30, startSizeVar = 10, endSize = 8, endSizeVar = 4;
    double spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;
    // The end colour has alpha 0, so a particle fades out over its life unless a row gives another
    // end colour.
    Color start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, end{1, 1, 1, 0}, endVar{0, 0, 0, 0};
    int blendSrc = 770, blendDst = 1;  // GL_SRC_ALPHA, GL_ONE: additive glow
    int positionType = 0;              // 0 free, 1 relative, 2 grouped
    int emitterType = 0;               // 0 gravity, 1 radius
    // These matter to the radius type only. The rows all keep emitterType 0, so they go out as
    // zeros.
    double maxRadius = 0, minRadius = 0, rotatePerSecond = 0;
};

constexpr Color kPink{0.97, 0.55, 0.75, 1}, kGold{1.0, 0.82, 0.3, 1}, kTeal{0.3, 0.85, 0.8, 1},
    kWhite{1, 1, 1, 1};

// A short burst that falls gently and shrinks. The end colour repeats the start colour with alpha
// 0, so a spark fades without changing hue.
Emitter sparkles(Color c, const char* tex = "Particle_Star.png") {
    Emitter e;
    e.texture = tex;
    e.duration = 0.25;
    e.maxParticles = 45;
    e.life = 0.9;
    e.lifeVar = 0.3;
    e.speed = 220;
    e.speedVar = 90;
    e.varX = 30;
    e.varY = 30;
    e.gravityY = -120;
    e.startSize = 38;
    e.startSizeVar = 14;
    e.endSize = 6;
    e.spinEnd = 180;
    e.spinEndVar = 90;
    e.start = c;
    e.startVar = {0.1, 0.1, 0.1, 0};
    e.end = {c.r, c.g, c.b, 0};
    return e;
}

// Paper thrown along `angle` and pulled back down. At speed 520 straight up against gravity -420,
// a piece peaks after about 1.2 s and falls for the rest of its 2.4 s life.
Emitter confetti(double angle, double angleVar, double speed) {
    Emitter e;
    e.texture = "Particle_Confetti.png";
    e.duration = 0.6;
    e.maxParticles = 120;
    e.life = 2.4;
    e.lifeVar = 0.6;
    e.speed = speed;
    // The spread follows the speed passed in: 520 gives 182 and 900 gives 315. It is worked out
    // here, before any Tweak, so a row that tweaked speed alone would keep the old spread.
    e.speedVar = speed * 0.35;
    e.angle = angle;
    e.angleVar = angleVar;
    e.gravityY = -420;
    e.varX = 20;
    e.varY = 10;
    e.startSize = 26;
    e.startSizeVar = 8;
    e.endSize = 22;
    e.spinStart = 0;
    e.spinStartVar = 180;
    e.spinEnd = 720;
    e.spinEndVar = 360;
    e.start = {0.8, 0.6, 0.6, 1};
    // Wide variances make the mixed colours: red runs from 0.6 to 1.0, green and blue from 0.2 to
    // 1.0.
    e.startVar = {0.2, 0.4, 0.4, 0};
    e.end = {0.8, 0.6, 0.6, 0.9};
    e.endVar = {0.2, 0.4, 0.4, 0};
    e.blendDst = 771;  // ONE_MINUS_SRC_ALPHA: solid paper, not glow
    return e;
}

// What a row changes in its family's emitter; unset fields keep the family's value.
struct Tweak {
    // An optional tells "not set" from a real zero. MDV_Star_Particls.plist relies on this: its
    // gravityY of 0 cancels the -120 that sparkles() sets.
    std::optional<double> duration{};
    std::optional<int> maxParticles{};
    std::optional<double> life{}, lifeVar{}, speed{}, speedVar{}, angle{}, angleVar{}, gravityX{}, gravityY{};
    // Only startSize can be tweaked. End size, spin and colours come from the family, so a row
    // that needs others has to spell out a whole Emitter.
    std::optional<double> varX{}, varY{}, startSize{};
    std::optional<int> blendDst{}, positionType{};
};

// Works on its own copy of the emitter, so the row stays as written. A field added to Tweak needs
// a line here too, or rows can set it with no effect.
Emitter tweaked(Emitter e, const Tweak& t) {
    // Generic because the fields are a mix of int and double; an empty optional leaves the field
    // alone.
    auto set = [](auto& field, const auto& value) {
        if (value) field = *value;
    };
    set(e.duration, t.duration);
    set(e.maxParticles, t.maxParticles);
    set(e.life, t.life);
    set(e.lifeVar, t.lifeVar);
    set(e.speed, t.speed);
    set(e.speedVar, t.speedVar);
    set(e.angle, t.angle);
    set(e.angleVar, t.angleVar);
    set(e.gravityX, t.gravityX);
    set(e.gravityY, t.gravityY);
    set(e.varX, t.varX);
    set(e.varY, t.varY);
    set(e.startSize, t.startSize);
    set(e.blendDst, t.blendDst);
    set(e.positionType, t.positionType);
    return e;
}

// Holds plain pointers to string literals. These live for the whole run, so the texture pointers
// stay valid in the map after the local rows array is gone.
struct Row {
    const char* file;
    Emitter emitter;  // a whole emitter, or a family's (sparkles, confetti)
    Tweak tweak;
};

// Every particle file the game names, one row each.
std::map<std::string, Emitter> emitters() {
    const Row rows[] = {
        // clang-format off
        {"Level_Screen_Back_Particle.plist", Emitter{.texture = "Particle_Star.png", .duration = -1,
         .maxParticles = 40, .life = 6, .lifeVar = 2, .speed = 40, .speedVar = 20, .angle = 90, .angleVar = 30,
         .varX = 360, .varY = 600, .startSize = 24, .startSizeVar = 12, .endSize = 10, .spinEnd = 90,
         .start = {1, 0.9, 0.95, 0.8}, .startVar = {0, 0.1, 0.05, 0.2}, .end = {1, 0.8, 0.9, 0}, .positionType = 2},
         {}},
        {"Play_Particle.plist", sparkles(kGold), {.maxParticles = 60, .varX = 110, .varY = 30, .positionType = 2}},
        {"Opposite_Character_Particle.plist", sparkles(kWhite), {.maxParticles = 80, .speed = 300, .varX = 60,
         .varY = 60, .startSize = 44, .positionType = 2}},
        {"CS_Smoke_Particle.plist", Emitter{.texture = "Particle_Smoke.png", .duration = 0.35, .maxParticles = 40,
         .life = 1.4, .lifeVar = 0.4, .speed = 160, .speedVar = 60, .angleVar = 180, .varX = 40, .varY = 40,
         .startSize = 90, .startSizeVar = 30, .endSize = 220, .endSizeVar = 40, .spinEnd = 60, .spinEndVar = 60,
         .start = {1, 0.95, 0.98, 0.7}, .end = {0.95, 0.85, 0.95, 0}, .blendDst = 771, .positionType = 2}, {}},
        {"CS_Star_Particle.plist", sparkles(kGold), {.maxParticles = 70, .life = 1.2, .speed = 420, .speedVar = 140,
         .gravityY = -200, .startSize = 50, .positionType = 2}},
        {"Dress_Particle.plist", sparkles(kPink), {}},
        {"Shoes_Particle.plist", sparkles(kGold), {.angle = 90, .angleVar = 70, .varX = 90, .varY = 10}},
        {"Purse_Particle.plist", sparkles(kGold), {}},
        {"Head_Item_Particle.plist", sparkles(kGold), {.speed = 120, .angle = 270, .angleVar = 50, .gravityY = -260,
         .varX = 120}},
        {"Tattoo_Particle.plist", sparkles(kTeal, "Particle_Dot.png"), {.speed = 150, .startSize = 24}},
        {"Eye_Particle.plist", sparkles(kWhite), {.speed = 120, .varX = 15, .varY = 15, .startSize = 26}},
        {"Lips_Particle.plist", sparkles(kPink, "Particle_Heart.png"), {.speed = 160, .gravityY = 60,
         .blendDst = 771}},
        {"MDV_Star_Particls.plist", sparkles(kGold), {.duration = 0.8, .maxParticles = 80, .life = 1.3, .speed = 260,
         .angle = 90, .angleVar = 25, .gravityY = 0, .varX = 140, .varY = 10, .positionType = 2}},
        // The buy flight lasts 1 s and nothing stops the emitter after it: it must end itself.
        {"CoinFollower.plist", Emitter{.texture = "Coin.png", .duration = 1.0, .maxParticles = 40, .life = 0.6,
         .lifeVar = 0.15, .speed = 30, .speedVar = 20, .angleVar = 180, .varX = 8, .varY = 8, .startSize = 46,
         .startSizeVar = 8, .endSize = 14, .spinEnd = 360, .start = {1, 1, 1, 1}, .end = {1, 1, 1, 0.2},
         .blendDst = 771}, {}},
        {"MDV_Compitition_Counter.plist", Emitter{.texture = "Particle_Star.png", .duration = -1, .maxParticles = 50,
         .life = 0.45, .lifeVar = 0.1, .speed = 40, .speedVar = 20, .angleVar = 180, .varX = 4, .varY = 4,
         .startSize = 40, .endSize = 6, .spinEnd = 180, .start = {1, 0.9, 0.4, 1}, .end = {1, 0.5, 0.8, 0}}, {}},
        {"Emoji_Follower.plist", Emitter{.texture = "MDV_Emoji_1.png", .duration = 1.5, .maxParticles = 12,
         .life = 3.2, .lifeVar = 0.6, .speed = 90, .speedVar = 30, .angle = 100, .angleVar = 12, .varX = 20,
         .varY = 5, .startSize = 44, .startSizeVar = 8, .endSize = 60, .spinStartVar = 15, .spinEndVar = 25,
         .start = {1, 1, 1, 1}, .end = {1, 1, 1, 0}, .blendDst = 771, .positionType = 2}, {}},
        {"Result_Particle.plist", confetti(90, 70, 520), {}},
        {"Complete_Particle.plist", confetti(90, 25, 900), {.duration = 1.0, .maxParticles = 160, .varX = 300}},
        {"Winner_Particle.plist", confetti(60, 15, 850), {}},
        {"Gift_Coin_Out.plist", Emitter{.texture = "Coin.png", .duration = 0.4, .maxParticles = 30, .life = 1.3,
         .lifeVar = 0.3, .speed = 420, .speedVar = 120, .angle = 90, .angleVar = 60, .gravityY = -700, .varX = 20,
         .varY = 20, .startSize = 50, .startSizeVar = 12, .endSize = 40, .spinEnd = 540, .spinEndVar = 180,
         .start = {1, 1, 1, 1}, .end = {1, 1, 1, 0.3}, .blendDst = 771}, {}},
        // clang-format on
    };
    std::map<std::string, Emitter> m;
    // Assignment through the index means that if two rows name the same file, the later one wins
    // silently.
    for (const Row& r : rows) m[r.file] = tweaked(r.emitter, r.tweak);
    return m;
}

// Writes four decimals, so 0.3 becomes 0.3000. The decimal mark follows the C locale, which has to
// be one that uses a dot for the plist to parse.
void key(std::string& out, const char* k, double v) {
    char buf[160];
    // The fixed markup takes 28 characters and the longest key used below 26, which leaves ample
    // room for the number. Anything longer would be cut off, not overflow, and the XML would be
    // broken.
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%.4f</real>\n", k, v);
    out += buf;
}

// For counts, GL blend constants and mode numbers, which go out under an integer tag instead of a
// real one.
void keyInt(std::string& out, const char* k, int v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", k, v);
    out += buf;
}

// Splits one colour into four keys by adding the channel name to the prefix: "startColor" gives
// startColorRed, startColorGreen, startColorBlue and startColorAlpha.
void color(std::string& out, const char* prefix, const Color& c) {
    const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
    const double v[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) key(out, (std::string(prefix) + names[i]).c_str(), v[i]);
}

}  // namespace

std::string particleText(const Entry& entry) {
    // Built once, on the first call, and never changed afterwards, so the reference taken below
    // stays valid.
    static const std::map<std::string, Emitter> table = emitters();
    auto it = table.find(entry.name);
    if (it == table.end()) return {};
    const Emitter& e = it->second;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // The key spellings are the format's own and are not regular: the axis letter is lower case in
    // gravityx, and radialAccelVariance stands next to radialAcceleration. They must not be tidied
    // up.
    key(out, "angle", e.angle);
    key(out, "angleVariance", e.angleVar);
    keyInt(out, "blendFuncDestination", e.blendDst);
    keyInt(out, "blendFuncSource", e.blendSrc);
    key(out, "duration", e.duration);
    keyInt(out, "emitterType", e.emitterType);
    color(out, "finishColor", e.end);
    color(out, "finishColorVariance", e.endVar);
    key(out, "finishParticleSize", e.endSize);
    key(out, "finishParticleSizeVariance", e.endSizeVar);
    key(out, "gravityx", e.gravityX);
    key(out, "gravityy", e.gravityY);
    keyInt(out, "maxParticles", e.maxParticles);
    key(out, "maxRadius", e.maxRadius);
    // Emitter has no field for this one. It and the other literal zeros below are written so that
    // the key is present in the file.
    key(out, "maxRadiusVariance", 0);
    key(out, "minRadius", e.minRadius);
    key(out, "particleLifespan", e.life);
    key(out, "particleLifespanVariance", e.lifeVar);
    keyInt(out, "positionType", e.positionType);
    key(out, "radialAccelVariance", 0);
    key(out, "radialAcceleration", e.radialAccel);
    key(out, "rotatePerSecond", e.rotatePerSecond);
    key(out, "rotatePerSecondVariance", 0);
    key(out, "rotationEnd", e.spinEnd);
    key(out, "rotationEndVariance", e.spinEndVar);
    key(out, "rotationStart", e.spinStart);
    key(out, "rotationStartVariance", e.spinStartVar);
    key(out, "sourcePositionVariancex", e.varX);
    key(out, "sourcePositionVariancey", e.varY);
    key(out, "sourcePositionx", 0);
    key(out, "sourcePositiony", 0);
    key(out, "speed", e.speed);
    key(out, "speedVariance", e.speedVar);
    color(out, "startColor", e.start);
    color(out, "startColorVariance", e.startVar);
    key(out, "startParticleSize", e.startSize);
    key(out, "startParticleSizeVariance", e.startSizeVar);
    key(out, "tangentialAccelVariance", 0);
    key(out, "tangentialAcceleration", e.tangentialAccel);
    // The name goes in without XML escaping, so a texture name must not contain characters such as
    // & or <.
    out += std::string("\t<key>textureFileName</key>\n\t<string>") + e.texture + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

}  // namespace assetgen
