// Sprites: a picture from the texture cache drawn as one quad over the content box.
#include "engine/scene/Sprite.h"

#include "engine/render/Texture.h"
#include "engine/scene/DrawHelpers.h"
#include "engine/scene/SceneServices.h"

namespace eng {

Ref<Sprite> Sprite::create() {
    return createAndInit<Sprite>();
}

Ref<Sprite> Sprite::create(const std::string& file) {
    Ref<Sprite> s = create();
    s->initWithFile(file);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return texture_ != nullptr;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    held_ = file.empty() ? nullptr : SceneServices::current()->textures.share(file);
    texture_ = held_.get();
    setContentSize(texture_ ? Size(float(texture_->width), float(texture_->height)) : Size());
}

void Sprite::setTexture(Texture* tex) {
    file_ = tex ? tex->name : std::string();
    // Canvases and labels own theirs; a cached picture is shared like one set by file name.
    SceneServices* s = SceneServices::current();
    held_ = s ? s->textures.share(tex) : nullptr;
    texture_ = tex;
    setContentSize(tex ? Size(float(tex->width), float(tex->height)) : Size());
}

void Sprite::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    if (!texture_ || size_.width <= 0.f || size_.height <= 0.f) return;
    drawTexturedRect(ctx, texture_, transform, Rect(0, 0, size_.width, size_.height),
                     premultiplied(color_, opacity), blend_, flipX_, flipY_);
}

}  // namespace eng
