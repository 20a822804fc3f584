// Fuzz target: a font file. The structure check must hold on any bytes, and a font it passes
// must be readable by stb_truetype the way the text rasteriser reads it.
#include <stb_truetype.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/text/FontCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The check reads from a copy of exactly `size` bytes, so any read past them is caught.
    std::vector<unsigned char> bytes(data, data + size);
    const eng::FontCheck check = eng::checkFont(bytes.data(), bytes.size());
    if (!check.ok) return 0;
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, bytes.data(), check.offset)) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&info, 24.f);
    if (!std::isfinite(scale) || !(scale > 0.f)) return 0;  // as the rasteriser refuses it
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int previous = 0;
    for (int cp : {int('A'), int('g'), int('0'), int('%'), int(' '), 0xe9, 0x4e2d, 0x1f600}) {
        int glyph = stbtt_FindGlyphIndex(&info, cp);
        if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;  // as the rasteriser clamps
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        if (previous) (void)stbtt_GetGlyphKernAdvance(&info, previous, glyph);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.25f, 0.f, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0 && w <= 256 && h <= 256) {
            std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
            stbtt_MakeGlyphBitmapSubpixel(&info, bitmap.data(), w, h, w, scale, scale, 0.25f, 0.f, glyph);
        }
        previous = glyph;
    }
    return 0;
}
