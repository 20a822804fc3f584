// Text rasteriser (first cut: sizes only; glyph drawing follows).
#include "engine/text/TextRaster.h"

namespace eng {

struct TextRaster::Font {};

TextRaster::~TextRaster() {
    for (Font* f : fonts_) delete f;
}

TextRaster::Font* TextRaster::font(const std::string&) { return nullptr; }

TextImage TextRaster::render(const std::string& fontFile, float pixelHeight, const std::string& utf8, Color4B,
                             Color4B, int outlineWidth) {
    Size s = measure(fontFile, pixelHeight, utf8, outlineWidth);
    TextImage img;
    img.width = static_cast<int>(s.width);
    img.height = static_cast<int>(s.height);
    img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    return img;
}

Size TextRaster::measure(const std::string&, float pixelHeight, const std::string& utf8, int outlineWidth) {
    if (utf8.empty()) return {};
    return {utf8.size() * pixelHeight * 0.5f + 2.f * outlineWidth, pixelHeight + 2.f * outlineWidth};
}

}  // namespace eng
