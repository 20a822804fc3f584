// The pack's PNG writer (see the header).
#include "PackPng.h"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace assetgen {
namespace {

// Turns straight RGBA pixels into a PNG file, as a palette picture when that stays close enough to
// the input and as full RGBA otherwise. writePackPng drives the work: for each candidate palette,
// quantise reduces the picture and looks its colours up again, compareRgba measures the result
// against the input, and the first one that indistinguishable accepts goes to writePng. If the
// quantiser fails or no candidate passes, the input itself is written. No state is kept between
// calls. unpremultiplyArgb32 stands apart: it converts Cairo's pixels to the straight RGBA that
// the other functions expect.
int premultiplied(int c, int a) {
    return (c * a + 127) / 255;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// One PNG at the highest zlib level: a palette (with its transparency table) or RGBA rows.
bool writePng(const std::string& path, int width, int height, const std::vector<const uint8_t*>& rows,
              const liq_palette* palette, std::string* error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is also null when png is;
    // png_destroy_write_struct accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "out of memory writing " + path;
        return false;
    }
    // libpng reports errors by jumping back here, so this must come before the calls below. The
    // file stays owned by the unique_ptr and is closed on return, and nothing declared after this
    // point has a destructor that the jump could skip.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    if (palette) {
        png_color colours[256];
        png_byte alphas[256];
        // Index of the last entry with alpha below 255, or -1 when all are opaque and no table is
        // needed. Alphas 0, 128, 255, 255 give 1, so two alphas are written; PNG readers take the
        // rest as opaque.
        int lastOpaque = -1;
        for (unsigned i = 0; i < palette->count; ++i) {
            colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
            alphas[i] = palette->entries[i].a;
            if (alphas[i] != 255) lastOpaque = static_cast<int>(i);
        }
        const int count = static_cast<int>(palette->count);
        // Smallest bit depth PNG allows for that many entries: 3 colours need 2 bits, 17 already
        // need 8.
        const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
        png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, count);
        // The table need only reach the last entry that is not opaque.
        if (lastOpaque >= 0) png_set_tRNS(png, info, alphas, lastOpaque + 1, nullptr);
        // Palette indices do not predict well: unfiltered rows compress best.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        // The rows hold one index per byte at every depth. Without packing, libpng would take them
        // as already packed and read several pixels out of each byte.
        if (depth < 8) png_set_packing(png);
    } else {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
    }
    for (const uint8_t* row : rows) png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio buffers the output, so a full disk may only show when the buffer is flushed. The
    // closer ignores the result of fclose, which makes this the last chance to report it.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// A picture reduced to a palette. The indices are one byte per pixel, top row first, without
// padding; writePng is given pointers straight into them.
struct Quantised {
    std::vector<uint8_t> indices;
    liq_palette palette{};
    std::vector<uint8_t> rgba;  // the indices looked up, to measure
};

// Returns false if any libimagequant step fails, and `out` may then be partly filled. `colours` is
// an upper limit: the palette can come out smaller.
bool quantise(const std::vector<uint8_t>& rgba, int width, int height, int colours, float dither,
              Quantised* out) {
    std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
    if (!attr) return false;
    // Slower than the default, for a better palette: the pack is drawn once per generator change.
    liq_set_speed(attr.get(), 3);
    liq_set_max_colors(attr.get(), colours);
    // The image refers to the caller's pixels instead of copying them, so `rgba` must stay
    // unchanged until liq_image_destroy. The final 0 selects the default gamma.
    liq_image* image = liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0);
    if (!image) return false;
    liq_result* result = nullptr;
    bool ok = liq_image_quantize(image, attr.get(), &result) == LIQ_OK;
    if (ok) {
        liq_set_dithering_level(result, dither);
        out->indices.resize(static_cast<size_t>(width) * height);
        ok = liq_write_remapped_image(result, image, out->indices.data(), out->indices.size()) == LIQ_OK;
        // Read after remapping, which may still adjust the palette, and copied because the
        // original belongs to `result`, destroyed on the next line.
        if (ok) out->palette = *liq_get_palette(result);
        liq_result_destroy(result);
    }
    liq_image_destroy(image);
    if (!ok) return false;
    out->rgba.resize(rgba.size());
    for (size_t i = 0; i < out->indices.size(); ++i) {
        const liq_color& c = out->palette.entries[out->indices[i]];
        out->rgba[i * 4] = c.r;
        out->rgba[i * 4 + 1] = c.g;
        out->rgba[i * 4 + 2] = c.b;
        out->rgba[i * 4 + 3] = c.a;
    }
    return true;
}

// The palettes tried, smallest file first as a rule: plain before dithered (dithering's noise
// costs compression), fewer colours before more.
constexpr std::pair<int, float> kCandidates[] = {{32, 0.0f},  {32, 1.0f},  {64, 0.0f},  {64, 1.0f},
                                                 {128, 0.0f}, {128, 1.0f}, {256, 0.0f}, {256, 1.0f}};

// Gives 0 when the size cannot be read, so a failure here does not turn a written picture into an
// error.
size_t fileSize(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<size_t>(n);
}

}  // namespace

bool indistinguishable(const PictureDifference& d) {
    return d.psnr >= kMinPsnr && d.meanDifference <= kMaxMeanDifference &&
           d.smoothedError <= kMaxSmoothedError;
}

PictureDifference compareRgba(const uint8_t* a, const uint8_t* b, int width, int height) {
    PictureDifference d;
    const size_t pixels = static_cast<size_t>(width) * height;
    // Premultiplied signed differences, one channel after another, with their running sums
    // (a summed-area table) for the smoothed error.
    const size_t stride = static_cast<size_t>(width) + 1;
    // One extra row and column of zeros at the top and left let boxes that touch those edges use
    // the same formula. The loops write from index 1 on, so the zeros survive while each channel
    // overwrites the rest.
    std::vector<int32_t> area(stride * (height + 1));
    std::vector<float> smoothed(pixels, 0.f);
    std::vector<uint8_t> shows(pixels);
    size_t shown = 0;
    for (size_t i = 0; i < pixels; ++i) {
        // Only what shows counts: a picture mostly transparent would otherwise hide its errors
        // in a sea of exact zeros.
        shows[i] = a[i * 4 + 3] != 0 || b[i * 4 + 3] != 0;
        shown += shows[i];
    }
    double squares = 0, sum = 0;
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < height; ++y) {
            int32_t rowSum = 0;
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                const uint8_t* p = a + i * 4;
                const uint8_t* q = b + i * 4;
                const int u = c == 3 ? p[3] : premultiplied(p[c], p[3]);
                const int v = c == 3 ? q[3] : premultiplied(q[c], q[3]);
                const int diff = u - v;
                if (shows[i]) {
                    sum += std::abs(diff);
                    squares += double(diff) * diff;
                    d.worst = std::max(d.worst, std::abs(diff));
                }
                // Pixels that do not show are added too: both alphas are 0, so their premultiplied
                // difference is 0.
                rowSum += diff;
                area[(y + 1) * stride + x + 1] = area[y * stride + x + 1] + rowSum;
            }
        }
        for (int y = 0; y < height; ++y) {
            const int y0 = std::max(0, y - kSmoothRadius), y1 = std::min(height, y + kSmoothRadius + 1);
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (!shows[i]) continue;
                const int x0 = std::max(0, x - kSmoothRadius), x1 = std::min(width, x + kSmoothRadius + 1);
                // Sum over the box from four corners of the table: the whole, less the part above
                // and the part to the left, plus the corner that was subtracted twice.
                const int32_t box = area[y1 * stride + x1] - area[y0 * stride + x1] - area[y1 * stride + x0] +
                                    area[y0 * stride + x0];
                // The sign is dropped only after averaging: +4 and -4 side by side cancel, while a
                // steady +3 stays 3. Dividing by the clipped area keeps borders comparable; at
                // pixel (0, 0) the box is 4 x 4, not 7 x 7.
                const float mean = std::abs(float(box) / float((x1 - x0) * (y1 - y0)));
                smoothed[i] = std::max(smoothed[i], mean);
            }
        }
    }
    // Nothing shows in either picture: they count as identical, and the divisions by `n` and the
    // lookup in an empty `seen` are avoided.
    if (shown == 0) {
        d.psnr = std::numeric_limits<double>::infinity();
        return d;
    }
    const double n = double(shown) * 4;
    d.meanDifference = sum / n;
    // Identical pictures would divide by zero, hence the infinity. A mean square of about 6.5
    // gives 40 dB, the bar in kMinPsnr.
    d.psnr = squares == 0 ? std::numeric_limits<double>::infinity()
                          : 10.0 * std::log10(255.0 * 255.0 / (squares / n));
    std::vector<float> seen;
    seen.reserve(shown);
    for (size_t i = 0; i < pixels; ++i)
        if (shows[i]) seen.push_back(smoothed[i]);
    // With 10000 visible pixels this is index 9990, so nine values may lie above the result; with
    // 1000 or fewer it is the largest value.
    const size_t at = std::min(seen.size() - 1, seen.size() * 999 / 1000);
    std::nth_element(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(at), seen.end());
    d.smoothedError = seen[at];
    return d;
}

std::vector<uint8_t> unpremultiplyArgb32(const unsigned char* data, int width, int height, int stride) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found through `stride`, which may be wider than the pixels. Reading whole words
        // puts alpha in the top byte on either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const uint32_t px = row[x];
            // Alpha 0 has no colour to recover and would divide by zero, so it becomes all zeros.
            // Otherwise alpha 128 with red 64 gives (16320 + 64) / 128 = 128. Colours must not
            // exceed alpha, or the result would not fit a byte.
            const int a = px >> 24;
            const int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            // As Cairo's own PNG writer rounds: value * 255 / alpha, to the nearest.
            out[x * 4] = a ? static_cast<uint8_t>((r * 255 + a / 2) / a) : 0;
            out[x * 4 + 1] = a ? static_cast<uint8_t>((g * 255 + a / 2) / a) : 0;
            out[x * 4 + 2] = a ? static_cast<uint8_t>((b * 255 + a / 2) / a) : 0;
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}

// `encoded` may be null and is filled only on success; `error` is written through without a check,
// so it must point to a string.
bool writePackPng(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path,
                  EncodedPicture* encoded, std::string* error) {
    EncodedPicture result;
    std::vector<const uint8_t*> rows(height);
    // Dithered first (smooth gradients stay smooth), then plain (flat areas stay flat): the first
    // that clears the bar is written.
    for (const auto& [colours, dither] : kCandidates) {
        Quantised q;
        // A quantiser failure ends the palette attempts but not the call: the lossless form below
        // still gets written.
        if (!quantise(rgba, width, height, colours, dither, &q)) break;
        const PictureDifference d = compareRgba(rgba.data(), q.rgba.data(), width, height);
        if (!indistinguishable(d)) continue;
        // These pointers lead into `q`, which lives for one pass of the loop, so the file has to
        // be written before the pass ends.
        for (int y = 0; y < height; ++y) rows[y] = q.indices.data() + static_cast<size_t>(y) * width;
        if (!writePng(path, width, height, rows, &q.palette, error)) return false;
        result.form = PngForm::Palette;
        result.difference = d;
        result.bytes = fileSize(path);
        if (encoded) *encoded = result;
        return true;
    }
    for (int y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
    if (!writePng(path, width, height, rows, nullptr, error)) return false;
    result.form = PngForm::Lossless;
    // Comparing the input with itself fills in the figures of an exact copy: zero errors and
    // infinite PSNR.
    result.difference = compareRgba(rgba.data(), rgba.data(), width, height);
    result.bytes = fileSize(path);
    if (encoded) *encoded = result;
    return true;
}

}  // namespace assetgen
