// Render-to-texture canvas: drawing between begin() and end() is recorded as a canvas pass and
// handed to the renderer at end(), so it shows from the next frame on.
#include "engine/scene/Canvas.h"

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
    node->visit(ctx, Affine2D::identity(), 255);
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

void Canvas::clear(Color4B color) {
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
