// Texture cache: pictures decoded once (libpng for PNGs where the build has it, else stb_image)
// and premultiplied; render targets and label pictures owned by the cache.
#include "engine/runtime/Texture.h"

#include "engine/runtime/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#if defined(ROUGELINE_HAVE_LIBPNG)
#include <png.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/runtime/Engine.h"

namespace eng {

namespace {

void premultiply(uint8_t* px, size_t size) {
    for (size_t i = 0; i + 3 < size; i += 4) {
        const unsigned a = px[i + 3];
        if (a == 255) continue;
        px[i] = static_cast<uint8_t>((px[i] * a + 127) / 255);
        px[i + 1] = static_cast<uint8_t>((px[i + 1] * a + 127) / 255);
        px[i + 2] = static_cast<uint8_t>((px[i + 2] * a + 127) / 255);
    }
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
struct PngSource {
    const unsigned char* data;
    size_t size, offset;
};

// A PNG read row by row straight into one RGBA8 buffer (malloc'd), with the same values as
// stb_image gives: palettes, grey and transparency expanded, 16 bits cut to 8, no gamma applied.
// Null when libpng cannot read it.
uint8_t* decodePng(const std::vector<unsigned char>& bytes, int& w, int& h) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes.data(), bytes.size(), 0};
    uint8_t* volatile out = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(out);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &source, [](png_structp p, png_bytep dst, png_size_t len) {
        auto* src = static_cast<PngSource*>(png_get_io_ptr(p));
        if (src->size - src->offset < len) png_error(p, "truncated");
        std::memcpy(dst, src->data + src->offset, len);
        src->offset += len;
    });
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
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
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected layout");
    out = static_cast<uint8_t*>(std::malloc(size_t(width) * height * 4));
    if (!out) png_error(png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out + size_t(y) * width * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return out;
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

}  // namespace

Texture* TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = byName_.find(file); it != byName_.end()) return it->second.get();
    if (missing_.count(file)) return nullptr;
    const Engine* e = Engine::instance();
    std::optional<std::vector<unsigned char>> bytes;
    if (e) bytes = e->files.readBytes(file);
    if (!bytes) {
        missing_[file] = true;
        log("Texture: cannot find \"%s\"", file.c_str());
        return nullptr;
    }
    int w = 0, h = 0;
    uint8_t* data = decodePicture(*bytes, w, h);
    if (!data || w <= 0 || h <= 0) {
        std::free(data);
        missing_[file] = true;
        log("Texture: cannot decode \"%s\" (%s)", file.c_str(),
            stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    bytes.reset();  // the file's bytes are done with
    const size_t size = size_t(w) * size_t(h) * 4;
    premultiply(data, size);
    auto tex = std::make_shared<Texture>();
    tex->name = file;
    tex->width = w;
    tex->height = h;
    tex->version = 1;
    Texture* raw = tex.get();
    byName_[file] = std::move(tex);
    // The renderer uploads straight from the decoder's buffer; a copy is kept only when it is
    // wanted afterwards, so a large picture is never held twice while it loads.
    raw->staging = data;
    // A renderer that keeps no CPU copy stores only what shows; most part pictures are windows
    // onto the model's space and largely transparent.
    std::vector<uint8_t> trimmed;
    if (renderer_ && !renderer_->keepsPixels()) {
        int box[4];
        visibleBox(data, w, h, box);
        if (size_t(box[2]) * size_t(box[3]) * 5 < size_t(w) * size_t(h) * 4) {
            trimmed.resize(size_t(box[2]) * size_t(box[3]) * 4);
            for (int y = 0; y < box[3]; ++y)
                std::copy_n(data + (size_t(box[1] + y) * size_t(w) + size_t(box[0])) * 4, size_t(box[2]) * 4,
                            trimmed.data() + size_t(y) * size_t(box[2]) * 4);
            raw->storeX = box[0], raw->storeY = box[1], raw->storeW = box[2], raw->storeH = box[3];
            raw->staging = trimmed.data();
            // The whole picture goes before the upload, so at most two copies of the box exist.
            std::free(data);
            data = nullptr;
        }
    }
    if (renderer_) renderer_->textureCreated(*raw);
    if (!renderer_ || renderer_->keepsPixels() || raw->handle == 0) {
        if (data) {
            raw->pixels.assign(data, data + size);
            raw->storeX = raw->storeY = raw->storeW = raw->storeH = 0;
        } else {
            raw->pixels = std::move(trimmed);  // the stored box stands for the picture
        }
    }
    raw->staging = nullptr;
    std::free(data);
    return raw;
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
}

}  // namespace eng
