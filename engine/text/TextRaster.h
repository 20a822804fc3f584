// Text rasterisation with stb_truetype: one RGBA8 (premultiplied) picture per label, with an
// optional outline. Identical on every backend, so label sizes match everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // premultiplied RGBA8, top row first
};

class Files;

class TextRaster {
public:
    explicit TextRaster(const Files* files) : files_(files) {}
    ~TextRaster();
    // Lays out and draws `utf8` in the font file at `pixelHeight`; the picture is the text's
    // ascent+descent high and its advance wide (plus the outline on each side). A missing font
    // logs one line and gives a 0 x 0 picture.
    TextImage render(const std::string& fontFile, float pixelHeight, const std::string& utf8, Color4B color,
                     Color4B outlineColor, int outlineWidth);
    // Size the text would have, without drawing it.
    Size measure(const std::string& fontFile, float pixelHeight, const std::string& utf8, int outlineWidth);

private:
    struct Font;
    Font* font(const std::string& file);
    const Files* files_;
    std::vector<Font*> fonts_;
};

}  // namespace eng
