// Render-to-texture canvas: drawing between begin() and end() is recorded as a canvas pass and
// handed to the renderer at end(), so it shows from the next frame on.
#include "engine/scene/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/DrawHelpers.h"
#include "engine/scene/SceneServices.h"

namespace eng {

namespace {
// The renderer the canvas's texture lives in, or null without an engine.
Renderer* renderer() {
    const SceneServices* s = SceneServices::current();
    return s ? s->textures.renderer() : nullptr;
}
}  // namespace

Ref<Canvas> Canvas::create(int width, int height) {
    Ref<Canvas> c = makeRef<Canvas>();
    c->width_ = width < 0 ? 0 : width;
    c->height_ = height < 0 ? 0 : height;
    c->setAnchorPoint({0.5f, 0.5f});
    c->setContentSize({float(c->width_), float(c->height_)});
    c->texture_ = SceneServices::current()->textures.createOwned(c->width_, c->height_, true);
    // A new canvas is transparent: nothing drawn yet.
    if (c->texture_) c->texture_->drawnBox[2] = c->texture_->drawnBox[3] = 0;
    return c;
}

Canvas::~Canvas() {
    if (SceneServices* s = SceneServices::current(); s && texture_) s->textures.destroyOwned(texture_);
}

void Canvas::begin() {
    if (drawing_) return;
    drawing_ = true;
    pending_.clear();
    CanvasPass pass;
    pass.target = texture_;
    pending_.canvasPasses.push_back(pass);
}

void Canvas::drawNode(Node* node) {
    if (!node) return;
    const bool auto_ = !drawing_;
    if (auto_) begin();
    // Consecutive nodes of one picture and blend (a brush's stamps) share one draw command:
    // within a pass they are drawn in order either way.
    DrawContext ctx{&pending_, nullptr};
    // The node's own transform only: the canvas origin stands in for its parent's origin.
    const size_t firstVertex = pending_.vertices.size();
    const size_t firstCommand = pending_.commands.size();
    node->visit(ctx, Affine2D::identity(), 255);
    growDrawnBox(firstCommand, firstVertex);
    pending_.canvasPasses.back().commandCount =
        static_cast<uint32_t>(pending_.commands.size()) - pending_.canvasPasses.back().firstCommand;
    ++drawCount_;
    if (auto_) end();
}

void Canvas::end() {
    if (!drawing_) return;
    drawing_ = false;
    if (Renderer* r = renderer()) r->renderCanvasPasses(pending_);
    pending_.clear();
}

void Canvas::growDrawnBox(size_t firstCommand, size_t firstVertex) {
    if (!texture_ || texture_->drawnBox[2] < 0) return;
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool any = false;
    // A command that only takes colour away (the erase blend) cannot widen where colour is; the
    // commands of one node may have merged into the last one, which then counts from its first
    // new vertex.
    for (size_t i = firstCommand > 0 ? firstCommand - 1 : 0; i < pending_.commands.size(); ++i) {
        const DrawCommand& c = pending_.commands[i];
        const bool addsNothing =
            c.blend.src == BlendFactor::Zero &&
            (c.blend.dst == BlendFactor::One || c.blend.dst == BlendFactor::OneMinusSrcAlpha);
        if (addsNothing) continue;
        const size_t from = std::max<size_t>(c.firstVertex, firstVertex), to = c.firstVertex + c.vertexCount;
        for (size_t v = from; v < to && v < pending_.vertices.size(); ++v) {
            const Vertex& p = pending_.vertices[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                texture_->drawnBox[2] = texture_->drawnBox[3] = -1;  // anywhere
                return;
            }
            if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    if (!any) return;
    // A pixel of margin past the drawn one: linear filtering reaches a texel beyond.
    int bx0 = std::clamp(int(std::floor(x0)) - 1, 0, width_),
        by0 = std::clamp(int(std::floor(y0)) - 1, 0, height_);
    int bx1 = std::clamp(int(std::ceil(x1)) + 1, 0, width_),
        by1 = std::clamp(int(std::ceil(y1)) + 1, 0, height_);
    int* box = texture_->drawnBox;
    if (box[2] > 0 && box[3] > 0) {
        bx0 = std::min(bx0, box[0]), by0 = std::min(by0, box[1]);
        bx1 = std::max(bx1, box[0] + box[2]), by1 = std::max(by1, box[1] + box[3]);
    }
    box[0] = bx0, box[1] = by0, box[2] = bx1 - bx0, box[3] = by1 - by0;
}

void Canvas::clear(Color4B color) {
    if (texture_) {
        // Cleared to nothing: transparent throughout; to a colour: that colour everywhere.
        int* box = texture_->drawnBox;
        box[0] = box[1] = 0;
        box[2] = color.a == 0 ? 0 : -1;
        box[3] = color.a == 0 ? 0 : -1;
    }
    CanvasPass pass;
    pass.target = texture_;
    pass.clear = true;
    pass.clearColor = color;
    if (drawing_) {
        // Everything drawn so far is wiped: start a fresh pass after the clear.
        pending_.closeBatch();
        pass.firstCommand = static_cast<uint32_t>(pending_.commands.size());
        pending_.canvasPasses.push_back(pass);
        return;
    }
    pending_.clear();
    pending_.canvasPasses.push_back(pass);
    if (Renderer* r = renderer()) r->renderCanvasPasses(pending_);
    pending_.clear();
}

void Canvas::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    if (!texture_ || width_ <= 0 || height_ <= 0) return;
    drawTexturedRect(ctx, texture_, transform, Rect(0, 0, float(width_), float(height_)),
                     premultiplied(color_, opacity), BlendFunc::alphaPremultiplied());
}

}  // namespace eng
