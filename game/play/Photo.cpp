// A photo of the look: the styled model alone, drawn at the close view's scale into an offscreen
// canvas on a transparent background and read back. The scene is left exactly as it was.
#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "play/Makeup_Dressup_View.h"

namespace {

// Nodes waiting off screen are parked about 1e8 units away.
bool isParked(const eng::Rect& r) {
    return std::fabs(r.origin.x) > 1e6f || std::fabs(r.origin.y) > 1e6f;
}

// Whatever a node's photo-taking changes, put back.
struct SavedLook {
    eng::Node* node;
    bool visible;
};

}  // namespace

bool Makeup_Dressup_View::lookPhoto(std::vector<uint8_t>& rgba, int& width, int& height) {
    eng::Engine* engine = eng::Engine::instance();
    if (!engine || !engine->renderer || !Character_Layer) return false;

    // Every picture the model wears shows, as in the far view: in the close view the parts stand
    // behind scene-level copies, which the photo does not take.
    std::vector<SavedLook> saved;
    for (const auto& child : Character_Layer->getChildren())
        saved.push_back({child.get(), child->isVisible()});
    for (int i = 1; i <= 4; ++i)
        if (Body_Sprite[i]) Body_Sprite[i]->setVisible(true);
    for (int p = 1; p <= kParts; ++p)
        if (Part_Sprite[p] && Part_Overlay[p] && Part_Overlay[p]->getTag() == 1)
            Part_Sprite[p]->setVisible(true);

    // The model's extent in its own layer's space.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& child : Character_Layer->getChildren()) {
        if (!child->isVisible()) continue;
        const eng::Size size = child->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f) continue;
        const eng::Rect box = child->getBoundingBox();
        if (isParked(box)) continue;
        const float bx1 = box.origin.x + box.size.width, by1 = box.origin.y + box.size.height;
        if (!any) {
            x0 = box.origin.x, y0 = box.origin.y, x1 = bx1, y1 = by1;
            any = true;
        } else {
            x0 = std::min(x0, box.origin.x), y0 = std::min(y0, box.origin.y);
            x1 = std::max(x1, bx1), y1 = std::max(y1, by1);
        }
    }

    bool ok = false;
    if (any) {
        // The close view's scale (one unit a pixel), unless that passes what a texture may hold.
        const float longest = std::max(x1 - x0, y1 - y0);
        const float s = std::min(1.f, kPhotoMaxSide / longest);
        width = static_cast<int>(std::ceil((x1 - x0) * s));
        height = static_cast<int>(std::ceil((y1 - y0) * s));

        const eng::Vec2 position = Character_Layer->getPosition();
        const float sx = Character_Layer->getScaleX(), sy = Character_Layer->getScaleY();
        const float rotation = Character_Layer->getRotation();
        const uint8_t opacity = Character_Layer->getOpacity();
        const bool visible = Character_Layer->isVisible();

        // A layer scales about its anchor (the middle of the window): place it so that the
        // model's lower left corner lands on the canvas origin.
        const eng::Vec2 a = Character_Layer->getAnchorPointInPoints();
        Character_Layer->setScale(s);
        Character_Layer->setRotation(0.f);
        Character_Layer->setPosition(a * (s - 1.f) - eng::Vec2(x0, y0) * s);
        Character_Layer->setOpacity(255);
        Character_Layer->setVisible(true);

        auto canvas = eng::Canvas::create(width, height);
        canvas->begin();
        canvas->clear({0, 0, 0, 0});
        canvas->drawNode(Character_Layer);
        canvas->end();
        ok = engine->renderer->readTexture(*canvas->getTexture(), rgba) &&
             rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        // Canvases hold premultiplied colour; a picture file wants it straight.
        if (ok)
            for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
                const unsigned alpha = rgba[i + 3];
                if (alpha == 0 || alpha == 255) continue;
                for (size_t k = 0; k < 3; ++k)
                    rgba[i + k] =
                        static_cast<uint8_t>(std::min(255u, (rgba[i + k] * 255u + alpha / 2) / alpha));
            }

        Character_Layer->setScale(sx, sy);
        Character_Layer->setRotation(rotation);
        Character_Layer->setPosition(position);
        Character_Layer->setOpacity(opacity);
        Character_Layer->setVisible(visible);
    }
    for (const SavedLook& s : saved) s.node->setVisible(s.visible);
    return ok;
}
