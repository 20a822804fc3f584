// Small drawing helpers shared by the node types that emit textured quads.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

// Premultiplied vertex colour for a tint and an opacity.
inline Color4B premultiplied(Color3B tint, uint8_t opacity) {
    const unsigned o = opacity;
    return {static_cast<uint8_t>(tint.r * o / 255u), static_cast<uint8_t>(tint.g * o / 255u),
            static_cast<uint8_t>(tint.b * o / 255u), opacity};
}

// Emits the whole picture `tex` stretched over `local` (node space) through `transform`.
inline void drawTexturedRect(DrawContext& ctx, const Texture* tex, const Affine2D& transform,
                             const Rect& local, Color4B color, BlendFunc blend, bool flipX = false,
                             bool flipY = false) {
    if (!ctx.list || color.a == 0) return;
    const Vec2 corners[4] = {transform.apply({local.getMinX(), local.getMinY()}),
                             transform.apply({local.getMaxX(), local.getMinY()}),
                             transform.apply({local.getMinX(), local.getMaxY()}),
                             transform.apply({local.getMaxX(), local.getMaxY()})};
    const float u0 = flipX ? 1.f : 0.f, u1 = flipX ? 0.f : 1.f;
    const float v0 = flipY ? 1.f : 0.f, v1 = flipY ? 0.f : 1.f;
    ctx.list->addQuad(tex, blend, corners, u0, v0, u1, v1, color, ctx.clip);
}

}  // namespace eng
