// Design constants shared by every scene: the portrait frame the layout is written in and the
// music volumes of the menus and of play.
#pragma once

#include "engine/core/Math.h"

// The 640 x 1136 portrait design frame (origin bottom left) and its centre, where full-screen
// pictures, shades and popups sit.
inline constexpr eng::Size kDesignSize{640.f, 1136.f};
inline constexpr eng::Vec2 kDesignCentre{320.f, 568.f};

// Background music volumes while "MusicOn" is true (0 otherwise).
inline constexpr float kMenuMusicVolume = 0.17f;
inline constexpr float kPlayMusicVolume = 0.7f;
