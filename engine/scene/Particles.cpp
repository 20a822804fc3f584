// Particle emitters: gravity and radius modes simulated on the shared random engine, drawn as
// rotated, tinted quads of the emitter's picture.
#include "engine/scene/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/DrawHelpers.h"
#include "engine/scene/SceneServices.h"

namespace eng {

namespace {

// The case values are OpenGL's blend-factor constants, as the particle configuration stores them.
// A value not listed here falls back to One.
BlendFactor blendFactorFromGl(int v) {
    switch (v) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 0x300:
            return BlendFactor::SrcColor;
        case 0x301:
            return BlendFactor::OneMinusSrcColor;
        case 0x302:
            return BlendFactor::SrcAlpha;
        case 0x303:
            return BlendFactor::OneMinusSrcAlpha;
        case 0x304:
            return BlendFactor::DstAlpha;
        case 0x305:
            return BlendFactor::OneMinusDstAlpha;
        case 0x306:
            return BlendFactor::DstColor;
        case 0x307:
            return BlendFactor::OneMinusDstColor;
        default:
            return BlendFactor::One;
    }
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

}  // namespace

Ref<Particles> Particles::create(const std::string& plistFile) {
    // A missing or invalid file does not give a null result: the caller gets an emitter with an
    // empty pool, and the reason is logged if the services exist.
    ParticleConfig cfg;
    bool ok = false;
    if (const SceneServices* s = SceneServices::current()) {
        if (auto text = s->files.readText(plistFile)) {
            std::string error;
            if (auto dict = parsePlist(*text, &error)) {
                cfg = particleConfigFromPlist(*dict);
                ok = true;
            } else {
                log("Particles: \"%s\" is not a valid particle file (%s)", plistFile.c_str(), error.c_str());
            }
        } else {
            log("Particles: cannot find \"%s\"", plistFile.c_str());
        }
    }
    if (!ok) {
        // An emitter that emits nothing and ends at once.
        cfg = ParticleConfig{};
        cfg.maxParticles = 0;
        cfg.duration = 0.f;
    }
    Ref<Particles> p = createWithConfig(cfg);
    p->file_ = plistFile;
    return p;
}

Ref<Particles> Particles::createWithConfig(const ParticleConfig& config) {
    Ref<Particles> p = makeRef<Particles>();
    p->config_ = config;
    // The limit is clamped to 0..10000, so -5 becomes 0 and 50000 becomes 10000. The clamped value
    // lives in p->config_, not in `config`, and the reserve below must use it.
    if (p->config_.maxParticles < 0) p->config_.maxParticles = 0;
    p->config_.maxParticles = std::min(p->config_.maxParticles, 10000);
    // Values other than 1 and 2 mean Free.
    p->positionType_ = config.positionType == 1   ? PositionType::Relative
                       : config.positionType == 2 ? PositionType::Grouped
                                                  : PositionType::Free;
    p->setAnchorPoint({0.5f, 0.5f});
    p->particles_.reserve(size_t(p->config_.maxParticles));
    if (!config.textureFileName.empty()) p->setTexture(config.textureFileName);
    return p;
}

void Particles::setTexture(const std::string& file) {
    textureFile_ = file;
    // held_ keeps the texture alive while texture_ is the bare pointer that draw() uses, so the
    // two must change together.
    held_ = SceneServices::current()->textures.share(file);
    texture_ = held_.get();
}

void Particles::onEnter() {
    Node::onEnter();
    // Called after Node::onEnter(), when running_ is already true, so the update is not registered
    // as paused.
    scheduleUpdate();
}

void Particles::stopSystem() {
    // Only emission ends here; update() goes on moving and ageing the living particles until they
    // run out.
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.f;
}

void Particles::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    // Unlike stopSystem(), a reset drops the living particles at once.
    particles_.clear();
}

void Particles::emit() {
    // The engine is shared, so changing the number or order of the draws below changes the values
    // every later user gets. The caller must have checked that the pool has room.
    Random& rnd = SceneServices::current()->random;
    const ParticleConfig& c = config_;
    Particle p{};
    // Each variance spreads a value both ways: life 1 with variance 0.5 gives 0.5 to 1.5 seconds.
    // A lifetime clamped to 0 is removed by the ageing loop of the same update().
    p.timeToLive = std::max(0.f, c.life + c.lifeVariance * rnd.minusOneToOne());
    p.pos = {c.sourceVarianceX * rnd.minusOneToOne(), c.sourceVarianceY * rnd.minusOneToOne()};
    switch (positionType_) {
        case PositionType::Free:
            // What startPos means depends on the mode: a world point for Free, the emitter's
            // position in its parent for Relative, and unused for Grouped. draw() must read it the
            // same way.
            p.startPos = convertToWorldSpace(getAnchorPointInPoints());
            break;
        case PositionType::Relative:
            p.startPos = position_;
            break;
        case PositionType::Grouped:
            p.startPos = {};
            break;
    }
    for (int i = 0; i < 4; ++i) {
        const float start = clamp01(c.startColor[i] + c.startColorVariance[i] * rnd.minusOneToOne());
        const float end = clamp01(c.endColor[i] + c.endColorVariance[i] * rnd.minusOneToOne());
        p.color[i] = start;
        // Deltas are per second, chosen so that the end value is reached at death: from 1 to 0
        // over 2 seconds gives -0.5. The lifetime test avoids dividing by zero.
        p.deltaColor[i] = p.timeToLive > 0.f ? (end - start) / p.timeToLive : 0.f;
    }
    p.size = std::max(0.f, c.startSize + c.startSizeVariance * rnd.minusOneToOne());
    // A negative end size means the particle keeps its start size; no random number is drawn in
    // that case.
    if (c.endSize < 0.f) {
        p.deltaSize = 0.f;
    } else {
        const float end = std::max(0.f, c.endSize + c.endSizeVariance * rnd.minusOneToOne());
        p.deltaSize = p.timeToLive > 0.f ? (end - p.size) / p.timeToLive : 0.f;
    }
    const float spinStart = c.startSpin + c.startSpinVariance * rnd.minusOneToOne();
    const float spinEnd = c.endSpin + c.endSpinVariance * rnd.minusOneToOne();
    p.rotation = spinStart;
    p.deltaRotation = p.timeToLive > 0.f ? (spinEnd - spinStart) / p.timeToLive : 0.f;
    const float a = degToRad(c.angle + c.angleVariance * rnd.minusOneToOne());
    if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
        const float speed = c.speed + c.speedVariance * rnd.minusOneToOne();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * rnd.minusOneToOne();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * rnd.minusOneToOne();
    } else {
        // Radius mode travels from maxRadius to minRadius, and only the starting radius is varied.
        const float startRadius = c.maxRadius + c.maxRadiusVariance * rnd.minusOneToOne();
        const float endRadius = c.minRadius;
        p.radius = startRadius;
        p.deltaRadius = p.timeToLive > 0.f ? (endRadius - startRadius) / p.timeToLive : 0.f;
        p.angle = a;
        // Despite its name, the field holds radians per second, which update() adds straight to
        // the angle.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVariance * rnd.minusOneToOne());
    }
    particles_.push_back(p);
}

void Particles::update(float dt) {
    const ParticleConfig& c = config_;
    const size_t maxCount = size_t(c.maxParticles);
    if (active_) {
        const float rate = c.emissionRate();
        if (rate > 0.f && maxCount > 0) {
            const float every = 1.f / rate;
            // Time is saved up only while there is room. At a rate of 10 per second, `every` is
            // 0.1, so a step of 0.25 emits two particles and carries 0.05 over to the next frame.
            if (particles_.size() < maxCount) emitCounter_ += dt;
            while (particles_.size() < maxCount && emitCounter_ > every) {
                emit();
                emitCounter_ -= every;
            }
            // Bursts: never let the counter pile up while the pool is full.
            if (particles_.size() >= maxCount) emitCounter_ = 0.f;
        }
        elapsed_ += dt;
        // A negative duration emits until stopped. A duration of 0 ends on the first update, after
        // the emission above has had its turn.
        if (c.duration >= 0.f && elapsed_ >= c.duration) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. `i` stays put so that the moved particle is aged in this frame too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
            Vec2 radial;
            const float len = p.pos.length();
            // A particle exactly at the centre has no outward direction, and the test avoids
            // dividing by zero.
            if (len > 0.f) radial = p.pos / len;
            // The outward direction turned a quarter counter-clockwise.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + Vec2(c.gravityX, c.gravityY);
            // Velocity is updated before position, so the step already uses the new velocity;
            // swapping the lines would change the paths.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius, so the source variance set in emit()
            // has no effect in this mode. The signs put angle 0 at (-radius, 0).
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        for (int k = 0; k < 4; ++k) p.color[k] = clamp01(p.color[k] + p.deltaColor[k] * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void Particles::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    if (!ctx.list || particles_.empty() || !texture_) return;
    BlendFunc blend{blendFactorFromGl(config_.blendSrc), blendFactorFromGl(config_.blendDst)};
    // Pictures are premultiplied: source alpha scaling is already in the colour.
    if (blend.src == BlendFactor::SrcAlpha) blend.src = BlendFactor::One;
    const Vec2 centre = getAnchorPointInPoints();
    // The inverse walks all ancestors, so it is taken once per draw, and only for the mode that
    // needs it.
    const Affine2D toNode = positionType_ == PositionType::Free ? getWorldToNodeTransform() : Affine2D();
    for (const Particle& p : particles_) {
        Vec2 at = centre + p.pos;
        if (positionType_ == PositionType::Free) {
            // Emitted particles stay where they were let go when the emitter moves.
            at = toNode.apply(p.startPos) + p.pos;
        } else if (positionType_ == PositionType::Relative) {
            // Takes back the emitter's movement since birth: let go at x = 100 with the emitter
            // now at 130, the particle is shifted by -30. Movement of the parent still carries it
            // along.
            at = centre + p.pos + (p.startPos - position_);
        }
        const float half = p.size * 0.5f;
        const float r = -degToRad(p.rotation);
        const float cs = std::cos(r), sn = std::sin(r);
        auto corner = [&](float x, float y) {
            // The corner is turned about the particle's centre first and only then taken through
            // the node's transform.
            return transform.apply({at.x + x * cs - y * sn, at.y + x * sn + y * cs});
        };
        const Vec2 corners[4] = {corner(-half, -half), corner(half, -half), corner(-half, half),
                                 corner(half, half)};
        // Colour is multiplied by alpha to match the premultiplied pictures: a channel of 1 at
        // alpha 0.5 and full opacity gives 127 for both colour and alpha.
        const float a = p.color[3] * float(opacity) / 255.f;
        const Color4B col{uint8_t(p.color[0] * a * 255.f), uint8_t(p.color[1] * a * 255.f),
                          uint8_t(p.color[2] * a * 255.f), uint8_t(a * 255.f)};
        if (col.a == 0 && blend.dst != BlendFactor::One) continue;
        ctx.list->addQuad(texture_, blend, corners, 0.f, 0.f, 1.f, 1.f, col, ctx.clip);
    }
}

}  // namespace eng
