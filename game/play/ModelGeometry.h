// Where the model's pictures sit inside its layer (the model layer's own coordinates), shared
// by the player's model and the opponent's figure.
#pragma once

#include "engine/core/Math.h"

namespace model {

struct PartPlace {
    eng::Vec2 at;
    int z;
};

// Part p = 1..16: position and local z (scale 2 for top and bottom, 0.85 for the rest).
inline constexpr PartPlace kPartPlace[17] = {
    {{0, 0}, 0},     {{298.26f, -1053.74f}, 0}, {{302.61f, -1001.57f}, 0}, {{326, 606}, 0}, {{326, 673}, 0},
    {{331, 408}, 0}, {{327, 611}, 3},           {{326, 618}, 0},           {{335, 533}, 0}, {{317, 341}, 4},
    {{331, 466}, 5}, {{330, 127}, 3},           {{301, -2859}, 0},         {{336, 900}, 5}, {{275, -848}, 5},
    {{322, 608}, 5}, {{503, -2433}, 0}};
// On dress levels the dress takes part 2's place here and the top is parked.
inline constexpr eng::Vec2 kDressPlace{354.78f, -1158.09f};
// Body layers 1..4: shadow, eye whites, body, front hands.
inline constexpr eng::Vec2 kBodyPlace[5] = {{0, 0}, {316, -2895}, {327, 606}, {271, -1024}, {271, -1024}};
inline constexpr eng::Vec2 kHairBackPlace{317, 341};

}  // namespace model
