// The display-fit numbers for exact, tall and wide screens, worked out by hand in single
// precision, and the safe fallback for an unusable window size.
#include "app/DisplayFit.h"

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "bridge/host/HostJava.h"
#include "harness/Harness.h"
#include "overlay/Setting_Panel.h"

namespace {

struct FitCase {
    const char* what;
    float W, H;
    float scaleX, scaleY, gapWidth, storeHeight;
};

// r = H·640 / (W·1136). Tall: ScaleY = 1/r, Store_Height = (r − 1)·568. Wide: ScaleX = r,
// Max_Gap_WIDTH = (1/r − 1)·320.
const FitCase kFits[] = {
    {"exact 640x1136", 640.f, 1136.f, 1.f, 1.f, 0.f, 0.f},
    {"exact 1080x1917", 1080.f, 1917.f, 1.f, 1.f, 0.f, 0.f},
    // r = 2400·640 / (1080·1136) = 1.251956
    {"tall 1080x2400", 1080.f, 2400.f, 1.f, 1.f / 1.2519562f, 0.f, 0.2519562f * 568.f},
    // r = 1.5 exactly: 1136 x 1.5 high on a 640 wide screen
    {"tall 640x1704", 640.f, 1704.f, 1.f, 2.f / 3.f, 0.f, 284.f},
    // r = 1024·640 / (768·1136) = 0.7511737
    {"wide 768x1024", 768.f, 1024.f, 0.7511737f, 1.f, (1.f / 0.7511737f - 1.f) * 320.f, 0.f},
    // r = 0.5: twice as wide as the design frame
    {"wide 1280x1136", 1280.f, 1136.f, 0.5f, 1.f, 320.f, 0.f},
};

TEST(DisplayFit, NumbersForExactTallAndWideScreens) {
    for (const auto& c : kFits) {
        SCOPED_TRACE(c.what);
        // Start from other values so a step that forgets to write a global shows.
        Max_ScaleX = Max_ScaleY = 7.f;
        Max_Gap_WIDTH = Store_Height = Store_scale = Device_Height = Max_Gap_HEIGHT = 7.f;
        computeDisplayFit(c.W, c.H);
        EXPECT_FLOAT_EQ(Max_ScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(Max_ScaleY, c.scaleY);
        EXPECT_NEAR(Max_Gap_WIDTH, c.gapWidth, 1e-3f);
        EXPECT_NEAR(Store_Height, c.storeHeight, 1e-3f);
        EXPECT_FLOAT_EQ(Store_scale, Store_Height * 0.5f);
        EXPECT_FLOAT_EQ(Device_Height, Store_Height * 0.5f);
        EXPECT_EQ(Max_Gap_HEIGHT, 0.f);
        EXPECT_LE(Max_ScaleX, 1.f);
        EXPECT_LE(Max_ScaleY, 1.f);
    }
}

TEST(DisplayFit, TallScreenCentresTheDesignFrameWithEqualMargins) {
    for (auto [W, H] : {std::pair{1080.f, 2400.f}, std::pair{720.f, 1600.f}, std::pair{640.f, 1704.f}}) {
        computeDisplayFit(W, H);
        // A root node raised by Store_Height in a scene layer squeezed by Max_ScaleY towards its
        // bottom edge: its content 0..1136 must sit centred in the stretched frame.
        const float bottom = Store_Height * Max_ScaleY;
        const float top = (1136.f + Store_Height) * Max_ScaleY;
        EXPECT_GT(bottom, 0.f) << W << "x" << H;
        EXPECT_NEAR(bottom, 1136.f - top, 1e-2f) << W << "x" << H;
    }
}

TEST(DisplayFit, UnusableWindowSizeKeepsThePlainStretch) {
    for (auto [W, H] : {std::pair{0.f, 1136.f}, std::pair{640.f, 0.f}, std::pair{-5.f, 100.f}}) {
        computeDisplayFit(W, H);
        EXPECT_EQ(Max_ScaleX, 1.f);
        EXPECT_EQ(Max_ScaleY, 1.f);
        EXPECT_EQ(Max_Gap_WIDTH, 0.f);
        EXPECT_EQ(Store_Height, 0.f);
    }
}

}  // namespace

namespace {

// The per-frame fit, through the simulated Java side: the display-fit scale and offset without a
// banner; while one is up and the device is online, the display fit squeezed by the banner's
// share at the same offset (the frame centred below the banner).
TEST(DisplayFitPerFrame, FollowsTheTopBanner) {
    eng::test::HarnessOptions options;
    options.frame = {1080.f, 2400.f};
    eng::test::Harness h(options);
    h.director().setDesignResolutionSize(640.f, 1136.f);
    HostJavaOptions java;
    java.bannerHeight = 50;
    installHostJava(java);
    resetGlobals();
    computeDisplayFit(1080.f, 2400.f);
    ASSERT_GT(Store_Height, 0.f);

    auto layer = eng::Layer::create();
    layer->setAnchorPoint({0.5f, 0.f});
    auto overlay = Setting_Panel::create();
    ASSERT_TRUE(overlay);
    auto root = eng::Node::create();

    BridgeClass::Hide_Banner_Ad();  // the overlay brings the banner up; start without it
    applyDisplayFit(layer.get(), BridgeClass::scaleMyView(), overlay.get(), root.get());
    EXPECT_FLOAT_EQ(layer->getScaleY(), Max_ScaleY);
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(overlay->getPositionY(), Store_Height);
    EXPECT_FLOAT_EQ(root->getPositionY(), Store_Height);

    BridgeClass::Show_Top_Banner_Ad();  // online: the banner comes up, 50 units high
    root->setPositionY(-7.f);
    applyDisplayFit(layer.get(), BridgeClass::scaleMyView(), overlay.get());
    EXPECT_FLOAT_EQ(layer->getScaleY(), Max_ScaleY * (1.f - 50.f / 1136.f));
    EXPECT_FLOAT_EQ(overlay->getPositionY(), Store_Height);
    EXPECT_FLOAT_EQ(root->getPositionY(), -7.f) << "no root given: it stays";
    EXPECT_TRUE(IS_NET_ON);
}

}  // namespace
