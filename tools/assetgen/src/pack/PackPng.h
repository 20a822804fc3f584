// How the pack's pictures are written: a 256-colour palette PNG (libimagequant) where it stays
// indistinguishable from the lossless drawing, a lossless RGBA PNG where it would not. Both are
// plain PNG, so every decoder of the game (stb_image, libpng) reads them unchanged; the palette
// form is about a third of the size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// How far an encoded picture is from the drawing, on premultiplied RGBA (what the screen
// composites: colour under full transparency does not count), over the pixels that show in
// either picture.
struct PictureDifference {
    double psnr = 0;            // dB over all four channels; infinite when identical
    double meanDifference = 0;  // mean absolute difference per channel, 0..255
    int worst = 0;              // largest single channel difference
    // The error the eye sees in smooth areas: the difference averaged over a small square around
    // each pixel (noise such as dithering averages out, banding does not), as the 99.9th
    // percentile over the pixels, in levels of the worst channel.
    float smoothedError = 0;
};
constexpr int kSmoothRadius = 3;  // the square is 7 x 7 pixels

// The bar a palette picture must clear to be kept, against the lossless drawing: at least this
// PSNR, at most this mean channel difference, and no visible banding (PSNR alone lets a smooth
// gradient turn into steps of a few levels, which shows on a large background).
constexpr double kMinPsnr = 40.0;
constexpr double kMaxMeanDifference = 1.5;
constexpr float kMaxSmoothedError = 1.5f;
bool indistinguishable(const PictureDifference& d);

// Both pictures straight (not premultiplied) RGBA, top row first, the same size.
PictureDifference compareRgba(const uint8_t* a, const uint8_t* b, int width, int height);

enum class PngForm { Palette, Lossless };

struct EncodedPicture {
    PngForm form = PngForm::Lossless;
    PictureDifference difference;  // of the written pixels against the input
    size_t bytes = 0;
};

// Writes straight RGBA pixels (top row first) to `path` in the smaller form that passes the bar.
// False, with `error` set, when the file cannot be written.
bool writePackPng(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path,
                  EncodedPicture* encoded, std::string* error);

// Cairo's premultiplied ARGB32 (native-endian words, `stride` bytes a row) to straight RGBA.
std::vector<uint8_t> unpremultiplyArgb32(const unsigned char* data, int width, int height, int stride);

}  // namespace assetgen
