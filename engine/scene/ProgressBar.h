// Bar and radial progress indicators over a picture (the engine's "progress timer").
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace eng {

class ProgressBar : public Node {
public:
    enum class Type { Radial, Bar };
    static Ref<ProgressBar> create(const std::string& file);
    static Ref<ProgressBar> create(Ref<Sprite> sprite);

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    // Bar: the point the bar grows from, in 0..1 of the picture ((0, y) = left edge).
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar: which axes change with the percentage ((1, 0) = horizontal only).
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 getBarChangeRate() const { return rate_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;

private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percent_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace eng
