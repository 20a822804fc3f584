// Progress indicators: the bar filling from its midpoint and the radial sweep.
#include "engine/scene/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Reads the vertices that a progress indicator puts in the frame's draw list. The bar is judged by
// how far its corners and texture coordinates reach, the radial form by where its triangles lie
// and how much area they cover.
class ProgressBarTest : public test::StageTest {};

}  // namespace

TEST_F(ProgressBarTest, BarFillsFromItsMidpoint) {
    h.writePicture("bar.png", 200, 20);
    Ref<ProgressBar> bar = ProgressBar::create("bar.png");
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({0, 1});
    // Only the width follows the percentage; a change rate of 0 keeps the full height. With the
    // midpoint at x = 0 the bar grows from the left, so 25 % of 200 ends at x = 50 and u = 0.25.
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    ProgressBar* b = h.runningScene()->addChild(bar);
    h.frames(1);
    EXPECT_TRUE(h.director().getDrawList().vertices.empty());  // 0 %: nothing
    b->setPercentage(25);
    h.frames(1);
    const auto& v = h.director().getDrawList().vertices;
    ASSERT_EQ(v.size(), 6u);
    float maxX = 0, maxY = 0, maxU = 0;
    for (const auto& x : v) {
        maxX = std::max(maxX, x.x);
        maxY = std::max(maxY, x.y);
        maxU = std::max(maxU, x.u);
    }
    EXPECT_NEAR(maxX, 50, 1e-3);
    EXPECT_NEAR(maxY, 20, 1e-3);  // full height
    EXPECT_NEAR(maxU, 0.25f, 1e-5);
    // Values above the range are clamped to 100.
    b->setPercentage(150);
    EXPECT_FLOAT_EQ(b->getPercentage(), 100.f);
}

TEST_F(ProgressBarTest, RadialSweepsClockwiseFromTwelve) {
    h.writePicture("ray.png", 100, 100);
    Ref<ProgressBar> bar = ProgressBar::create("ray.png");
    // With the anchor at the corner and no position set, vertices read as picture coordinates and
    // the centre is (50, 50).
    bar->setAnchorPoint({0, 0});
    ProgressBar* b = h.runningScene()->addChild(bar);
    b->setPercentage(25);  // the top-right quarter
    h.frames(1);
    const auto& v = h.director().getDrawList().vertices;
    ASSERT_FALSE(v.empty());
    for (const auto& x : v) {
        EXPECT_GE(x.x, 50 - 1e-3);
        EXPECT_GE(x.y, 50 - 1e-3);
    }
    b->setPercentage(100);
    h.frames(1);
    float area = 0;
    const auto& w = h.director().getDrawList().vertices;
    // Sums the triangles' areas by cross product, taking absolute values so that winding does not
    // matter. A full sweep must add up to the whole picture, 10000.
    for (size_t i = 0; i + 2 < w.size(); i += 3)
        area += std::abs((w[i + 1].x - w[i].x) * (w[i + 2].y - w[i].y) -
                         (w[i + 2].x - w[i].x) * (w[i + 1].y - w[i].y)) /
                2;
    EXPECT_NEAR(area, 100 * 100, 1);
}
