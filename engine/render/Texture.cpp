// Texture cache: pictures decoded once (libpng for PNGs where the build has it, else stb_image)
// and premultiplied; render targets and label pictures owned by the cache.
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#if defined(ROUGELINE_HAVE_LIBPNG)
#include <png.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/render/DrawList.h"

namespace eng {

namespace {

// The largest side a picture file may have: a header saying more is taken as damaged.
constexpr uint32_t kMaxSide = 16384;

void premultiply(uint8_t* px, size_t size) {
    for (size_t i = 0; i + 3 < size; i += 4) {
        const unsigned a = px[i + 3];
        if (a == 255) continue;
        px[i] = static_cast<uint8_t>((px[i] * a + 127) / 255);
        px[i + 1] = static_cast<uint8_t>((px[i + 1] * a + 127) / 255);
        px[i + 2] = static_cast<uint8_t>((px[i + 2] * a + 127) / 255);
    }
}

}  // namespace

uint64_t Texture::nextSerial() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

bool Texture::bandable() const {
    // The level path pictures are several screens tall and drawn at most a screen at a time.
    return !renderTarget && !name.empty() && height >= 2048 && height >= 2 * width;
}

namespace {

// The rows of part rows [y0, y1) to hold for `tex`: the rows it wants, within the part (one
// row at least). False when that is the whole part.
bool heldRows(const Texture& tex, int y0, int y1, int held[2]) {
    held[0] = y0, held[1] = y1;
    if (!tex.bandable() || tex.wantRows[1] <= tex.wantRows[0] || y1 <= y0) return false;
    held[0] = std::clamp(tex.wantRows[0], y0, y1 - 1);
    held[1] = std::clamp(tex.wantRows[1], held[0] + 1, y1);
    return held[0] > y0 || held[1] < y1;
}

}  // namespace

void measureOpacity(const uint8_t* px, int w, int h, bool& opaque, int opaqueRows[2]) {
    opaqueRows[0] = opaqueRows[1] = 0;
    int runStart = 0;
    for (int y = 0; y <= h; ++y) {
        bool full = y < h;
        if (full) {
            const uint8_t* row = px + size_t(y) * size_t(w) * 4;
            for (int x = 0; x < w && full; ++x) full = row[x * 4 + 3] == 255;
        }
        if (full) continue;
        if (y - runStart > opaqueRows[1] - opaqueRows[0]) opaqueRows[0] = runStart, opaqueRows[1] = y;
        runStart = y + 1;
    }
    opaque = w > 0 && h > 0 && opaqueRows[0] == 0 && opaqueRows[1] == h;
}

namespace {

// Calls `found(x, y, w, h)` for every rectangle of full-alpha pixels that cannot grow (and some
// that can), row by row over a histogram of the full-alpha run ending at each pixel.
template <class Found>
void forEachOpaqueRect(const uint8_t* px, int w, int h, Found&& found) {
    std::vector<int> run(size_t(w) + 1, 0), stack;
    stack.reserve(size_t(w) + 1);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x) run[size_t(x)] = row[x * 4 + 3] == 255 ? run[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int hx = run[size_t(x)];  // run[w] stays 0: empties the stack
            while (!stack.empty() && run[size_t(stack.back())] >= hx) {
                const int top = run[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (top > 0) found(left, y - top + 1, x - left, top);
            }
            stack.push_back(x);
        }
    }
}

}  // namespace

void measureOpaqueRects(const uint8_t* px, int w, int h, int rects[2][4]) {
    for (int k = 0; k < 2; ++k) std::fill(rects[k], rects[k] + 4, 0);
    if (w < 16 || h < 16) return;
    long long best = 0;
    forEachOpaqueRect(px, w, h, [&](int x, int y, int rw, int rh) {
        if (const long long a = 1LL * rw * rh; a > best)
            best = a, rects[0][0] = x, rects[0][1] = y, rects[0][2] = rw, rects[0][3] = rh;
    });
    if (best == 0) return;
    const int* a = rects[0];
    long long gain = best / 8;  // less than that beyond the first is not worth a second
    forEachOpaqueRect(px, w, h, [&](int x, int y, int rw, int rh) {
        const long long ox = std::max(0, std::min(x + rw, a[0] + a[2]) - std::max(x, a[0]));
        const long long oy = std::max(0, std::min(y + rh, a[1] + a[3]) - std::max(y, a[1]));
        if (const long long g = 1LL * rw * rh - ox * oy; g > gain)
            gain = g, rects[1][0] = x, rects[1][1] = y, rects[1][2] = rw, rects[1][3] = rh;
    });
}

std::vector<uint16_t> measureRowSpans(const uint8_t* px, int w, int h) {
    std::vector<uint16_t> spans(size_t(h) * 2, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * size_t(w) * 4;
        int x0 = 0, x1 = w;
        while (x0 < w && !row[x0 * 4 + 3]) ++x0;
        while (x1 > x0 && !row[(x1 - 1) * 4 + 3]) --x1;
        spans[size_t(y) * 2] = uint16_t(x0 < x1 ? x0 : 0);
        spans[size_t(y) * 2 + 1] = uint16_t(x0 < x1 ? x1 : 0);
    }
    return spans;
}

namespace {

// Pictures this large with transparency get their row spans measured (smaller ones cost little
// to draw whole).
bool wantsRowSpans(int w, int h, bool opaque) {
    return !opaque && h >= 32 && size_t(w) * size_t(h) >= size_t(256) * 256 && w <= 65535;
}

// The box (x, y, w, h) around the pixels with some alpha, one transparent pixel wider on every
// side where the picture has room. A picture of one colour (a shade, or nothing at all) is
// stored as its first pixel.
void visibleBox(const uint8_t* px, int w, int h, int box[4]) {
    const size_t n = size_t(w) * size_t(h);
    size_t k = 1;
    while (k < n && std::equal(px, px + 4, px + k * 4)) ++k;
    if (k == n) {
        box[0] = box[1] = 0, box[2] = box[3] = 1;
        return;
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            if (!row[x * 4 + 3]) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        box[0] = box[1] = 0, box[2] = box[3] = 1;  // one transparent pixel stands for all
        return;
    }
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1), y1 = std::min(h - 1, y1 + 1);
    box[0] = x0, box[1] = y0, box[2] = x1 - x0 + 1, box[3] = y1 - y0 + 1;
}

#if defined(ROUGELINE_HAVE_LIBPNG)
// One libpng read over a file's bytes. libpng reports a failure by calling pngFailed, which
// keeps the reason and jumps back to the setjmp of the function reading; whatever that function
// changes after its setjmp lives here, outside its frame, so it is intact after the jump.
struct PngRead {
    const std::vector<unsigned char>& bytes;
    size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string why;
    explicit PngRead(const std::vector<unsigned char>& b);
    ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    bool ok() const { return info != nullptr; }
};

void pngFailed(png_structp png, png_const_charp message) {
    static_cast<PngRead*>(png_get_error_ptr(png))->why = message ? message : "?";
    png_longjmp(png, 1);
}

PngRead::PngRead(const std::vector<unsigned char>& b) : bytes(b) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return;
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, pngFailed, [](png_structp, png_const_charp) {});
    if (!png) return;
    info = png_create_info_struct(png);
    png_set_read_fn(png, this, [](png_structp p, png_bytep dst, png_size_t len) {
        auto* r = static_cast<PngRead*>(png_get_io_ptr(p));
        if (r->bytes.size() - r->offset < len) png_error(p, "truncated");
        std::memcpy(dst, r->bytes.data() + r->offset, len);
        r->offset += len;
    });
}

// Reads the header and sets the rows up to come out as RGBA8 whatever the file stores:
// palettes, grey and transparency expanded, 16 bits cut to 8, no gamma applied (the values
// stb_image gives). Returns the number of interlace passes.
int readRgba8Header(PngRead& r, png_uint_32& width, png_uint_32& height) {
    png_structp png = r.png;
    png_infop info = r.info;
    png_read_info(png, info);
    width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (trns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected layout");
    return passes;
}

struct Decoded {
    uint8_t* pixels = nullptr;
    png_uint_32 width = 0, height = 0;
};

bool decodeRows(PngRead& r, Decoded& d) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    const int passes = readRgba8Header(r, d.width, d.height);
    d.pixels = static_cast<uint8_t*>(std::malloc(size_t(d.width) * d.height * 4));
    if (!d.pixels) png_error(r.png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < d.height; ++y)
            png_read_row(r.png, d.pixels + size_t(y) * d.width * 4, nullptr);
    png_read_end(r.png, nullptr);
    return true;
}

// A PNG read row by row straight into one RGBA8 buffer (malloc'd). Null when libpng cannot
// read it.
uint8_t* decodePng(const std::vector<unsigned char>& bytes, int& w, int& h) {
    PngRead r(bytes);
    Decoded d;
    if (!r.ok() || !decodeRows(r, d)) {
        std::free(d.pixels);
        return nullptr;
    }
    w = static_cast<int>(d.width);
    h = static_cast<int>(d.height);
    return d.pixels;
}

// A picture read once row by row, measured as the whole-picture path measures it (opacity, row
// spans, visible box), keeping only rows [kept[0], kept[1]): a tall picture is then never held
// whole, not even while it loads.
struct Measured {
    uint8_t* pixels = nullptr;  // the kept rows, whole width (malloc'd)
    png_uint_32 width = 0, height = 0;
    int kept[2] = {0, 0};
    bool opaque = false;
    int opaqueRows[2] = {0, 0};
    std::vector<uint16_t> rowSpans;
    int box[4] = {0, 0, 1, 1};
    std::vector<uint8_t> line;  // a row not kept (here, not in measureRows: see PngRead)
};

bool measureRows(PngRead& r, Measured& m, const int want[2]) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_structp png = r.png;
    if (readRgba8Header(r, m.width, m.height) != 1) png_error(png, "interlaced");
    const int w = int(m.width), h = int(m.height);
    m.kept[0] = std::clamp(want[0], 0, h - 1);
    m.kept[1] = std::clamp(want[1], m.kept[0] + 1, h);
    const size_t rowBytes = size_t(w) * 4;
    m.pixels = static_cast<uint8_t*>(std::malloc(rowBytes * size_t(m.kept[1] - m.kept[0])));
    if (!m.pixels) png_error(png, "out of memory");
    m.line.resize(rowBytes);
    m.rowSpans.assign(size_t(h) * 2, 0);
    uint8_t first[4] = {};
    bool oneColour = true;
    int runStart = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        uint8_t* row =
            y >= m.kept[0] && y < m.kept[1] ? m.pixels + size_t(y - m.kept[0]) * rowBytes : m.line.data();
        png_read_row(png, row, nullptr);
        premultiply(row, rowBytes);
        if (y == 0) std::memcpy(first, row, 4);
        bool full = true;
        int a = w, e = 0;
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = row + size_t(x) * 4;
            oneColour = oneColour && std::memcmp(px, first, 4) == 0;
            full = full && px[3] == 255;
            if (px[3]) a = std::min(a, x), e = x + 1;
        }
        if (a < e) {
            m.rowSpans[size_t(y) * 2] = uint16_t(a), m.rowSpans[size_t(y) * 2 + 1] = uint16_t(e);
            x0 = std::min(x0, a), x1 = std::max(x1, e - 1), y0 = std::min(y0, y), y1 = y;
        }
        if (!full) {
            if (y - runStart > m.opaqueRows[1] - m.opaqueRows[0])
                m.opaqueRows[0] = runStart, m.opaqueRows[1] = y;
            runStart = y + 1;
        }
    }
    if (h - runStart > m.opaqueRows[1] - m.opaqueRows[0]) m.opaqueRows[0] = runStart, m.opaqueRows[1] = h;
    m.opaque = m.opaqueRows[0] == 0 && m.opaqueRows[1] == h;
    png_read_end(png, nullptr);
    if (oneColour || x1 < 0) return true;  // stored as one texel: box {0, 0, 1, 1}
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1), y1 = std::min(h - 1, y1 + 1);
    m.box[0] = x0, m.box[1] = y0, m.box[2] = x1 - x0 + 1, m.box[3] = y1 - y0 + 1;
    return true;
}

struct Stream {
    const PictureShape& shape;
    Texture& tex;
    Renderer& renderer;
    std::vector<uint8_t> row, band;
    uint8_t first[4] = {};
    bool created = false;
    int held[2] = {0, 0};  // the rows of the part handed over ([first, end))
};

bool streamRows(PngRead& r, Stream& s) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_structp png = r.png;
    png_uint_32 width = 0, height = 0;
    const int passes = readRgba8Header(r, width, height);
    if (int(width) != s.shape.width || int(height) != s.shape.height) png_error(png, "another size");
    if (passes != 1) png_error(png, "interlaced");
    const int bx = s.shape.box[0], by = s.shape.box[1], bw = s.shape.box[2], bh = s.shape.box[3];
    const size_t rowBytes = size_t(width) * 4, boxBytes = size_t(bw) * 4;
    constexpr int kBandRows = 32;
    s.row.resize(rowBytes);
    s.band.resize(boxBytes * size_t(std::min(bh, kBandRows)));
    const int hy = s.held[0], hh = s.held[1] - s.held[0];
    s.tex.storeX = bx, s.tex.storeY = hy, s.tex.storeW = bw, s.tex.storeH = hh;
    if (!s.shape.oneColour) {
        s.tex.staging = nullptr;  // storage only: the bands fill it
        s.renderer.textureCreated(s.tex);
        if (s.tex.handle == 0) png_error(png, "the renderer made no texture");
        s.created = true;
    }
    const uint8_t* row = s.row.data();
    // Outside the part nothing may show.
    auto showsIn = [row](size_t from, size_t to) {
        for (size_t x = from; x < to; ++x)
            if (row[x * 4 + 3]) return true;
        return false;
    };
    int banded = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, s.row.data(), nullptr);
        premultiply(s.row.data(), rowBytes);
        // Drawn unblended over what it hides: a row that should cover must still.
        if (int(y) >= s.shape.opaqueRows[0] && int(y) < s.shape.opaqueRows[1])
            for (size_t x = 0; x < width; ++x)
                if (row[x * 4 + 3] != 255) png_error(png, "no longer opaque");
        for (const int* k : s.shape.opaqueRects)
            if (k[2] > 0 && int(y) >= k[1] && int(y) < k[1] + k[3])
                for (int x = k[0]; x < k[0] + k[2]; ++x)
                    if (row[size_t(x) * 4 + 3] != 255) png_error(png, "no longer opaque");
        if (s.shape.oneColour) {
            if (y == 0) std::memcpy(s.first, row, 4);
            for (size_t i = 0; i < rowBytes; i += 4)
                if (std::memcmp(row + i, s.first, 4) != 0) png_error(png, "a second colour");
            continue;
        }
        if (int(y) < by || int(y) >= by + bh) {
            if (showsIn(0, width)) png_error(png, "visible above or below the stored part");
            continue;
        }
        if (showsIn(0, size_t(bx)) || showsIn(size_t(bx) + size_t(bw), width))
            png_error(png, "visible beside the stored part");
        if (const auto& spans = s.shape.rowSpans; !spans.empty()) {
            const size_t from = spans[size_t(y) * 2], to = spans[size_t(y) * 2 + 1];
            if (from == to ? showsIn(0, width) : showsIn(0, from) || showsIn(to, width))
                png_error(png, "visible outside its row");
        }
        if (int(y) < hy || int(y) >= hy + hh) continue;  // checked, but not held
        std::memcpy(s.band.data() + size_t(banded) * boxBytes, row + size_t(bx) * 4, boxBytes);
        if (++banded == kBandRows || int(y) == hy + hh - 1) {
            s.renderer.textureRows(s.tex, int(y) - hy - banded + 1, banded, s.band.data());
            banded = 0;
        }
    }
    png_read_end(png, nullptr);
    return true;
}

// A picture loaded again whose stored part is known from its first load: the rows are decoded
// one at a time, premultiplied, checked against that part and handed to the renderer in bands,
// so neither the whole picture nor its stored part is ever held by the engine. False, having
// left no texture behind, when the file no longer matches the part (another size, an interlaced
// file, a visible pixel outside the part, a second colour in a one-colour picture) or libpng
// cannot read it; `why` says which.
bool streamPng(const std::vector<unsigned char>& bytes, const PictureShape& shape, Texture& tex,
               Renderer& renderer, std::string& why) {
    PngRead r(bytes);
    Stream s{shape, tex, renderer, {}, {}};
    tex.visibleRows[0] = shape.box[1], tex.visibleRows[1] = shape.box[1] + shape.box[3];
    tex.banded = heldRows(tex, tex.visibleRows[0], tex.visibleRows[1], s.held) && !shape.oneColour;
    if (!tex.banded) s.held[0] = tex.visibleRows[0], s.held[1] = tex.visibleRows[1];
    bool ok = r.ok() && streamRows(r, s);
    if (ok && shape.oneColour) {
        tex.oneColour = true;
        std::copy_n(s.first, 4, tex.colour);
        tex.staging = s.first;
        renderer.textureCreated(tex);
        tex.staging = nullptr;
        ok = tex.handle != 0;
        if (!ok) r.why = "the renderer made no texture";
    }
    if (!ok && s.created) renderer.textureDestroyed(tex);
    why = r.ok() ? r.why : "not a PNG";
    return ok;
}
#endif

// Decodes a picture into one RGBA8 buffer, released with std::free (stb_image allocates with
// malloc too). PNGs go through libpng where the build has it: it writes the rows straight into
// that buffer, where stb_image holds the whole picture twice while it decodes.
uint8_t* decodePicture(const std::vector<unsigned char>& bytes, int& w, int& h) {
#if defined(ROUGELINE_HAVE_LIBPNG)
    if (uint8_t* png = decodePng(bytes, w, h)) return png;
#endif
    int comp = 0;
    return stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
}

// The size a PNG file's header gives (the picture itself is checked when it is decoded).
bool pngSize(const std::vector<unsigned char>& bytes, int& w, int& h) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    const uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    w = int(width);
    h = int(height);
    return true;
}

// What a picture costs while it stays: the renderer's copy of its stored part, or its pixels.
size_t bytesHeld(const Texture& t) {
    if (t.handle && !t.evicted) return size_t(t.storedWidth()) * size_t(t.storedHeight()) * 4;
    return t.pixels.size();
}

// What a picture's measure says covers what lies beneath it, taken over by the texture.
void takeOpacity(Texture& tex, const PictureShape& shape) {
    tex.opaque = shape.opaque;
    std::copy_n(shape.opaqueRows, 2, tex.opaqueRows);
    std::copy_n(&shape.opaqueRects[0][0], 8, &tex.opaqueRects[0][0]);
    tex.oneColour = shape.oneColour;
    std::copy_n(shape.colour, 4, tex.colour);
}

}  // namespace

bool TextureCache::load(Texture& tex, std::vector<unsigned char>& bytes, std::string& why) {
    // A renderer that keeps no CPU copy stores only what shows; most part pictures are windows
    // onto the model's space and largely transparent.
    const bool trim = renderer_ && !renderer_->keepsPixels();
#if defined(ROUGELINE_HAVE_LIBPNG)
    // Loaded before (a scene shown again): straight from the file to the renderer in bands.
    if (auto known = shapes_.find(tex.name); trim && renderer_->fillsByRows() && known != shapes_.end()) {
        tex.width = known->second.width;
        tex.height = known->second.height;
        takeOpacity(tex, known->second);
        tex.rowSpans = known->second.rowSpans;
        std::string changed;
        if (streamPng(bytes, known->second, tex, *renderer_, changed)) return true;
        log("Texture: \"%s\" is not as it was when first loaded (%s); loading it whole", tex.name.c_str(),
            changed.c_str());
        tex.storeX = tex.storeY = tex.storeW = tex.storeH = 0;
    }
#endif
    int w = 0, h = 0;
    uint8_t* data = nullptr;
    size_t size = 0;
    PictureShape shape;
    bool measured = false;
    int kept0 = 0;  // the first picture row `data` holds
#if defined(ROUGELINE_HAVE_LIBPNG)
    Measured m;
    if (trim && tex.bandable() && tex.wantRows[1] > tex.wantRows[0]) {
        PngRead r(bytes);
        measured = r.ok() && measureRows(r, m, tex.wantRows);
        if (measured) {
            w = int(m.width), h = int(m.height), data = m.pixels, kept0 = m.kept[0];
            m.pixels = nullptr;
            size = size_t(w) * size_t(m.kept[1] - m.kept[0]) * 4;
            shape = PictureShape{w,     h,        {m.box[0], m.box[1], m.box[2], m.box[3]},
                                 false, m.opaque, {m.opaqueRows[0], m.opaqueRows[1]},
                                 {},    {}};
        }
        std::free(m.pixels);
    }
#endif
    if (!measured) {
        data = decodePicture(bytes, w, h);
        if (!data || w <= 0 || h <= 0) {
            std::free(data);
            why = stbi_failure_reason() ? stbi_failure_reason() : "?";
            return false;
        }
        size = size_t(w) * size_t(h) * 4;
        premultiply(data, size);
        shape = PictureShape{w, h, {0, 0, w, h}, false, false, {0, 0}, {}, {}};
        measureOpacity(data, w, h, shape.opaque, shape.opaqueRows);
        if (!shape.opaque) measureOpaqueRects(data, w, h, shape.opaqueRects);
    }
    std::vector<unsigned char>().swap(bytes);  // the file's bytes are done with
    tex.width = w;
    tex.height = h;
    takeOpacity(tex, shape);
    tex.rowSpans.clear();
#if defined(ROUGELINE_HAVE_LIBPNG)
    if (measured && wantsRowSpans(w, h, shape.opaque)) tex.rowSpans = std::move(m.rowSpans);
#endif
    if (!measured && wantsRowSpans(w, h, shape.opaque)) tex.rowSpans = measureRowSpans(data, w, h);
    tex.banded = false;
    if (trim) {
        if (!measured) visibleBox(data, w, h, shape.box);
        int px = 0, py = 0, pw = w, ph = h;  // the part stored: the visible box where it saves
        shape.oneColour = shape.box[2] == 1 && shape.box[3] == 1;
        if (size_t(shape.box[2]) * size_t(shape.box[3]) * 5 < size_t(w) * size_t(h) * 4) {
            px = shape.box[0], py = shape.box[1], pw = shape.box[2], ph = shape.box[3];
        } else {
            shape.box[0] = shape.box[1] = 0, shape.box[2] = w, shape.box[3] = h;
            shape.oneColour = false;
        }
        int held[2] = {py, py + ph};
        tex.visibleRows[0] = py, tex.visibleRows[1] = py + ph;
        tex.banded = heldRows(tex, py, py + ph, held) && !shape.oneColour;
        if (!tex.banded) held[0] = py, held[1] = py + ph;
        // A band read row by row holds only the rows wanted: one texel of them stands for a
        // picture of one colour, and a part the wanted rows miss is held as their first row.
        if (measured && shape.oneColour) held[0] = kept0, held[1] = kept0 + 1, px = 0;
        if (measured && (held[0] < kept0 || held[1] > kept0 + int(size / (size_t(w) * 4)))) {
            held[0] = kept0, held[1] = kept0 + 1;
            tex.banded = true;
        }
        const int hy = held[0], hh = held[1] - held[0];
        tex.storeX = tex.storeY = tex.storeW = tex.storeH = 0;
        if (measured || px != 0 || hy != 0 || pw != w || hh != h) {
            // The part moves to the front of the same buffer (each row lands at or before where
            // it was read), which then shrinks: no second copy while it loads.
            for (int y = 0; y < hh; ++y)
                std::memmove(data + size_t(y) * size_t(pw) * 4,
                             data + (size_t(hy - kept0 + y) * size_t(w) + size_t(px)) * 4, size_t(pw) * 4);
            size = size_t(pw) * size_t(hh) * 4;
            if (auto* shrunk = static_cast<uint8_t*>(std::realloc(data, size))) data = shrunk;
            tex.storeX = px, tex.storeY = hy, tex.storeW = pw, tex.storeH = hh;
            if (measured && shape.oneColour) tex.storeY = 0, tex.storeW = tex.storeH = 1;
        }
    }
    // A picture stored as one texel is that colour throughout.
    if (shape.oneColour) std::copy_n(data, 4, shape.colour);
    tex.oneColour = shape.oneColour;
    std::copy_n(shape.colour, 4, tex.colour);
    // The renderer uploads straight from the decoder's buffer; a copy is kept only when it is
    // wanted afterwards, so a large picture is never held twice while it loads.
    tex.staging = data;
    if (renderer_) renderer_->textureCreated(tex);
    if (!renderer_ || renderer_->keepsPixels() || tex.handle == 0)
        tex.pixels.assign(data, data + size);  // the stored part stands for the picture
    else if (trim) {
        shape.rowSpans = tex.rowSpans;
        shapes_[tex.name] = std::move(shape);
    }
    tex.staging = nullptr;
    std::free(data);
    return true;
}

Texture* TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = byName_.find(file); it != byName_.end()) return it->second.get();
    if (missing_.count(file)) return nullptr;
    // Read when first drawn, so a scene that comes in does not hold what it has yet to show.
    const bool deferred = renderer_ && renderer_->restoresPictures() && !renderer_->keepsPixels();
    if (auto known = shapes_.find(file); deferred && known != shapes_.end()) {
        Texture* tex = addUnread(file, known->second.width, known->second.height);
        tex->rowSpans = known->second.rowSpans;
        takeOpacity(*tex, known->second);
        return tex;
    }
    std::optional<std::vector<unsigned char>> bytes;
    if (files_) bytes = files_->readBytes(file);
    if (!bytes) {
        missing_[file] = true;
        log("Texture: cannot find \"%s\"", file.c_str());
        return nullptr;
    }
    if (int w = 0, h = 0; deferred && pngSize(*bytes, w, h)) return addUnread(file, w, h);
    auto tex = std::make_shared<Texture>();
    tex->name = file;
    tex->version = 1;
    std::string why;
    if (!load(*tex, *bytes, why)) {
        missing_[file] = true;
        log("Texture: cannot decode \"%s\" (%s)", file.c_str(), why.c_str());
        return nullptr;
    }
    Texture* raw = tex.get();
    byName_[file] = std::move(tex);
    return raw;
}

Texture* TextureCache::addUnread(const std::string& file, int width, int height) {
    auto tex = std::make_shared<Texture>();
    tex->name = file;
    tex->version = 1;
    tex->width = width;
    tex->height = height;
    tex->evicted = true;
    Texture* raw = tex.get();
    byName_[file] = std::move(tex);
    return raw;
}

size_t TextureCache::evictUndrawn(const DrawList& shown) {
    if (!renderer_ || renderer_->keepsPixels() || !renderer_->restoresPictures()) return 0;
    std::unordered_set<const Texture*> drawn;
    for (const DrawCommand& c : shown.commands)
        if (c.texture) drawn.insert(c.texture);
    size_t evicted = 0;
    for (auto& [file, tex] : byName_) {
        // Only what can be read again as it was stored; the pointers in `shown` are compared,
        // never followed (a label drawn then may be gone).
        if (tex->evicted || tex->handle == 0 || drawn.count(tex.get()) || !shapes_.count(file)) continue;
        renderer_->textureDestroyed(*tex);
        tex->evicted = true;
        ++evicted;
    }
    return evicted;
}

size_t TextureCache::evictIdle(const DrawList& shown) {
    ++frames_;
    // The list was built this frame, so every picture it names is alive.
    for (const DrawCommand& c : shown.commands)
        if (c.texture) c.texture->lastDrawn = frames_;
    if (frames_ % kIdleCheckFrames != 0) return 0;
    if (!renderer_ || renderer_->keepsPixels() || !renderer_->restoresPictures()) return 0;
    size_t evicted = 0;
    for (auto& [file, tex] : byName_) {
        if (tex->evicted || tex->handle == 0 || frames_ - tex->lastDrawn <= kIdleFrames ||
            !shapes_.count(file))
            continue;
        renderer_->textureDestroyed(*tex);
        tex->evicted = true;
        ++evicted;
    }
    return evicted;
}

bool TextureCache::canRestore(const Texture& tex) const {
    if (tex.name.empty() || tex.renderTarget) return false;
    const auto it = byName_.find(tex.name);
    return it != byName_.end() && it->second.get() == &tex && shapes_.count(tex.name);
}

void TextureCache::restore(Texture& tex) {
    if (!tex.evicted) return;
    tex.evicted = false;
    std::optional<std::vector<unsigned char>> bytes;
    if (files_ && renderer_) bytes = files_->readBytes(tex.name);
    std::string why = bytes ? "" : "the file is gone";
    if (bytes && load(tex, *bytes, why) && tex.handle != 0) return;
    // Drawn as nothing from now on, rather than as whatever the renderer's storage held.
    log("Texture: cannot read \"%s\" (%s); it shows nothing", tex.name.c_str(),
        why.empty() ? "the renderer made no texture" : why.c_str());
    static const uint8_t clear[4] = {0, 0, 0, 0};
    tex.pixels.clear();
    takeOpacity(tex, PictureShape{});
    tex.rowSpans.clear();
    tex.banded = false;
    tex.storeX = tex.storeY = 0, tex.storeW = tex.storeH = 1;
    tex.staging = clear;
    if (renderer_) renderer_->textureCreated(tex);
    tex.staging = nullptr;
}

std::shared_ptr<Texture> TextureCache::share(const std::string& file) {
    if (!get(file)) return nullptr;
    return byName_[file];
}

std::shared_ptr<Texture> TextureCache::share(const Texture* tex) {
    if (!tex || tex->name.empty()) return nullptr;
    auto it = byName_.find(tex->name);
    if (it == byName_.end() || it->second.get() != tex) return nullptr;
    return it->second;
}

size_t TextureCache::releaseUnused() {
    size_t released = 0;
    for (auto it = byName_.begin(); it != byName_.end();) {
        if (it->second.use_count() == 1) {
            if (renderer_) renderer_->textureDestroyed(*it->second);
            it = byName_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    // A file that was missing may have been supplied since (it is warned about once more).
    missing_.clear();
    return released;
}

size_t TextureCache::trimUnheld() {
    ++trims_;
    size_t bytes = 0;
    for (auto& [file, tex] : byName_) {
        if (tex.use_count() > 1)
            tex->lastHeld = trims_;
        else
            bytes += bytesHeld(*tex);
    }
    // Every frame runs the count; the list is made only on the rare frame that goes over.
    if (bytes <= kUnheldBytes) return 0;
    std::vector<std::pair<uint64_t, const std::string*>> unheld;
    for (auto& [file, tex] : byName_)
        if (tex.use_count() == 1 && bytesHeld(*tex) > 0) unheld.emplace_back(tex->lastHeld, &file);
    std::sort(unheld.begin(), unheld.end());
    size_t released = 0;
    for (const auto& [stamp, file] : unheld) {
        if (bytes <= kUnheldBytes) break;
        auto it = byName_.find(*file);
        bytes -= bytesHeld(*it->second);
        if (renderer_) renderer_->textureDestroyed(*it->second);
        byName_.erase(it);
        ++released;
    }
    return released;
}

void TextureCache::setRenderer(Renderer* r) {
    if (renderer_) renderer_->setPictureSource(nullptr);
    renderer_ = r;
    if (renderer_) renderer_->setPictureSource(this);
}

bool TextureCache::contains(const std::string& file) const {
    return byName_.count(file) != 0;
}

Texture* TextureCache::createOwned(int width, int height, bool renderTarget) {
    auto tex = std::make_unique<Texture>();
    tex->width = std::max(0, width);
    tex->height = std::max(0, height);
    tex->renderTarget = renderTarget;
    if (!renderTarget) tex->pixels.assign(size_t(tex->width) * size_t(tex->height) * 4, 0);
    Texture* raw = tex.get();
    owned_.push_back(std::move(tex));
    if (renderer_) renderer_->textureCreated(*raw);
    return raw;
}

void TextureCache::destroyOwned(Texture* tex) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [tex](const auto& p) { return p.get() == tex; });
    if (it == owned_.end()) return;
    if (renderer_) renderer_->textureDestroyed(**it);
    owned_.erase(it);
}

void TextureCache::clear() {
    if (renderer_) {
        for (auto& [name, tex] : byName_) renderer_->textureDestroyed(*tex);
        for (auto& tex : owned_) renderer_->textureDestroyed(*tex);
    }
    byName_.clear();
    owned_.clear();
    missing_.clear();
}

TextureCache::~TextureCache() {
    clear();
    if (renderer_) renderer_->setPictureSource(nullptr);
}

}  // namespace eng
