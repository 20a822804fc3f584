// Every model-part picture holds its whole drawing: art that reaches a picture's edge is cut off
// there on the body (a straight line with the background beside it), unless the part is meant to
// run on under another part that hides the cut.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Manifest.h"
#include "harness/assets/Decoders.h"

namespace {

enum Edge { kLeft, kRight, kTop, kBottom };
const char* const kEdgeName[4] = {"left", "right", "top", "bottom"};

// The families drawn as windows onto the model (thumbnails and tools are not).
const char* const kPartFamilies[] = {
    "MV_Body.png",       "MV_White_Part.png",   "MV_Hand_Front.png",      "MV_Shadow.png",
    "MV_Hair_%d.png",    "MV_Hair_Back_%d.png", "MV_Lips_%d.png",         "MV_Eyeball_%d.png",
    "MV_Eyelash_%d.png", "MV_Eyebrow_%d.png",   "MV_EyeShadow_%d.png",    "MV_Blush_%d.png",
    "MV_Top_%d_%d.png",  "MV_Bottom_%d_%d.png", "MV_Dress_Use_%d_%d.png", "MV_Shoes_%d.png",
    "MV_Purse_%d.png",   "MV_Head_Item_%d.png", "MV_Nacklash_%d.png",     "MV_Earring_%d.png",
    "MV_Goggles_%d.png", "MV_Tattoo_%d.png",
};

// Edges where a part may run on because another part covers the cut there, with that part.
// Today every part ends inside its picture; a part drawn to tuck under another goes here, e.g.
// {"MV_Top_%d_%d.png", kBottom, "MV_Bottom_%d_%d.png"} for a top tucked into the bottoms.
struct Continues {
    const char* family;
    Edge edge;
    const char* coveredBy;
};
const std::vector<Continues> kContinues = {};

bool continuesThere(const std::string& family, Edge edge) {
    for (const Continues& c : kContinues)
        if (family == c.family && edge == c.edge) return true;
    return false;
}

// Opaque pixels along each edge of a picture (alpha past a faint anti-aliasing fringe).
std::array<int, 4> edgeCounts(const packtest::Image& img, int threshold) {
    std::array<int, 4> n{};
    for (int y = 0; y < img.height; ++y) {
        n[kLeft] += img.alpha(0, y) > threshold;
        n[kRight] += img.alpha(img.width - 1, y) > threshold;
    }
    for (int x = 0; x < img.width; ++x) {
        n[kTop] += img.alpha(x, 0) > threshold;
        n[kBottom] += img.alpha(x, img.height - 1) > threshold;
    }
    return n;
}

TEST(PartEdges, EdgeCountsSeeArtOnEachEdge) {
    // A 4 x 3 picture with one opaque pixel on its right edge and a faint one on the top.
    packtest::Image img;
    img.width = 4;
    img.height = 3;
    img.rgba.assign(4 * 3 * 4, 0);
    auto setAlpha = [&](int x, int y, unsigned char a) { img.rgba[(y * img.width + x) * 4 + 3] = a; };
    setAlpha(3, 1, 255);
    setAlpha(1, 0, 6);
    const std::array<int, 4> counts = edgeCounts(img, 8);
    EXPECT_EQ(counts[kRight], 1);
    EXPECT_EQ(counts[kTop], 0) << "a faint fringe is not art";
    EXPECT_EQ(counts[kLeft], 0);
    EXPECT_EQ(counts[kBottom], 0);
}

TEST(PartEdges, EveryPartPictureHoldsItsWholeDrawing) {
    int checked = 0;
    for (const assetgen::Entry& e : assetgen::manifest()) {
        if (e.kind != assetgen::Kind::Picture) continue;
        bool part = false;
        for (const char* f : kPartFamilies) part = part || e.family == f;
        if (!part) continue;
        auto img = packtest::loadPng(std::string(ROUGELINE_ASSET_DIR) + "/" + e.name);
        ASSERT_TRUE(img.has_value()) << e.name;
        ++checked;
        const std::array<int, 4> counts = edgeCounts(*img, 8);
        for (int edge = kLeft; edge <= kBottom; ++edge) {
            if (counts[edge] == 0 || continuesThere(e.family, Edge(edge))) continue;
            ADD_FAILURE() << e.name << ": " << counts[edge] << " opaque pixels on the " << kEdgeName[edge]
                          << " edge (" << img->width << " x " << img->height << ")";
        }
    }
    // Every family above is in the manifest: a renamed family must not silently drop out.
    EXPECT_GE(checked, int(std::size(kPartFamilies)));
}

}  // namespace
