// Small pieces the play scene's files share: the parking place of idle nodes, a button's two
// pictures at once, a control frozen or freed with its bright look kept, the random sparkle
// sound, and whether the guided first game is on.
#pragma once

#include <string>

#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "engine/core/Random.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Widget.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"

namespace play {

inline constexpr int kSparkleSounds = 4;
inline constexpr eng::Vec2 kParked{Makeup_Dressup_View::kPark, Makeup_Dressup_View::kPark};

// The same picture when pressed as when not.
inline void setPictures(eng::Button* button, const std::string& picture) {
    button->loadTextureNormal(picture);
    button->loadTexturePressed(picture);
}

// Enabled or frozen; a frozen control keeps its bright look.
inline void setControlEnabled(eng::Widget* widget, bool enabled) {
    widget->setEnabled(enabled);
    widget->setBright(true);
}

// One of the four sparkle sounds, drawn from the shared random engine.
inline std::string sparkleSound() {
    return stringFormat("Sparkle_%d.mp3", eng::random().uniformInt(1, kSparkleSounds));
}

// The guided first game runs until "First_Time_Hint" is saved true.
inline bool isGuidedGame() {
    return !eng::store().getBool(key::First_Time_Hint);
}

}  // namespace play
