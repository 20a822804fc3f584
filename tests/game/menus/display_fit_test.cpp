// The per-frame display fit of the four scenes that carry an overlay, on a screen taller than the
// design frame: the scene layer shrinks towards its bottom edge by the bridge's scale, and the
// overlay (and the level selection's root layer) sits at Device_Height.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "MenuTest.h"
#include "bridge/BridgeClass.h"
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

class DisplayFitTest : public TallScreenTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(DisplayFitTest, SceneLayerAndOverlayFollowTheFitEveryFrame) {
    const auto& c = GetParam();
    Start(c.make);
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
    if (auto* level = dynamic_cast<LevelScreen*>(layer)) {
        EXPECT_FLOAT_EQ(level->Root_Layer->getPositionY(), Device_Height);
    }

    // Losing the connection drops the banner layout on the next frame.
    eng::hostJavaGate().setOnline(false);
    h.frames(2);
    EXPECT_FLOAT_EQ(layer->getScaleY(), Max_ScaleY);
    EXPECT_FLOAT_EQ((*c.overlay)->getPositionY(), Store_Height);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DisplayFitTest,
    ::testing::Values(FitCase{"LevelScreen", LevelScreen::createScene, &LS_STN, 2},
                      FitCase{"Categories_Selection", Categories_Selection::createScene, &CS_STN, 11},
                      FitCase{"Avtar_VS_Screen", Avtar_VS_Screen::createScene, &AS_STN, 3},
                      FitCase{"Makeup_Dressup_View", Makeup_Dressup_View::createScene, &MDV_STN, 12}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return param.param.name; });

}  // namespace
