// TrueType text rasterised by the engine (stb_truetype), so sizes match on every backend.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Label : public Node {
public:
    static Ref<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    // Outline of `width` pixels around the glyphs; width <= 0 means the default of 1.
    void enableOutline(Color4B color, int width = -1);
    void disableOutline();
    bool hasOutline() const { return outlineWidth_ > 0; }
    int getOutlineWidth() const { return outlineWidth_; }
    Color4B getOutlineColor() const { return outlineColor_; }
    const std::string& getFontFile() const { return font_; }
    float getFontSize() const { return fontSize_; }

    // Content size follows the text (refreshed lazily; reading it forces the layout).
    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;
    // Rebuilds the glyph picture now if the text, font or outline changed.
    void updateContent();
    Texture* getTexture();

private:
    bool initLabel(const std::string& text, const std::string& font, float size);
    std::string text_, font_;
    float fontSize_ = 12.f;
    Color4B textColor_ = Color4B::white();
    Color4B outlineColor_ = Color4B::black();
    int outlineWidth_ = 0;
    bool contentDirty_ = true;
    Texture* texture_ = nullptr;  // owned by the texture cache
};

}  // namespace eng
