// Scene transitions: the outgoing and incoming scenes, each drawn into its own texture, are
// composed onto the frame by kind and progress, the way the transitions' names say.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlRenderer.h"

namespace eng {
namespace {

// Two triangles of a quad with corners bl, br, tl, tr and the matching texture box.
void pushQuad(std::vector<Vertex>& v, Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr, float u0, float v0, float u1,
              float v1, Color4B c) {
    v.push_back({bl.x, bl.y, u0, v0, c});
    v.push_back({br.x, br.y, u1, v0, c});
    v.push_back({tl.x, tl.y, u0, v1, c});
    v.push_back({tl.x, tl.y, u0, v1, c});
    v.push_back({br.x, br.y, u1, v0, c});
    v.push_back({tr.x, tr.y, u1, v1, c});
}

// Premultiplied grey level of a white tint at opacity `a`.
Color4B fadeWhite(float a) {
    const auto b = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
    return {b, b, b, b};
}

// How far a tile of the outgoing scene is still shown (1 = whole, 0 = gone). A wave front
// sweeps the grid from one side to the other; each tile shrinks and fades as the front passes
// it, and every tile is gone when the transition ends.
float tileShown(TransitionKind kind, int col, int row, int cols, int rows, float p) {
    const float diag = std::max(1, cols + rows - 2);
    float d = 0.f;  // 0 = the first tile to go, 1 = the last
    switch (kind) {
        case TransitionKind::FadeTilesTR:
            d = (col + row) / diag;
            break;
        case TransitionKind::FadeTilesBL:
            d = 1.f - (col + row) / diag;
            break;
        case TransitionKind::FadeUp:
            d = rows > 1 ? static_cast<float>(row) / (rows - 1) : 0.f;
            break;
        default:
            break;
    }
    constexpr float band = 0.3f;
    const float front = p * (1.f + band);
    return std::clamp(1.f - (front - d) / band, 0.f, 1.f);
}

}  // namespace

void GlRenderer::composeTransition(const ScenePass& pass, bool haveOut, bool haveIn, bool inDrawn) {
    const float W = design_.width, H = design_.height;
    const float p = std::clamp(pass.progress, 0.f, 1.f);
    const Vec2 centre{W * 0.5f, H * 0.5f};
    const BlendFunc over = BlendFunc::alphaPremultiplied();
    const BlendFunc copy{BlendFactor::One, BlendFactor::Zero};
    std::vector<Vertex>& v = scratch_;

    auto whole = [&](unsigned texture, BlendFunc blend, Color4B tint) {
        v.clear();
        pushQuad(v, {0, 0}, {W, 0}, {0, H}, {W, H}, 0, 0, 1, 1, tint);
        drawTriangles(v, texture, blend);
    };
    auto black = [&] { whole(white_, copy, Color4B::black()); };
    const unsigned outTex = haveOut ? sceneOut_.texture : 0;
    const unsigned inTex = haveIn ? sceneIn_.texture : 0;

    switch (pass.transition) {
        case TransitionKind::Fade: {
            // First half: the old scene darkens into the colour; second half: the new one emerges.
            const bool first = beforeTransitionMiddle(p);
            const unsigned tex = first ? outTex : inTex;
            if (tex)
                whole(tex, copy, Color4B::white());
            else
                black();
            const float a = first ? p * 2.f : (1.f - p) * 2.f;
            const Color3B c = pass.fadeColor;
            const auto pm = [a](uint8_t ch) {
                return static_cast<uint8_t>(std::lround(ch * std::clamp(a, 0.f, 1.f)));
            };
            whole(white_, over, {pm(c.r), pm(c.g), pm(c.b), pm(255)});
            break;
        }
        case TransitionKind::FadeUp:
        case TransitionKind::FadeTilesTR:
        case TransitionKind::FadeTilesBL: {
            // The new scene lies beneath; the old one's tiles vanish as the wave passes.
            if (inDrawn) {
                // in the frame already
            } else if (inTex) {
                whole(inTex, copy, Color4B::white());
            } else {
                black();
            }
            if (!outTex) break;
            const int rows = 12;
            const int cols = std::max(1, static_cast<int>(12.f * W / H));
            const float tw = W / cols, th = H / rows;
            v.clear();
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    const float f = tileShown(pass.transition, c, r, cols, rows, p);
                    if (f < 0.001f) continue;
                    const float x0 = c * tw, y0 = r * th;
                    const float cx = x0 + tw * 0.5f, cy = y0 + th * 0.5f;
                    const float hw = tw * 0.5f * (pass.transition == TransitionKind::FadeUp ? 1.f : f);
                    const float hh = th * 0.5f * f;
                    const float u0 = x0 / W, v0 = y0 / H, u1 = (x0 + tw) / W, v1 = (y0 + th) / H;
                    // The texture box shrinks with the tile, so the picture stays in place.
                    const float du = (u1 - u0) * 0.5f * (hw * 2.f / tw),
                                dv = (v1 - v0) * 0.5f * (hh * 2.f / th);
                    const float uc = (u0 + u1) * 0.5f, vc = (v0 + v1) * 0.5f;
                    pushQuad(v, {cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx - hw, cy + hh},
                             {cx + hw, cy + hh}, uc - du, vc - dv, uc + du, vc + dv, fadeWhite(f));
                }
            }
            drawTriangles(v, outTex, over);
            break;
        }
        case TransitionKind::ZoomFlip: {
            // The old scene turns away about the vertical axis while it zooms out to half size;
            // the new one turns in from the other side and zooms back to full size.
            black();
            const bool first = beforeTransitionMiddle(p);
            const unsigned tex = first ? outTex : inTex;
            if (!tex) break;
            const float q = first ? p * 2.f : (1.f - p) * 2.f;  // 0 = flat, 1 = edge-on
            const float angle = q * kPi * 0.5f * (first ? 1.f : -1.f);
            const float scale = 1.f - 0.5f * q;
            const float eye = H * 1.2f;  // viewing distance: a gentle perspective
            const int strips = 24;
            v.clear();
            auto project = [&](float u, float y) {
                const float dx = (u - 0.5f) * W * scale;
                const float xr = dx * std::cos(angle), z = dx * std::sin(angle);
                const float k = eye / (eye + z);
                return Vec2{centre.x + xr * k, centre.y + (y - 0.5f) * H * scale * k};
            };
            if (std::cos(angle) < 1e-3f) break;
            for (int s = 0; s < strips; ++s) {
                const float u0 = static_cast<float>(s) / strips, u1 = static_cast<float>(s + 1) / strips;
                pushQuad(v, project(u0, 0), project(u1, 0), project(u0, 1), project(u1, 1), u0, 0, u1, 1,
                         Color4B::white());
            }
            drawTriangles(v, tex, copy);
            break;
        }
        case TransitionKind::RotoZoom: {
            // The old scene spins away shrinking to nothing; then the new one spins in growing.
            black();
            const bool first = beforeTransitionMiddle(p);
            const unsigned tex = first ? outTex : inTex;
            if (!tex) break;
            const float q = first ? p * 2.f : (1.f - p) * 2.f;  // 0 = full size, 1 = a point
            const float scale = std::max(0.001f, 1.f - q);
            const float turn = -degToRad(720.f * q);  // clockwise on screen
            const Affine2D m = Affine2D::translation(centre) * Affine2D::rotation(turn) *
                               Affine2D::scaling(scale, scale) * Affine2D::translation(-centre);
            v.clear();
            pushQuad(v, m.apply({0, 0}), m.apply({W, 0}), m.apply({0, H}), m.apply({W, H}), 0, 0, 1, 1,
                     Color4B::white());
            drawTriangles(v, tex, copy);
            break;
        }
        case TransitionKind::None:
            break;
    }
}

}  // namespace eng
