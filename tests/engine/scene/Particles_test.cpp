// Particle emitters: their duration and life, gravity, and missing or malformed files.
#include "engine/scene/Particles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Runs emitters for set stretches of time and reads back their particle count, draw list and log.
// This burst emits for 0.5 s with particles that live 1 s, so the last of them is gone after about
// 1.5 s, and the tests time their checks around those two limits. It also serves as the template
// for the file that names a picture outside the asset folder. The gravity test builds its
// configuration in code, and the broken-file test expects silence apart from one log entry per
// file.
const char* kBurst = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>0.5</real>
<key>maxParticles</key><integer>20</integer>
<key>particleLifespan</key><real>1.0</real>
<key>speed</key><real>100</real>
<key>angle</key><real>90</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>2</real>
<key>textureFileName</key><string>dot.png</string>
<key>emitterType</key><integer>0</integer>
</dict></plist>)";

class ParticlesTest : public test::StageTest {};

}  // namespace

TEST_F(ParticlesTest, EmitsForItsDurationAndThenDies) {
    h.writePicture("dot.png", 4, 4);
    h.writeFile("burst.plist", kBurst);
    Particles* p = h.runningScene()->addChild(Particles::create("burst.plist"));
    p->setPosition(100, 100);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    h.advance(0.25);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_LE(p->getParticleCount(), 20u);
    // 0.55 s in all: past the 0.5 s of emission, but the oldest particle is still well short of
    // its 1 s life.
    h.advance(0.3);
    EXPECT_FALSE(p->isActive());           // duration over
    EXPECT_GT(p->getParticleCount(), 0u);  // live particles finish
    EXPECT_FALSE(h.director().getDrawList().commands.empty());
    // 1.65 s in all, beyond the 1.5 s at which the last particle can die.
    h.advance(1.1);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    h.advance(0.1);
    EXPECT_GT(p->getParticleCount(), 0u);
    p->stopSystem();
    const size_t left = p->getParticleCount();
    // Particles from the restart are at most about 0.2 s old here, so none need have died. The
    // count may stay equal, but it must not grow.
    h.advance(0.1);
    EXPECT_LE(p->getParticleCount(), left);
}

TEST_F(ParticlesTest, GravityPullsParticlesDown) {
    ParticleConfig c;
    c.maxParticles = 100;  // with a life of 1 s: 100 a second
    c.life = 1;
    // Without a starting speed gravity is the only thing that moves a particle, so sideways drift
    // or a rise would be an error.
    c.speed = 0;
    c.gravityY = -100;
    c.duration = -1;
    h.writePicture("dot.png", 4, 4);
    c.textureFileName = "dot.png";
    Particles* p = h.runningScene()->addChild(Particles::createWithConfig(c));
    h.advance(0.5);
    // 100 particles a second for 0.5 s gives 50, with a little room for how emission falls on
    // frame boundaries.
    EXPECT_NEAR(double(p->getParticleCount()), 50.0, 2.0);
    const DrawList& dl = h.director().getDrawList();
    // Six vertices for each particle, which is why the loop below advances by six.
    ASSERT_EQ(dl.vertices.size(), p->getParticleCount() * 6);
    // The oldest has fallen about 100 / 2 * 0.5² = 12.5; none has moved sideways or up.
    float lowest = 0;
    for (size_t i = 0; i < dl.vertices.size(); i += 6) {
        // The first and last vertex of a quad are opposite corners, so their midpoint is the
        // particle's centre whatever its size.
        const float cx = (dl.vertices[i].x + dl.vertices[i + 5].x) * 0.5f;
        const float cy = (dl.vertices[i].y + dl.vertices[i + 5].y) * 0.5f;
        EXPECT_NEAR(cx, 0.f, 1e-3);
        EXPECT_LE(cy, 1e-3);
        lowest = std::min(lowest, cy);
    }
    EXPECT_NEAR(lowest, -12.5f, 1.f);
}

TEST_F(ParticlesTest, MissingOrMalformedFileEmitsNothing) {
    h.writeFile("bad.plist", "<plist><dict><key>x</key>");
    Particles* a = h.runningScene()->addChild(Particles::create("none.plist"));
    Particles* b = h.runningScene()->addChild(Particles::create("bad.plist"));
    // Even an explicit restart must not make an emitter without a usable file emit.
    a->resetSystem();
    b->resetSystem();
    h.advance(0.5);
    EXPECT_EQ(a->getParticleCount(), 0u);
    EXPECT_EQ(b->getParticleCount(), 0u);
    // Exactly one entry: neither the restart nor the frames that follow may report the file again.
    EXPECT_EQ(h.logCount("none.plist"), 1u);
    EXPECT_EQ(h.logCount("bad.plist"), 1u);
}

// A particle file is asset data: the picture it names is looked up inside the asset folders only.
TEST_F(ParticlesTest, APictureNamedOutsideTheAssetFoldersIsNotOpened) {
    // A real picture just outside the asset folder, and a file naming it by a way up.
    h.writePicture("dot.png", 4, 4);
    // The picture has to exist at the place the path leads to. Otherwise an empty draw list could
    // simply mean that the file was not found.
    std::filesystem::rename(h.assetDir() + "/dot.png", h.tempDir() + "/outside.png");
    std::string plist = kBurst;
    // 7 is the length of "dot.png", so only the picture's name changes and the rest of the burst
    // stays valid.
    plist.replace(plist.find("dot.png"), 7, "../outside.png");
    h.writeFile("escape.plist", plist);

    Particles* p = h.runningScene()->addChild(Particles::create("escape.plist"));
    p->setPosition(100, 100);
    h.advance(0.25);
    // The emitter itself still runs; losing its picture stops the drawing, not the particles.
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_TRUE(h.director().getDrawList().commands.empty()) << "nothing drawn with the outside picture";
    EXPECT_EQ(h.logCount("\"../outside.png\" is refused"), 1u);
}
