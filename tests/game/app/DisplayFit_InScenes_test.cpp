// The per-frame display fit of the four scenes that carry an overlay, on a screen taller than the
// design frame: the scene layer shrinks towards its bottom edge by the bridge's scale, and the
// overlay and the root layer that holds a menu's content sit at Device_Height.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "harness/game/MenuTest.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"
#include "scenes/Avtar_VS_Screen.h"
#include "scenes/Categories_Selection.h"
#include "scenes/LevelScreen.h"

namespace {

struct FitCase {
    std::string name;
    std::function<eng::Ref<eng::Scene>()> make;
    Setting_Panel** overlay;
    int overlayZ;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// The node that holds a scene's own content, where the scene has one.
eng::Node* rootOf(eng::Node* layer) {
    if (auto* level = dynamic_cast<LevelScreen*>(layer)) return level->rootLayer;
    if (auto* selection = dynamic_cast<Categories_Selection*>(layer)) return selection->rootLayer;
    if (auto* versus = dynamic_cast<Avtar_VS_Screen*>(layer)) return versus->rootLayer;
    return nullptr;
}

class DisplayFitTest : public TallScreenTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(DisplayFitTest, SceneLayerAndOverlayFollowTheFitEveryFrame) {
    const auto& c = GetParam();
    start(c.make);
    h.advance(0.5);
    EXPECT_EQ(h.runningSceneName(), c.name);
    auto* scene = h.runningScene();
    ASSERT_FALSE(scene->getChildren().empty());
    auto* layer = scene->getChildren().front().get();
    ASSERT_NE(*c.overlay, nullptr);
    EXPECT_EQ((*c.overlay)->getParent(), layer);
    EXPECT_EQ((*c.overlay)->getLocalZOrder(), c.overlayZ);

    EXPECT_GT(Store_Height, 0.f);
    EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    // What the bridge answers now is what the last frame applied (nothing changed in between).
    const float scale = BridgeClass::scaleMyView();
    EXPECT_FLOAT_EQ(layer->getScaleY(), scale);
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ((*c.overlay)->getPositionY(), Device_Height);
    eng::Node* root = rootOf(layer);
    if (root) {
        EXPECT_FLOAT_EQ(root->getPositionY(), Device_Height);
    }

    // Losing the connection drops the banner layout on the next frame.
    hostJava().setOnline(false);
    h.frames(2);
    EXPECT_FLOAT_EQ(layer->getScaleY(), Max_ScaleY);
    EXPECT_FLOAT_EQ((*c.overlay)->getPositionY(), Store_Height);
    if (!root) return;
    // The content's design frame is centred with equal margins above and below, unsquashed.
    const float bottom = root->convertToWorldSpace({0.f, 0.f}).y;
    const float top = root->convertToWorldSpace({0.f, 1136.f}).y;
    EXPECT_GT(bottom, 1.f);
    EXPECT_NEAR(bottom, 1136.f - top, 1e-2f);
    EXPECT_NEAR(top - bottom, 1136.f * Max_ScaleY, 1e-2f);
}

// With a top banner up (online) the scene is squeezed relative to the display fit: the whole
// design frame sits below the banner, centred in the space left, with the same shape as on a
// 640 x 1136 screen (a vertical squeeze of the banner's share only), and the corner buttons are
// below the banner too, where a real banner would take their taps.
TEST_P(DisplayFitTest, WithTheBannerUpTheWholeFrameSitsBelowItInProportion) {
    const auto& c = GetParam();
    start(c.make);
    h.advance(0.5);
    ASSERT_EQ(h.runningSceneName(), c.name);
    auto* layer = h.runningScene()->getChildren().front().get();
    const float banner = static_cast<float>(Pelorin::getBannerHeight());
    ASSERT_GT(banner, 20.f);
    const float squeeze = 1.f - banner / 1136.f;
    EXPECT_NEAR(layer->getScaleY(), Max_ScaleY * squeeze, 1e-6f);
    EXPECT_FLOAT_EQ(Device_Height, Store_Height);

    // The settings button, top edge included, is below the banner.
    auto* settings = (*c.overlay)->settingButton;
    const eng::Rect box = settings->getBoundingBox();
    const float buttonTop = settings->getParent()->convertToWorldSpace({box.getMidX(), box.getMaxY()}).y;
    EXPECT_LT(buttonTop, 1136.f - banner);

    eng::Node* root = rootOf(layer);
    if (!root) return;
    const float bottom = root->convertToWorldSpace({0.f, 0.f}).y;
    const float top = root->convertToWorldSpace({0.f, 1136.f}).y;
    EXPECT_GT(bottom, 0.f);
    EXPECT_LE(top, 1136.f - banner + 1e-3f);
    EXPECT_NEAR(bottom, 1136.f - banner - top, 1e-2f) << "centred below the banner";
    EXPECT_NEAR(top - bottom, 1136.f * Max_ScaleY * squeeze, 1e-2f);
}

// The icon ad is placed in screen pixels from the placeholder's scene position: it must follow
// the same squeeze as the scene, or on a tall screen it floats off its placeholder.
TEST_F(TallScreenTest, TheIconAdSitsOnItsPlaceholderWithTheBannerUp) {
    start(LevelScreen::createScene);
    h.advance(1.0);  // the level selection asks for the icon 0.5 s in
    PixelBox box;
    ASSERT_TRUE(lastIconAd(box));
    const auto [left, top, width, height] = box;
    ASSERT_GT(width, 0);
    const eng::Size frame = h.director().getFrameSize();
    const float px = frame.width / 640.f, py = frame.height / 1136.f;
    const eng::Vec2 ad{(left + width * 0.5f) / px, 1136.f - (top + height * 0.5f) / py};

    auto* icon = LS_STN->iconPlaceholder;
    ASSERT_TRUE(icon->isVisible());
    const eng::Vec2 placeholder = icon->getParent()->convertToWorldSpace(icon->getPosition());
    const float scale = h.runningScene()->getChildren().front()->getScaleY();
    EXPECT_NEAR(ad.x, placeholder.x, 1.5f);
    // The ad is asked 10 scene units above the placeholder's centre.
    EXPECT_NEAR(ad.y, placeholder.y + 10.f * scale, 1.5f);
}

// The fit is applied at creation too: a scene entered during a frame is drawn at the end of that
// frame, before its first update, and must not flash unfitted (y scale 1, root at 0).
TEST_P(DisplayFitTest, TheFirstFrameIsDrawnFitted) {
    const auto& c = GetParam();
    start(c.make);
    h.advance(0.5);
    const float fitted = h.runningScene()->getChildren().front()->getScaleY();
    h.director().replaceScene(c.make());
    h.frames(1);
    ASSERT_EQ(h.runningSceneName(), c.name);
    auto* layer = h.runningScene()->getChildren().front().get();
    EXPECT_FLOAT_EQ(layer->getScaleY(), fitted);
    EXPECT_LT(layer->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ((*c.overlay)->getPositionY(), Device_Height);
    if (eng::Node* root = rootOf(layer)) {
        EXPECT_FLOAT_EQ(root->getPositionY(), Device_Height);
    }
    EXPECT_GT(Device_Height, 0.f);
}

// On a wide screen the exact-fit stretch in x is undone about the centre, so the design frame
// keeps its proportions with equal side margins and the corner buttons stay on screen.
class WideDisplayFitTest : public WideScreenTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(WideDisplayFitTest, SceneIsUnstretchedCentredAndItsCornerButtonsOnScreen) {
    const auto& c = GetParam();
    start(c.make);
    h.advance(0.5);
    ASSERT_EQ(h.runningSceneName(), c.name);
    auto* layer = h.runningScene()->getChildren().front().get();
    ASSERT_LT(Max_ScaleX, 1.f);
    EXPECT_GT(Max_Gap_WIDTH, 0.f);

    EXPECT_FLOAT_EQ(layer->getScaleX(), Max_ScaleX);
    const float left = layer->convertToWorldSpace({0.f, 0.f}).x;
    const float right = layer->convertToWorldSpace({640.f, 0.f}).x;
    EXPECT_NEAR(left, 640.f - right, 1e-3f);
    EXPECT_NEAR(right - left, 640.f * Max_ScaleX, 1e-3f);

    // The settings button sits 50 of the scene's units from the real screen edge (less than one
    // unit off, as its position is truncated to whole units).
    auto* settings = (*c.overlay)->settingButton;
    const float settingsX = settings->getParent()->convertToWorldSpace(settings->getPosition()).x;
    EXPECT_NEAR(settingsX, 50.f * Max_ScaleX, Max_ScaleX);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WideDisplayFitTest,
    ::testing::Values(FitCase{"LevelScreen", LevelScreen::createScene, &LS_STN, 2},
                      FitCase{"Categories_Selection", Categories_Selection::createScene, &CS_STN, 11},
                      FitCase{"Avtar_VS_Screen", Avtar_VS_Screen::createScene, &AS_STN, 3},
                      FitCase{"Makeup_Dressup_View", Makeup_Dressup_View::createScene, &MDV_STN, 12}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Scenes, DisplayFitTest,
    ::testing::Values(FitCase{"LevelScreen", LevelScreen::createScene, &LS_STN, 2},
                      FitCase{"Categories_Selection", Categories_Selection::createScene, &CS_STN, 11},
                      FitCase{"Avtar_VS_Screen", Avtar_VS_Screen::createScene, &AS_STN, 3},
                      FitCase{"Makeup_Dressup_View", Makeup_Dressup_View::createScene, &MDV_STN, 12}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return param.param.name; });

}  // namespace
