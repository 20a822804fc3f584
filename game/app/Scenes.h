// The game's scenes, one factory each, each defined in its scene's own file. A scene, the play
// scene and the overlay make the next scene through these, never through each other's headers.
#pragma once

#include "engine/scene/Ref.h"

namespace eng {
class Scene;
}

namespace scenes {

eng::Ref<eng::Scene> loadingScreen();        // Loading_Screen
eng::Ref<eng::Scene> levelScreen();          // LevelScreen
eng::Ref<eng::Scene> categoriesSelection();  // Categories_Selection
eng::Ref<eng::Scene> avtarVsScreen();        // Avtar_VS_Screen
eng::Ref<eng::Scene> makeupDressupView();    // Makeup_Dressup_View (the play scene)
eng::Ref<eng::Scene> loadingScreenAd();      // Loading_Screen_AD

}  // namespace scenes
