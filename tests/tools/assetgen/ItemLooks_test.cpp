// Items of one kind look like different choices on the model: two variants that draw nearly the
// same pixels give the player a strip of look-alike slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "harness/assets/Decoders.h"

namespace {

std::string pack(const std::string& name) {
    return std::string(ROUGELINE_ASSET_DIR) + "/" + name;
}

// What tells two eyelash styles apart on the face: how far the lashes reach above the eye row and
// below it (lower lashes), how wide they spread (a wing), how much ink they lay down, and its
// colour.
struct LashLook {
    int reach = 0, depth = 0, spread = 0;  // pixels
    double ink = 0;                        // summed alpha, in fully opaque pixels
    double rgb[3] = {};                    // alpha-weighted mean colour
};

LashLook lashLook(const packtest::Image& img, int eyeRow) {
    LashLook l;
    int top = eyeRow, bottom = eyeRow, left = img.width, right = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const size_t i = (size_t(y) * img.width + x) * 4;
            const double a = img.rgba[i + 3] / 255.0;
            if (img.rgba[i + 3] > 64) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
            l.ink += a;
            for (int c = 0; c < 3; ++c) l.rgb[c] += img.rgba[i + c] * a;
        }
    }
    for (double& c : l.rgb) c = l.ink > 0 ? c / l.ink : 0;
    l.reach = eyeRow - top;
    l.depth = bottom - eyeRow;
    l.spread = right >= left ? right - left + 1 : 0;
    return l;
}

// Two looks differ when the lashes reach visibly higher or lower or spread wider (8 pixels,
// about 7 units on the close view), carry a quarter more ink, or are another colour (a mean
// channel difference of 40).
bool looksApart(const LashLook& a, const LashLook& b, std::string* why) {
    const int reach = std::abs(a.reach - b.reach), depth = std::abs(a.depth - b.depth),
              spread = std::abs(a.spread - b.spread);
    const double ink = std::max(a.ink, b.ink) / std::max(1.0, std::min(a.ink, b.ink));
    double colour = 0;
    for (int c = 0; c < 3; ++c) colour += std::abs(a.rgb[c] - b.rgb[c]) / 3;
    *why = "reach " + std::to_string(a.reach) + " vs " + std::to_string(b.reach) + ", depth " +
           std::to_string(a.depth) + " vs " + std::to_string(b.depth) + ", spread " +
           std::to_string(a.spread) + " vs " + std::to_string(b.spread) + ", ink ratio " +
           std::to_string(ink) + ", colour difference " + std::to_string(colour);
    return reach >= 8 || depth >= 8 || spread >= 8 || ink >= 1.25 || colour >= 40;
}

TEST(ItemLooks, LashLooksTellLengthDensityAndColourApart) {
    // A 40 x 40 picture with its eye row at y 20; lashes as columns of ink going up from it.
    struct Lashes {
        int height, count, below;
        unsigned char red;
    };
    auto look = [](const Lashes& s) {
        packtest::Image img;
        img.width = img.height = 40;
        img.rgba.assign(40 * 40 * 4, 0);
        for (int x = 0; x < s.count; ++x) {
            for (int y = 20 + s.below; y > 20 - s.height; --y) {
                unsigned char* p = &img.rgba[(size_t(y) * 40 + 4 + 2 * x) * 4];
                p[0] = s.red;
                p[3] = 255;
            }
        }
        return lashLook(img, 20);
    };
    struct Case {
        const char* what;
        Lashes a, b;
        bool apart;
    };
    const Case cases[] = {
        {"a slight colour shift", {10, 8, 0, 20}, {10, 8, 0, 40}, false},
        {"one lash more of twelve", {10, 12, 0, 20}, {10, 13, 0, 20}, false},
        {"longer", {6, 8, 0, 20}, {16, 8, 0, 20}, true},
        {"lower lashes", {10, 8, 0, 20}, {10, 8, 9, 20}, true},
        {"wider", {10, 8, 0, 20}, {10, 13, 0, 20}, true},
        {"another colour", {10, 8, 0, 20}, {10, 8, 0, 200}, true},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(looksApart(look(c.a), look(c.b), &why), c.apart) << c.what << ": " << why;
    }
}

// The eyelash styles on the face, each against every other.
TEST(ItemLooks, EveryEyelashStyleIsItsOwn) {
    // The eyes' centre row in the picture: the window is centred on y 611, the eyes at y 608,
    // one pixel spanning 0.85 units.
    std::vector<LashLook> looks;
    for (int i = 1; i <= 10; ++i) {
        auto img = packtest::loadPng(pack("MV_Eyelash_" + std::to_string(i) + ".png"));
        ASSERT_TRUE(img.has_value()) << i;
        looks.push_back(lashLook(*img, int(img->height / 2.0 + (611 - 608) / 0.85)));
    }
    for (size_t i = 0; i < looks.size(); ++i) {
        for (size_t j = i + 1; j < looks.size(); ++j) {
            std::string why;
            EXPECT_TRUE(looksApart(looks[i], looks[j], &why))
                << "MV_Eyelash_" << i + 1 << " and MV_Eyelash_" << j + 1 << " look alike: " << why;
        }
    }
}

}  // namespace
