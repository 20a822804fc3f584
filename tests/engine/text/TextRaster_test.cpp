// TextRaster: sizes, kerning, line breaks, colour, outline and missing fonts, with DejaVu Sans.
#include "engine/text/TextRaster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

// Kept apart from the file name because the folder goes into the search paths and the raster is
// given only the name.
const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
const char* kFont = "DejaVuSans.ttf";

class TextRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kFontDir) + "/" + kFont))
            FAIL() << "DejaVu Sans is missing (tools/deps.sh installs fonts-dejavu-core)";
        // The first folder does not exist, so every test here also shows that the search goes on
        // to the next one.
        files_.setSearchPaths({"/nonexistent-folder", kFontDir});
        eng::clearCapturedLog();
    }

    // Measures in DejaVu Sans, by default at size 40 with no outline, so that two calls differ
    // only in what a test varies.
    eng::Size measure(const std::string& text, float size = 40.f, int outline = 0) {
        return raster_.measure(kFont, size, text, outline);
    }

    // Pixels are four bytes each in rows without padding: in a picture 100 wide, (3, 2) is at (2 *
    // 100 + 3) * 4 = 812. There is no range check, so callers must keep x and y inside the
    // picture.
    static const uint8_t* pixel(const eng::TextImage& img, int x, int y) {
        return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    }

    // Alpha is the fourth byte of each pixel, hence the start at 3. An empty picture gives 0.
    static int maxAlpha(const eng::TextImage& img) {
        int best = 0;
        for (size_t i = 3; i < img.pixels.size(); i += 4)
            best = std::max(best, static_cast<int>(img.pixels[i]));
        return best;
    }

    // Declared before raster_, which keeps working through this object and so must not outlive it.
    eng::Files files_;
    eng::TextRaster raster_{&files_};
};

TEST_F(TextRasterTest, HeightIsTheFontSizeAndWidthGrowsWithTheText) {
    const eng::Size one = measure("A", 70.f);
    const eng::Size two = measure("AB", 70.f);
    const eng::Size three = measure("ABC", 70.f);
    EXPECT_EQ(one.height, 70.f);
    EXPECT_EQ(two.height, 70.f);
    EXPECT_GT(one.width, 20.f);
    EXPECT_GT(two.width, one.width + 20.f);
    EXPECT_GT(three.width, two.width + 20.f);
    // Twice the size, about twice the width.
    EXPECT_NEAR(measure("ABC", 140.f).width, 2.f * three.width, 2.f);
    // Empty text has no height either, not the height of one blank line.
    EXPECT_EQ(measure("").width, 0.f);
    EXPECT_EQ(measure("").height, 0.f);
}

TEST_F(TextRasterTest, PairsAreKerned) {
    // Measured widths are whole pixels, as RenderHasTheMeasuredSize shows, so the margin of 2 asks
    // for more than a rounding difference between the pair and its two letters.
    EXPECT_LT(measure("AV", 100.f).width, measure("A", 100.f).width + measure("V", 100.f).width - 2.f);
}

TEST_F(TextRasterTest, LineBreaksStackLines) {
    const eng::Size wide = measure("WWWW");
    const eng::Size two = measure("WWWW\nW");
    // The width is that of the widest line, wherever it stands, and the height is an exact
    // multiple with no extra gap between lines.
    EXPECT_EQ(two.width, wide.width);
    EXPECT_EQ(two.height, 2.f * wide.height);
    EXPECT_EQ(measure("W\nWWWW").width, wide.width);
}

TEST_F(TextRasterTest, RenderHasTheMeasuredSize) {
    struct Case {
        const char* text;
        float size;
        int outline;
    };
    // Besides plain text these take in accented letters, a line break with an outline, bytes that
    // are not valid UTF-8 and a fractional size; each must still give a picture with something in
    // it.
    const Case cases[] = {
        {"0%", 70.f, 0},
        {"100%", 70.f, 3},
        {"Héllo wörld", 32.f, 0},
        {"two\nlines", 24.f, 2},
        {"\xff\xfe broken", 30.f, 0},
        {"x", 9.5f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::Size s = raster_.measure(kFont, c.size, c.text, c.outline);
        const eng::TextImage img =
            raster_.render(kFont, c.size, c.text, eng::Color4B::white(), eng::Color4B::black(), c.outline);
        // Without this, two empty results would agree on 0 by 0 and the comparisons below would
        // pass.
        EXPECT_GT(img.width, 0);
        EXPECT_EQ(static_cast<float>(img.width), s.width);
        EXPECT_EQ(static_cast<float>(img.height), s.height);
        EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height * 4);
        EXPECT_GT(maxAlpha(img), 200);  // something is drawn
    }
}

// Premultiplied means that each colour channel is already scaled by alpha: red at coverage 90 is
// stored as (90, 0, 0, 90), not (255, 0, 0, 90). For pure red the first byte therefore equals the
// alpha in every pixel.
TEST_F(TextRasterTest, TextColourIsAppliedPremultiplied) {
    const eng::TextImage red = raster_.render(kFont, 50.f, "Rouge", {255, 0, 0, 255}, {}, 0);
    ASSERT_GT(red.width, 0);
    int covered = 0;
    for (size_t i = 0; i < red.pixels.size(); i += 4) {
        const uint8_t* p = &red.pixels[i];
        EXPECT_EQ(p[0], p[3]);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
        // Counts fully covered pixels, because a blank picture would also satisfy the three checks
        // above.
        covered += p[3] == 255;
    }
    EXPECT_GT(covered, 100);

    // A half-transparent colour halves the coverage.
    const eng::TextImage faint = raster_.render(kFont, 50.f, "Rouge", {0, 0, 255, 128}, {}, 0);
    // A fully covered pixel takes the colour's own alpha, 255 * 128 / 255 = 128, and no pixel may
    // exceed it.
    EXPECT_EQ(maxAlpha(faint), 128);
}

// Draws the same text with and without an outline, then uses the plain picture as a map of where
// the text lies in the outlined one.
TEST_F(TextRasterTest, OutlineSurroundsTheTextInItsColour) {
    const int w = 3;
    const eng::Color4B text{255, 255, 255, 255}, rim{20, 40, 200, 255};
    const eng::TextImage plain = raster_.render(kFont, 60.f, "Go", text, rim, 0);
    const eng::TextImage outlined = raster_.render(kFont, 60.f, "Go", text, rim, w);
    // The outline adds w pixels on each side, so a picture 80 wide becomes 86. These are ASSERTs
    // because the loop below relies on that shift to match the two pictures.
    ASSERT_EQ(outlined.width, plain.width + 2 * w);
    ASSERT_EQ(outlined.height, plain.height + 2 * w);

    int rimPixels = 0, textPixels = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x) {
            const uint8_t* o = pixel(outlined, x, y);
            const int px = x - w, py = y - w;
            // The outer band of the outlined picture has no counterpart in the plain one. It must
            // be ruled out before pixel() is called, and counts as no text.
            const bool inside = px >= 0 && py >= 0 && px < plain.width && py < plain.height;
            const int textAlpha = inside ? pixel(plain, px, py)[3] : 0;
            // Only opaque pixels are compared: at a lower alpha the premultiplied rim colour would
            // be darker, with 20 stored as about 10 at half alpha. Pixels partly covered by text
            // mix both colours and fall in neither branch.
            if (textAlpha == 0 && o[3] == 255) {
                ++rimPixels;  // pure outline
                EXPECT_EQ(o[0], rim.r);
                EXPECT_EQ(o[1], rim.g);
                EXPECT_EQ(o[2], rim.b);
            }
            if (textAlpha == 255) {
                ++textPixels;  // the text sits on top of its outline
                EXPECT_EQ(o[0], 255);
                EXPECT_EQ(o[1], 255);
                EXPECT_EQ(o[2], 255);
            }
        }
    // If no pixel reached the branches above, their colour checks would never run; these counts
    // make that a failure.
    EXPECT_GT(rimPixels, 200);
    EXPECT_GT(textPixels, 200);
    // The picture's border is clear: the outline stays within its w pixels.
    for (int x = 0; x < outlined.width; ++x) EXPECT_EQ(pixel(outlined, x, 0)[3], 0);
}

TEST_F(TextRasterTest, MissingFontGivesAnEmptyPictureAndOneLogLine) {
    // Three rounds of render and measure ask for the font six times, yet one log line is expected,
    // so the failure has to be remembered across both calls.
    for (int i = 0; i < 3; ++i) {
        const eng::TextImage img =
            raster_.render("IMPACT.TTF", 70.f, "100%", eng::Color4B::white(), eng::Color4B::black(), 2);
        EXPECT_EQ(img.width, 0);
        EXPECT_EQ(img.height, 0);
        EXPECT_TRUE(img.pixels.empty());
        EXPECT_EQ(raster_.measure("IMPACT.TTF", 70.f, "100%", 2), eng::Size());
    }
    int lines = 0;
    for (const auto& l : eng::capturedLogLines()) lines += l.find("IMPACT.TTF") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextRasterTest, FileThatIsNotAFontIsRefused) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("rougeline_text_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        FILE* f = std::fopen((dir / "Broken.ttf").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // These 21 bytes are more than a 12-byte font header, so the file is refused for what it
        // contains, not for being too short to hold one.
        std::fputs("definitely not a font", f);
        // Closing writes out the buffered text; before that the raster could find an empty file.
        std::fclose(f);
    }
    // Replaces the folders set in SetUp, so the name can only lead to the file just written.
    files_.setSearchPaths({dir.string()});
    EXPECT_EQ(raster_.render("Broken.ttf", 20.f, "x", {}, {}, 0).width, 0);
    EXPECT_EQ(eng::capturedLogLines().size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
