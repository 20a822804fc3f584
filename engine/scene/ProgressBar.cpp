// Progress indicators: a bar that grows from its midpoint, or a radial sweep clockwise from
// twelve o'clock, cut out of the sprite's picture.
#include "engine/scene/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawHelpers.h"

namespace eng {

// Shows part of a sprite's picture in proportion to a percentage. The sprite is not added as a
// child; it only supplies texture, colour, opacity and blending, while draw() builds the triangles
// itself. Shapes are worked out in 0..1 picture space and one helper derives both position and
// texture coordinate from each point, so the picture is cut off, not squeezed.
Ref<ProgressBar> ProgressBar::create(const std::string& file) {
    return create(Sprite::create(file));
}

Ref<ProgressBar> ProgressBar::create(Ref<Sprite> sprite) {
    Ref<ProgressBar> p = makeRef<ProgressBar>();
    p->setAnchorPoint({0.5f, 0.5f});
    p->sprite_ = sprite ? std::move(sprite) : Sprite::create();
    // The size is taken once, here; resizing the sprite later does not resize the bar.
    p->setContentSize(p->sprite_->getContentSize());
    return p;
}

void ProgressBar::setPercentage(float p) {
    percent_ = std::clamp(p, 0.f, 100.f);
}

namespace {

// Where the ray from m in direction d leaves the unit square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
    if (t > 1e29f) t = 0.f;
    return {std::clamp(m.x + d.x * t, 0.f, 1.f), std::clamp(m.y + d.y * t, 0.f, 1.f)};
}

}  // namespace

void ProgressBar::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    Texture* tex = sprite_ ? sprite_->getTexture() : nullptr;
    if (!tex || !ctx.list || percent_ <= 0.f) return;
    const float w = size_.width, h = size_.height;
    if (w <= 0.f || h <= 0.f) return;
    const Color3B tint{uint8_t(color_.r * sprite_->getColor().r / 255),
                       uint8_t(color_.g * sprite_->getColor().g / 255),
                       uint8_t(color_.b * sprite_->getColor().b / 255)};
    // The sprite is never visited, so its own opacity has to be multiplied in here.
    const Color4B color = premultiplied(tint, uint8_t(unsigned(opacity) * sprite_->getOpacity() / 255u));
    if (color.a == 0) return;
    const BlendFunc blend = sprite_->getBlendFunc();
    const float alpha = percent_ / 100.f;
    // A point in 0..1 picture space (y up) as a vertex.
    auto vertex = [&](Vec2 q) {
        const Vec2 p = transform.apply({q.x * w, q.y * h});
        return Vertex{p.x, p.y, q.x, 1.f - q.y, color};
    };

    if (type_ == Type::Bar) {
        // Visible share per axis: a rate of 0 keeps the axis full, a rate of 1 follows the
        // percentage. At 25% with rate (1, 0) and midpoint (0, 0.5), off is (0.25, 1), giving lo
        // (0, 0) and hi (0.25, 1).
        const Vec2 off{(1.f - rate_.x) + alpha * rate_.x, (1.f - rate_.y) + alpha * rate_.y};
        const Vec2 lo{midpoint_.x - off.x * midpoint_.x, midpoint_.y - off.y * midpoint_.y};
        const Vec2 hi{midpoint_.x + off.x * (1.f - midpoint_.x), midpoint_.y + off.y * (1.f - midpoint_.y)};
        const Vertex v[6] = {vertex(lo),           vertex({hi.x, lo.y}), vertex({lo.x, hi.y}),
                             vertex({lo.x, hi.y}), vertex({hi.x, lo.y}), vertex(hi)};
        ctx.list->addTriangles(tex, blend, v, 6, ctx.clip);
        return;
    }

    // Radial: a fan around the midpoint from twelve o'clock, clockwise (or the other way).
    const Vec2 m{std::clamp(midpoint_.x, 0.f, 1.f), std::clamp(midpoint_.y, 0.f, 1.f)};
    const float sign = reverse_ ? -1.f : 1.f;
    const float sweep = alpha * 2.f * kPi;
    auto dirAt = [&](float a) { return Vec2(sign * std::sin(a), std::cos(a)); };
    // The inverse of dirAt(), brought into 0..2π so that it can be compared with the sweep.
    auto angleOf = [&](Vec2 c) {
        float a = std::atan2(sign * (c.x - m.x), c.y - m.y);
        if (a < 0.f) a += 2.f * kPi;
        return a;
    };
    Vec2 boundary[6];
    float angles[4];
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    int nb = 0;
    boundary[nb++] = exitPoint(m, dirAt(0.f));
    for (int i = 0; i < 4; ++i) angles[i] = angleOf(corners[i]);
    // Corners in sweep order.
    int order[4] = {0, 1, 2, 3};
    // The order depends on the midpoint and the direction, so it cannot be fixed in advance.
    std::sort(order, order + 4, [&](int a, int b) { return angles[a] < angles[b]; });
    for (int k = 0; k < 4; ++k) {
        const int i = order[k];
        // Corners at the very start or beyond the sweep are left out. At 25% from the centre the
        // outline is (0.5, 1), (1, 1), (1, 0.5), which makes two triangles.
        if (angles[i] > 0.f && angles[i] < sweep) boundary[nb++] = corners[i];
    }
    boundary[nb++] = exitPoint(m, dirAt(sweep));
    // At most six outline points give five triangles, hence 15 vertices.
    Vertex v[15];
    uint32_t nv = 0;
    for (int i = 0; i + 1 < nb; ++i) {
        v[nv++] = vertex(m);
        v[nv++] = vertex(boundary[i]);
        v[nv++] = vertex(boundary[i + 1]);
    }
    ctx.list->addTriangles(tex, blend, v, nv, ctx.clip);
}

}  // namespace eng
