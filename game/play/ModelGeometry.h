// Where the model's pictures sit inside its layer (the model layer's own coordinates) and how
// the layer shows the model: the one table of the model's geometry. The player's model and the
// opponent's figure are placed from it, and the asset generator draws every part picture as a
// window onto the same space centred on the same place, so a part moved here moves its picture
// too. Plain numbers in double precision, so the generator reads the values as written; the game
// takes them as floats through vec().
#pragma once

#include "engine/core/Math.h"

namespace model {

struct Point {
    double x = 0, y = 0;
    constexpr eng::Vec2 vec() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

struct PartPlace {
    Point at;
    int z;
};

// Node scales: body layers, top, bottom and dress; every other part (face and accessories).
inline constexpr double kBodyScale = 2;
inline constexpr double kPartScale = 0.85;

// Part p = 1..16: position and local z (kBodyScale for top and bottom, kPartScale for the rest).
inline constexpr PartPlace kPartPlace[17] = {
    {{0, 0}, 0},     {{298.26, -1053.74}, 0}, {{302.61, -1001.57}, 0}, {{326, 606}, 0}, {{326, 673}, 0},
    {{331, 408}, 0}, {{327, 611}, 3},         {{326, 618}, 0},         {{335, 533}, 0}, {{317, 341}, 4},
    {{331, 466}, 5}, {{330, 127}, 3},         {{301, -2859}, 0},       {{336, 900}, 5}, {{275, -848}, 5},
    {{322, 608}, 5}, {{503, -2433}, 0}};
// On dress levels the dress takes part 2's place here and the top is parked.
inline constexpr Point kDressPlace{354.78, -1158.09};
// Body layers 1..4: shadow, eye whites, body, front hands.
inline constexpr Point kBodyPlace[5] = {{0, 0}, {316, -2895}, {327, 606}, {271, -1024}, {271, -1024}};
inline constexpr Point kHairBackPlace{317, 341};
// The purse (part 14) sits in the hand that holds purse item 1..10; item 0 has no place.
inline constexpr Point kPursePlace[11] = {{0, 0},        {-247, -1140}, {669, -760}, {661, -776},
                                          {663, -811},   {672, -779},   {658, -742}, {681, -731},
                                          {-244, -1084}, {719, -700},   {639, -770}};

// The model layer's views: its scale and position in the scene. A model point (x, y) shows on
// screen at (at.x + 320 + scale (x - 320), at.y + 568 + scale (y - 568)).
struct View {
    double scale;
    Point at;
};
inline constexpr View kFarView{0.23, {3, 400}};
inline constexpr View kMakeupView{1.0, {0, 0}};
inline constexpr View kDressView{0.75, {-35, 120}};

}  // namespace model
