// The pack's pictures are written smaller than their drawing but stay indistinguishable from it:
// every picture is drawn again losslessly and its file measured against that drawing; the measure
// itself catches banding and ignores what does not show; the writer picks the form that passes.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Drawers.h"
#include "Manifest.h"
#include "PackPng.h"
#include "harness/assets/Decoders.h"

namespace fs = std::filesystem;
using assetgen::PictureDifference;

namespace {

// Drawing text fills Cairo's and fontconfig's caches, kept for the process's life: they are let
// go at the end, so that the leak check of the sanitizer build sees only what the tests leave.
class FontCaches : public ::testing::Environment {
public:
    // Cairo goes first because its cached fonts still hold fontconfig objects, which must be
    // released before FcFini tears the library down.
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the object and deletes it, so nothing here may free it.
const ::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

std::string pack(const std::string& name) {
    return std::string(ROUGELINE_ASSET_DIR) + "/" + name;
}

// Pixels lie row by row, four bytes each in the order red, green, blue, alpha. Whoever builds a
// Picture must size `rgba` to width * height * 4, since `set` neither grows it nor checks bounds.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Values are cut to their low eight bits, not clamped: 256 would be stored as 0. Callers keep
    // each channel within 0 to 255.
    void set(int x, int y, int r, int g, int b, int a) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
        p[3] = static_cast<uint8_t>(a);
    }
};

// A gentle opaque gradient, as a large background has: 64 levels over 512 pixels.
Picture gradient(int step = 1) {
    Picture p{512, 64, std::vector<uint8_t>(512 * 64 * 4)};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Both divisions drop the remainder, so `step` sets how coarse the ramp is. At x 40,
            // 40 / 8 is 5: step 1 gives 105, while step 4 rounds 5 down to 4 and gives 104. Step 4
            // thus makes flat bands 32 pixels wide in place of 8.
            const int v = 100 + (x / 8) / step * step;
            p.set(x, y, v, v / 2, 255 - v, 255);
        }
    return p;
}

// The size comes from `a` alone, so `b` must have the same dimensions or the comparison reads past
// its pixels.
PictureDifference compare(const Picture& a, const Picture& b) {
    return assetgen::compareRgba(a.rgba.data(), b.rgba.data(), a.width, a.height);
}

TEST(PictureEncoding, TheMeasureJudgesWhatTheEyeSees) {
    struct Case {
        const char* what;
        std::function<void(Picture&, Picture&)> make;  // (drawing, encoded)
        bool indistinguishable;
    };
    const Case cases[] = {
        {"identical", [](Picture& a, Picture& b) { b = a = gradient(); }, true},
        {"colour under full transparency differs",
         [](Picture& a, Picture& b) {
             a = gradient();
             for (int x = 0; x < a.width; ++x) a.set(x, 0, 10, 20, 30, 0);
             b = a;
             for (int x = 0; x < b.width; ++x) b.set(x, 0, 200, 100, 0, 0);
         },
         true},
        {"fine noise of one level (dithering) averages out",
         [](Picture& a, Picture& b) {
             b = a = gradient();
             for (int y = 0; y < b.height; ++y)
                 for (int x = 0; x < b.width; ++x) {
                     // Signs alternate like a chessboard, so neighbours cancel when smoothed. The
                     // gradient's channels stay between 50 and 163, so one level up or down cannot
                     // wrap.
                     const int d = (x + y) % 2 ? 1 : -1;
                     const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
                     b.set(x, y, p[0] + d, p[1] + d, p[2] + d, 255);
                 }
         },
         true},
        // Steps of four levels: PSNR and the mean alone pass this, and it shows as stripes.
        {"a smooth gradient turned into bands",
         [](Picture& a, Picture& b) {
             a = gradient();
             b = gradient(4);
         },
         false},
        {"a small shape lost from a mostly transparent picture",
         [](Picture& a, Picture& b) {
             // Only `a` gets the square afterwards; `b` stays empty. The square is 400 of 40000
             // pixels, so an average over the whole picture would dilute its loss to one part in a
             // hundred.
             a = b = Picture{200, 200, std::vector<uint8_t>(200 * 200 * 4)};
             for (int y = 90; y < 110; ++y)
                 for (int x = 90; x < 110; ++x) a.set(x, y, 250, 160, 190, 255);
         },
         false},
        {"a shift of the whole colour by three levels",
         [](Picture& a, Picture& b) {
             b = a = gradient();
             // Steps a whole pixel at a time, and offset 1 is the green byte. Green is at most 81
             // in this gradient, so adding 3 cannot overflow.
             for (size_t i = 0; i < b.rgba.size(); i += 4)
                 b.rgba[i + 1] = static_cast<uint8_t>(b.rgba[i + 1] + 3);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture a, b;
        c.make(a, b);
        const PictureDifference d = compare(a, b);
        EXPECT_EQ(assetgen::indistinguishable(d), c.indistinguishable)
            << "psnr " << d.psnr << " mean " << d.meanDifference << " smoothed " << d.smoothedError;
    }
    // The banding case is one only the smoothed error catches.
    const PictureDifference bands = compare(gradient(), gradient(4));
    // The first two checks prove that the bands stay within the PSNR and mean limits. If either
    // limit is tightened until it rejects them, this fails, because the case no longer shows what
    // the smoothed error adds.
    EXPECT_GE(bands.psnr, assetgen::kMinPsnr);
    EXPECT_LE(bands.meanDifference, assetgen::kMaxMeanDifference);
    EXPECT_GT(bands.smoothedError, assetgen::kMaxSmoothedError);
}

TEST(PictureEncoding, CairoPixelsLoseTheirPremultiplication) {
    struct Case {
        // Premultiplied pixel as one native-endian word, alpha in the top byte. For 0x80400000,
        // red 64 under alpha 128 gives 64 * 255 / 128 = 127.5, expected as 128. Alpha 0 must give
        // zeros, not a division by zero.
        uint32_t argb;
        uint8_t r, g, b, a;
    } cases[] = {
        {0xff102030u, 0x10, 0x20, 0x30, 0xff},
        {0x80400000u, 0x80, 0x00, 0x00, 0x80},  // half-covered red
        {0x00000000u, 0, 0, 0, 0},
        {0x01010101u, 255, 255, 255, 1},  // the faintest white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argb);
        const auto rgba =
            assetgen::unpremultiplyArgb32(reinterpret_cast<const unsigned char*>(&c.argb), 1, 1, 4);
        EXPECT_EQ(rgba, (std::vector<uint8_t>{c.r, c.g, c.b, c.a}));
    }
}

TEST(PictureEncoding, TheWriterKeepsAPaletteOnlyWhereItPasses) {
    // The process id keeps test processes running side by side from writing to the same folder.
    const fs::path dir = fs::temp_directory_path() / ("rougeline-encoding-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* what;
        Picture picture;
        assetgen::PngForm form;
    };
    Picture flat{64, 64, std::vector<uint8_t>(64 * 64 * 4)};
    // Four distinct RGBA values in all, far fewer than a palette's 256 entries. The lower half is
    // fully transparent yet keeps its two colours.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) flat.set(x, y, x < 32 ? 240 : 90, 150, 180, y < 32 ? 255 : 0);
    // Every pixel its own colour: no palette of 256 can hold it.
    Picture noise{128, 128, std::vector<uint8_t>(128 * 128 * 4)};
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (size_t i = 0; i < noise.rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short cycles.
        // Every fourth byte is alpha and stays 255, so all the noise is visible to the measure.
        noise.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : seed >> 24);
    }
    const Case cases[] = {
        {"flat colours", flat, assetgen::PngForm::Palette},
        {"a smooth gradient", gradient(), assetgen::PngForm::Palette},
        {"noise of many colours", noise, assetgen::PngForm::Lossless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (dir / "picture.png").string();
        assetgen::EncodedPicture encoded;
        std::string error;
        ASSERT_TRUE(
            assetgen::writePackPng(c.picture.rgba, c.picture.width, c.picture.height, file, &encoded, &error))
            << error;
        EXPECT_EQ(encoded.form, c.form);
        EXPECT_EQ(encoded.bytes, fs::file_size(file));
        auto decoded = packtest::loadPng(file);
        ASSERT_TRUE(decoded.has_value());
        // Sizes are asserted before `compare`, which trusts the first picture's dimensions for
        // both buffers.
        ASSERT_EQ(decoded->width, c.picture.width);
        ASSERT_EQ(decoded->height, c.picture.height);
        Picture back{decoded->width, decoded->height, decoded->rgba};
        const PictureDifference d = compare(c.picture, back);
        EXPECT_TRUE(assetgen::indistinguishable(d)) << "psnr " << d.psnr << " smoothed " << d.smoothedError;
        EXPECT_DOUBLE_EQ(d.meanDifference, encoded.difference.meanDifference)
            << "the file holds what was measured";
        if (c.form == assetgen::PngForm::Lossless) {
            EXPECT_EQ(d.worst, 0);
        }
    }
    std::string error;
    // The parent folder does not exist, so the writer has to report failure with a message. It
    // must also accept a null result pointer.
    EXPECT_FALSE(assetgen::writePackPng(flat.rgba, 64, 64, (dir / "no-such-folder" / "x.png").string(),
                                        nullptr, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    fs::remove_all(dir);
}

// Each picture of the pack against its drawing, drawn again here without loss.
TEST(PictureEncoding, EveryPackPictureIsIndistinguishableFromItsDrawing) {
    // Holds pointers to the manifest's own entries, so the manifest must stay in place until the
    // workers have finished.
    std::vector<const assetgen::Entry*> pictures;
    for (const assetgen::Entry& e : assetgen::manifest())
        if (e.kind == assetgen::Kind::Picture) pictures.push_back(&e);
    ASSERT_FALSE(pictures.empty());
    std::atomic<size_t> next{0};
    std::atomic<size_t> palettes{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    // Runs on several threads at once, so drawing and decoding must not share unguarded state.
    // Results leave through the atomic counter and the locked list.
    auto work = [&] {
        // `fetch_add` hands each index to exactly one worker, which balances slow and quick
        // pictures. A worker stops when its index passes the end.
        for (size_t i; (i = next.fetch_add(1)) < pictures.size();) {
            const assetgen::Entry& e = *pictures[i];
            std::vector<uint8_t> drawn;
            std::string error, why;
            auto file = packtest::loadPng(pack(e.name));
            if (!assetgen::drawPicture(e, &drawn, &error)) {
                why = "cannot draw: " + error;
            } else if (!file || file->width != e.width || file->height != e.height) {
                why = "missing or of another size";
            } else {
                // Reached only when the file's size equals the entry's, so both buffers cover the
                // same width and height.
                const PictureDifference d =
                    assetgen::compareRgba(drawn.data(), file->rgba.data(), e.width, e.height);
                if (!assetgen::indistinguishable(d))
                    why = "psnr " + std::to_string(d.psnr) + " dB, mean " + std::to_string(d.meanDifference) +
                          ", smoothed " + std::to_string(d.smoothedError);
                // Decoding yields RGBA whatever the file's form, so the form is read from the raw
                // bytes. The signature (8), chunk length and type (8), width and height (8) and
                // bit depth (1) put the colour type at offset 25, where 3 means indexed. A failed
                // read leaves 0 and is not counted.
                std::ifstream png(pack(e.name), std::ios::binary);
                char header[26] = {};
                png.read(header, sizeof header);
                if (header[25] == 3) ++palettes;
            }
            if (!why.empty()) {
                std::lock_guard<std::mutex> lock(failuresMutex);
                failures.push_back(e.name + ": " + why);
            }
        }
    };
    std::vector<std::thread> pool;
    // `hardware_concurrency` may return 0 when unknown, and the lower bound still gives one
    // worker. With 6 threads there are 3 jobs; with 32, half is 16 and the cap makes it 8.
    const unsigned jobs = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u);
    for (unsigned k = 0; k < jobs; ++k) pool.emplace_back(work);
    // The workers use this function's locals by reference, so all must be joined before the
    // results are read or the function returns.
    for (auto& t : pool) t.join();
    // Threads finish in no fixed order; sorting makes the report the same from run to run.
    std::sort(failures.begin(), failures.end());
    for (const std::string& f : failures) ADD_FAILURE() << f;
    // The point of it: most pictures take the palette form.
    EXPECT_GT(palettes.load(), pictures.size() / 2);
}

}  // namespace
