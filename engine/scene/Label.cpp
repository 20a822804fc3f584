// Labels: the text is rasterised into a cache-owned picture whenever text, font or outline
// change; the content size is the picture's size.
#include "engine/scene/Label.h"

#include "engine/render/Texture.h"
#include "engine/scene/DrawHelpers.h"
#include "engine/scene/SceneServices.h"
#include "engine/text/TextRaster.h"

namespace eng {

Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    Ref<Label> l = makeRef<Label>();
    l->initLabel(text, fontFile, fontSize);
    return l;
}

Label::~Label() {
    // The picture is released through the texture cache, which is reachable only while the scene
    // services exist.
    if (SceneServices* s = SceneServices::current(); s && texture_) s->textures.destroyOwned(texture_);
}

bool Label::initLabel(const std::string& text, const std::string& font, float size) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    font_ = font;
    fontSize_ = size;
    // Forces a first rendering, as updateContent() returns at once when nothing is marked as
    // changed.
    contentDirty_ = true;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no new rasterising.
    if (text == text_) return;
    text_ = text;
    contentDirty_ = true;
    updateContent();
}

void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    contentDirty_ = true;
    updateContent();
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    // A stored width of 0 means no outline, so zero and negative widths, such as the default -1,
    // become 1.
    outlineWidth_ = width <= 0 ? 1 : width;
    contentDirty_ = true;
    updateContent();
}

void Label::disableOutline() {
    if (outlineWidth_ == 0) return;
    outlineWidth_ = 0;
    contentDirty_ = true;
    updateContent();
}

void Label::updateContent() {
    if (!contentDirty_) return;
    contentDirty_ = false;
    SceneServices* s = SceneServices::current();
    if (!s) return;
    TextImage img = s->text.render(font_, fontSize_, text_, textColor_, outlineColor_, outlineWidth_);
    if (img.width <= 0 || img.height <= 0) {
        setContentSize({});
        // For an empty result the texture object is kept and only emptied, so the next non-empty
        // text can reuse it; draw() stops at the zero size.
        if (texture_) {
            texture_->width = texture_->height = 0;
            texture_->pixels.clear();
            ++texture_->version;
        }
        return;
    }
    // The texture is created once and refilled afterwards, so its pointer stays the same from one
    // text to the next.
    if (!texture_) texture_ = s->textures.createOwned(img.width, img.height, false);
    texture_->width = img.width;
    texture_->height = img.height;
    texture_->pixels = std::move(img.pixels);
    // The version has to rise before the renderer is told, or it would take the new pixels for
    // those it already has.
    ++texture_->version;
    // The renderer hears about new pixels again (it compares versions to re-upload).
    if (s->textures.renderer()) s->textures.renderer()->textureCreated(*texture_);
    setContentSize({float(img.width), float(img.height)});
}

Texture* Label::getTexture() {
    updateContent();
    return texture_;
}

void Label::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    updateContent();
    if (!texture_ || size_.width <= 0.f || size_.height <= 0.f) return;
    // The text colour went into the rasterising, while tint and opacity only scale the vertex
    // colour, so a fade needs no new picture. A tint channel of 200 at opacity 128 becomes 100.
    drawTexturedRect(ctx, texture_, transform, Rect(0, 0, size_.width, size_.height),
                     premultiplied(color_, opacity), BlendFunc::alphaPremultiplied());
}

}  // namespace eng
