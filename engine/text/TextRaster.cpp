// Text rasteriser over stb_truetype: UTF-8 lines laid out with kerning, drawn as a coverage mask,
// optionally outlined by dilating that mask, and returned as premultiplied RGBA. Fonts pass the
// structure check first: stb_truetype itself trusts every offset in the file.
#include "engine/text/TextRaster.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/text/FontCheck.h"

namespace eng {
namespace {

// Larger pictures than this on either side are refused (no GPU takes them, and bad input must
// not allocate gigabytes).
constexpr int kMaxSide = 8192;

// Decodes UTF-8; malformed bytes become U+FFFD so bad text still lays out.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if ((b & 0xe0) == 0xc0) {
            extra = 1, cp = b & 0x1f;
        } else if ((b & 0xf0) == 0xe0) {
            extra = 2, cp = b & 0x0f;
        } else if ((b & 0xf8) == 0xf0) {
            extra = 3, cp = b & 0x07;
        }
        bool ok = extra > 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xc0) == 0x80;
            cp = (cp << 6) | (c & 0x3f);
        }
        // Reject overlong forms, surrogates and values past Unicode.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

struct TextRaster::Font {
    std::string file;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Where every glyph goes, and the picture size; shared by measure() and render().
struct TextLayout {
    struct Glyph {
        int index;
        float x;       // pen position in pixels from the left of the text area
        int baseline;  // pixels from the top of the text area
    };
    std::vector<Glyph> glyphs;
    int textWidth = 0, textHeight = 0;  // without the outline
    int width = 0, height = 0;          // with the outline
    float scale = 0.f;
};

namespace {

bool layOut(const stbtt_fontinfo& info, float pixelHeight, const std::string& utf8, int outline,
            TextLayout* out) {
    if (utf8.empty() || !(pixelHeight > 0.f) || pixelHeight > kMaxSide) return false;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    if (!std::isfinite(scale) || !(scale > 0.f)) return false;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const int lineHeight = static_cast<int>(std::ceil((ascent - descent) * scale));
    const int baseline = static_cast<int>(std::lround(ascent * scale));

    out->scale = scale;
    out->glyphs.clear();
    float widest = 0.f, pen = 0.f;
    int line = 0, previous = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == U'\n') {
            widest = std::max(widest, pen);
            pen = 0.f;
            previous = 0;
            ++line;
            continue;
        }
        if (cp == U'\r') continue;
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // A character map may name glyphs the font does not have; draw those as the missing glyph.
        if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;
        if (previous) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        out->glyphs.push_back({glyph, pen, line * lineHeight + baseline});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += scale * static_cast<float>(advance);
        previous = glyph;
    }
    widest = std::max(widest, pen);
    out->textWidth = static_cast<int>(std::ceil(widest));
    out->textHeight = (line + 1) * lineHeight;
    const int pad = std::max(outline, 0);
    out->width = out->textWidth + 2 * pad;
    out->height = out->textHeight + 2 * pad;
    if (out->width > kMaxSide || out->height > kMaxSide) {
        eng::log("TextRaster: text of %d x %d pixels is too large to draw", out->width, out->height);
        return false;
    }
    return out->width > 0 && out->height > 0;
}

// Grows the coverage mask by `radius` pixels with a round pen; the rim is anti-aliased.
std::vector<float> dilate(const std::vector<float>& cov, int w, int h, int radius) {
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float weight = std::clamp(static_cast<float>(radius) + 0.5f - d, 0.f, 1.f);
            if (weight > 0.f) taps.push_back({dx, dy, weight});
        }
    std::vector<float> out(cov.size(), 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0.f;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, cov[static_cast<size_t>(sy) * w + sx] * t.weight);
                if (best >= 1.f) break;
            }
            out[static_cast<size_t>(y) * w + x] = best;
        }
    return out;
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

TextRaster::~TextRaster() {
    for (Font* f : fonts_) delete f;
}

TextRaster::Font* TextRaster::font(const std::string& file) {
    for (Font* f : fonts_)
        if (f->file == file) return f->ok ? f : nullptr;
    // Failures are cached too, so a missing font is reported once, not on every label change.
    auto f = std::make_unique<Font>();
    f->file = file;
    // Fonts are found like every other asset. A full path is taken as given: only code names one
    // (the ad placeholders' system face); names from asset files go through the asset lookup.
    std::string path;
    std::error_code ec;
    const std::filesystem::path given(file);
    if (given.is_absolute() || !files_) {
        if (Files::isPlainName(given.relative_path().string()) && std::filesystem::is_regular_file(given, ec))
            path = file;
    } else {
        path = files_->fullPathForFilename(file);
    }
    if (path.empty()) {
        eng::log("TextRaster: font \"%s\" not found", file.c_str());
    } else {
        std::ifstream in(path, std::ios::binary);
        f->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const FontCheck check = checkFont(f->bytes.data(), f->bytes.size());
        f->ok = check.ok && stbtt_InitFont(&f->info, f->bytes.data(), check.offset) != 0;
        if (!f->ok)
            eng::log("TextRaster: \"%s\" is not a readable TrueType font (%s); its labels draw nothing",
                     path.c_str(), check.ok ? "stb_truetype refused it" : check.problem.c_str());
    }
    fonts_.push_back(f.release());
    return fonts_.back()->ok ? fonts_.back() : nullptr;
}

Size TextRaster::measure(const std::string& fontFile, float pixelHeight, const std::string& utf8,
                         int outlineWidth) {
    Font* f = font(fontFile);
    TextLayout layout;
    if (!f || !layOut(f->info, pixelHeight, utf8, outlineWidth, &layout)) return {};
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

TextImage TextRaster::render(const std::string& fontFile, float pixelHeight, const std::string& utf8,
                             Color4B color, Color4B outlineColor, int outlineWidth) {
    TextImage img;
    Font* f = font(fontFile);
    TextLayout layout;
    if (!f || !layOut(f->info, pixelHeight, utf8, outlineWidth, &layout)) return img;
    const int pad = std::max(outlineWidth, 0);
    const int w = layout.width, h = layout.height;

    // Coverage of the glyphs over the whole picture (the text area sits `pad` pixels in).
    std::vector<float> cov(static_cast<size_t>(w) * h, 0.f);
    std::vector<unsigned char> glyphBitmap;
    for (const auto& g : layout.glyphs) {
        const float penFloor = std::floor(g.x);
        const float shift = g.x - penFloor;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBoxSubpixel(&f->info, g.index, layout.scale, layout.scale, shift, 0.f, &x0, &y0,
                                        &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) continue;
        glyphBitmap.assign(static_cast<size_t>(gw) * gh, 0);
        stbtt_MakeGlyphBitmapSubpixel(&f->info, glyphBitmap.data(), gw, gh, gw, layout.scale, layout.scale,
                                      shift, 0.f, g.index);
        const int left = pad + static_cast<int>(penFloor) + x0;
        const int top = pad + g.baseline + y0;
        for (int y = 0; y < gh; ++y) {
            const int py = top + y;
            if (py < 0 || py >= h) continue;
            for (int x = 0; x < gw; ++x) {
                const int px = left + x;
                if (px < 0 || px >= w) continue;
                float& c = cov[static_cast<size_t>(py) * w + px];
                c = std::max(c, glyphBitmap[static_cast<size_t>(y) * gw + x] / 255.f);
            }
        }
    }

    std::vector<float> rim;
    if (pad > 0) rim = dilate(cov, w, h, pad);

    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    const float tr = color.r / 255.f, tg = color.g / 255.f, tb = color.b / 255.f, ta = color.a / 255.f;
    const float orr = outlineColor.r / 255.f, og = outlineColor.g / 255.f, ob = outlineColor.b / 255.f,
                oa = outlineColor.a / 255.f;
    for (size_t i = 0; i < cov.size(); ++i) {
        // Text over outline, premultiplied.
        const float at = cov[i] * ta;
        const float ao = rim.empty() ? 0.f : rim[i] * oa * (1.f - at);
        uint8_t* p = &img.pixels[i * 4];
        p[0] = toByte(tr * at + orr * ao);
        p[1] = toByte(tg * at + og * ao);
        p[2] = toByte(tb * at + ob * ao);
        p[3] = toByte(at + ao);
    }
    return img;
}

}  // namespace eng
