// A particle emitter loaded from a property-list file. Simulated on the engine's random engine,
// drawn as textured quads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/PropertyList.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Particles : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    // A missing or malformed file logs one line and gives an emitter that emits nothing.
    static Ref<Particles> create(const std::string& plistFile);
    static Ref<Particles> createWithConfig(const ParticleConfig& config);

    void stopSystem();   // stops emitting; live particles finish
    void resetSystem();  // restarts emission from time 0 and clears live particles
    bool isActive() const { return active_; }
    float getDuration() const { return config_.duration; }
    void setDuration(float d) { config_.duration = d; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setTexture(const std::string& file);
    const std::string& getTextureFile() const { return textureFile_; }
    size_t getParticleCount() const { return particles_.size(); }
    const ParticleConfig& getConfig() const { return config_; }
    const std::string& getFile() const { return file_; }

    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;

private:
    struct Particle {
        Vec2 pos, startPos, dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
        float size, deltaSize, rotation, deltaRotation;
        float color[4], deltaColor[4];
        float timeToLive;
    };
    void emit();
    ParticleConfig config_;
    std::string file_, textureFile_;
    Texture* texture_ = nullptr;
    std::shared_ptr<Texture> held_;  // keeps the particle picture cached while this emitter lives
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    float elapsed_ = 0.f, emitCounter_ = 0.f;
    bool active_ = true;
};

}  // namespace eng
