// Emitter settings for every particle file the game names: bursts, trails, sparkles, smoke,
// stars and confetti, each drawn with one of the pack's particle pictures.
#include "Particles.h"

#include <cstdio>
#include <map>
#include <vector>

namespace assetgen {
namespace {

struct Color {
    double r, g, b, a;
};

struct Emitter {
    const char* texture = "Particle_Dot.png";
    double duration = 0.3;  // -1 emits forever
    int maxParticles = 60;
    double life = 1.0, lifeVar = 0.3;
    double speed = 200, speedVar = 60;
    double angle = 90, angleVar = 180;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, tangentialAccel = 0;
    double varX = 10, varY = 10;
    double startSize = 30, startSizeVar = 10, endSize = 8, endSizeVar = 4;
    double spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;
    Color start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, end{1, 1, 1, 0}, endVar{0, 0, 0, 0};
    int blendSrc = 770, blendDst = 1;  // GL_SRC_ALPHA, GL_ONE: additive glow
    int positionType = 0;              // 0 free, 1 relative, 2 grouped
    int emitterType = 0;               // 0 gravity, 1 radius
    double maxRadius = 0, minRadius = 0, rotatePerSecond = 0;
};

constexpr Color kPink{0.97, 0.55, 0.75, 1}, kGold{1.0, 0.82, 0.3, 1}, kTeal{0.3, 0.85, 0.8, 1},
    kWhite{1, 1, 1, 1}, kPlum{0.6, 0.3, 0.6, 1};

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

Emitter confetti(double angle, double angleVar, double speed) {
    Emitter e;
    e.texture = "Particle_Confetti.png";
    e.duration = 0.6;
    e.maxParticles = 120;
    e.life = 2.4;
    e.lifeVar = 0.6;
    e.speed = speed;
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
    e.startVar = {0.2, 0.4, 0.4, 0};
    e.end = {0.8, 0.6, 0.6, 0.9};
    e.endVar = {0.2, 0.4, 0.4, 0};
    e.blendDst = 771;  // ONE_MINUS_SRC_ALPHA: solid paper, not glow
    return e;
}

std::map<std::string, Emitter> emitters() {
    std::map<std::string, Emitter> m;
    {
        Emitter e;
        e.texture = "Particle_Star.png";
        e.duration = -1;
        e.maxParticles = 40;
        e.life = 6;
        e.lifeVar = 2;
        e.speed = 40;
        e.speedVar = 20;
        e.angle = 90;
        e.angleVar = 30;
        e.varX = 360;
        e.varY = 600;
        e.startSize = 24;
        e.startSizeVar = 12;
        e.endSize = 10;
        e.spinEnd = 90;
        e.start = {1, 0.9, 0.95, 0.8};
        e.startVar = {0, 0.1, 0.05, 0.2};
        e.end = {1, 0.8, 0.9, 0};
        e.positionType = 2;
        m["Level_Screen_Back_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kGold);
        e.varX = 110;
        e.varY = 30;
        e.maxParticles = 60;
        e.positionType = 2;
        m["Play_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kWhite);
        e.maxParticles = 80;
        e.speed = 300;
        e.varX = 60;
        e.varY = 60;
        e.startSize = 44;
        e.positionType = 2;
        m["Opposite_Character_Particle.plist"] = e;
    }
    {
        Emitter e;
        e.texture = "Particle_Smoke.png";
        e.duration = 0.35;
        e.maxParticles = 40;
        e.life = 1.4;
        e.lifeVar = 0.4;
        e.speed = 160;
        e.speedVar = 60;
        e.angleVar = 180;
        e.varX = 40;
        e.varY = 40;
        e.startSize = 90;
        e.startSizeVar = 30;
        e.endSize = 220;
        e.endSizeVar = 40;
        e.spinEnd = 60;
        e.spinEndVar = 60;
        e.start = {1, 0.95, 0.98, 0.7};
        e.end = {0.95, 0.85, 0.95, 0};
        e.blendDst = 771;
        e.positionType = 2;
        m["CS_Smoke_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kGold);
        e.maxParticles = 70;
        e.speed = 420;
        e.speedVar = 140;
        e.gravityY = -200;
        e.startSize = 50;
        e.life = 1.2;
        e.positionType = 2;
        m["CS_Star_Particle.plist"] = e;
    }
    m["Dress_Particle.plist"] = sparkles(kPink);
    {
        Emitter e = sparkles(kGold);
        e.angle = 90;
        e.angleVar = 70;
        e.varX = 90;
        e.varY = 10;
        m["Shoes_Particle.plist"] = e;
    }
    m["Purse_Particle.plist"] = sparkles(kGold);
    {
        Emitter e = sparkles(kGold);
        e.angle = 270;
        e.angleVar = 50;
        e.speed = 120;
        e.gravityY = -260;
        e.varX = 120;
        m["Head_Item_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kTeal, "Particle_Dot.png");
        e.startSize = 24;
        e.speed = 150;
        m["Tattoo_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kWhite);
        e.startSize = 26;
        e.speed = 120;
        e.varX = 15;
        e.varY = 15;
        m["Eye_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kPink, "Particle_Heart.png");
        e.blendDst = 771;
        e.gravityY = 60;
        e.speed = 160;
        m["Lips_Particle.plist"] = e;
    }
    {
        Emitter e = sparkles(kGold);
        e.duration = 0.8;
        e.angle = 90;
        e.angleVar = 25;
        e.speed = 260;
        e.gravityY = 0;
        e.varX = 140;
        e.varY = 10;
        e.life = 1.3;
        e.maxParticles = 80;
        e.positionType = 2;
        m["MDV_Star_Particls.plist"] = e;
    }
    {
        Emitter e;
        e.texture = "Coin.png";
        // The buy flight lasts 1 s and nothing stops the emitter after it: it must end itself.
        e.duration = 1.0;
        e.maxParticles = 40;
        e.life = 0.6;
        e.lifeVar = 0.15;
        e.speed = 30;
        e.speedVar = 20;
        e.angleVar = 180;
        e.varX = 8;
        e.varY = 8;
        e.startSize = 46;
        e.startSizeVar = 8;
        e.endSize = 14;
        e.spinEnd = 360;
        e.blendDst = 771;
        e.start = {1, 1, 1, 1};
        e.end = {1, 1, 1, 0.2};
        m["CoinFollower.plist"] = e;
    }
    {
        Emitter e;
        e.texture = "Particle_Star.png";
        e.duration = -1;
        e.maxParticles = 50;
        e.life = 0.45;
        e.lifeVar = 0.1;
        e.speed = 40;
        e.speedVar = 20;
        e.angleVar = 180;
        e.varX = 4;
        e.varY = 4;
        e.startSize = 40;
        e.endSize = 6;
        e.spinEnd = 180;
        e.start = {1, 0.9, 0.4, 1};
        e.end = {1, 0.5, 0.8, 0};
        m["MDV_Compitition_Counter.plist"] = e;
    }
    {
        Emitter e;
        e.texture = "MDV_Emoji_1.png";
        e.duration = 1.5;
        e.maxParticles = 12;
        e.life = 3.2;
        e.lifeVar = 0.6;
        e.speed = 90;
        e.speedVar = 30;
        e.angle = 100;
        e.angleVar = 12;
        e.varX = 20;
        e.varY = 5;
        e.startSize = 44;
        e.startSizeVar = 8;
        e.endSize = 60;
        e.spinStartVar = 15;
        e.spinEndVar = 25;
        e.start = {1, 1, 1, 1};
        e.end = {1, 1, 1, 0};
        e.blendDst = 771;
        e.positionType = 2;
        m["Emoji_Follower.plist"] = e;
    }
    m["Result_Particle.plist"] = confetti(90, 70, 520);
    {
        Emitter e = confetti(90, 25, 900);
        e.varX = 300;
        e.maxParticles = 160;
        e.duration = 1.0;
        m["Complete_Particle.plist"] = e;
    }
    m["Winner_Particle.plist"] = confetti(60, 15, 850);
    {
        Emitter e;
        e.texture = "Coin.png";
        e.duration = 0.4;
        e.maxParticles = 30;
        e.life = 1.3;
        e.lifeVar = 0.3;
        e.speed = 420;
        e.speedVar = 120;
        e.angle = 90;
        e.angleVar = 60;
        e.gravityY = -700;
        e.varX = 20;
        e.varY = 20;
        e.startSize = 50;
        e.startSizeVar = 12;
        e.endSize = 40;
        e.spinEnd = 540;
        e.spinEndVar = 180;
        e.start = {1, 1, 1, 1};
        e.end = {1, 1, 1, 0.3};
        e.blendDst = 771;
        m["Gift_Coin_Out.plist"] = e;
    }
    (void)kPlum;
    return m;
}

void key(std::string& out, const char* k, double v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%.4f</real>\n", k, v);
    out += buf;
}

void keyInt(std::string& out, const char* k, int v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", k, v);
    out += buf;
}

void color(std::string& out, const char* prefix, const Color& c) {
    const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
    const double v[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) key(out, (std::string(prefix) + names[i]).c_str(), v[i]);
}

}  // namespace

std::string particleText(const Entry& entry) {
    static const std::map<std::string, Emitter> table = emitters();
    auto it = table.find(entry.name);
    if (it == table.end()) return {};
    const Emitter& e = it->second;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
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
    out += std::string("\t<key>textureFileName</key>\n\t<string>") + e.texture + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

}  // namespace assetgen
