// Where the model's pictures sit: each part picture is a window onto the model layer's own
// coordinates (model space), centred on the part's position, one pixel spanning `scale` units
// (the node scale the game gives the part). Drawing code works in model space through this.
// The positions, scales and views are the game's own table (play/ModelGeometry.h): a part the
// game moves draws its picture at the new place.
#pragma once

#include <array>

#include "app/SavedProgress.h"
#include "play/ModelGeometry.h"

namespace assetgen {

// Full-screen pictures centred on the design frame. Their art is laid out on a 768 x 1536 frame
// (the 640 x 1136 design frame and a margin); the picture is larger so that it still fills the
// screen where the display fit shrinks the scene: 864 wide covers a 4:3 screen (x scale 0.751
// needs 852), 1920 high covers a 20:9 screen with a top banner (a scene layer squeezed to 0.764
// about its bottom edge needs 568 + 920 above the centre).
struct Backdrop {
    int artW, artH;  // the frame the art is drawn for, centred in the picture
    int w, h;        // the picture
};
inline constexpr Backdrop kBackdrop{768, 1536, 864, 1920};

// The level selection's top bar, centred on the design frame's top edge (y 1136) at scale 0.6 on
// the root layer. 1440 wide spans a 4:3 screen (852 units); 700 high reaches the top of a 20:9
// screen with a top banner, where the root layer is squeezed to 0.764 and lifted by 143 units,
// so the screen's top edge is at root y 1344.5, 208.5 units (348 pixels) above the centre.
struct PictureSize {
    int w, h;
};
inline constexpr PictureSize kTopPanel{1440, 700};

struct Window {
    double cx = 0, cy = 0;  // model-space point at the picture centre
    double scale = 1;       // model units per pixel (the node's scale)
    int w = 0, h = 0;       // picture size in pixels
};

// Model layer views: a model point (x, y) shows on screen at
// (pos.x + 320 + s (x - 320), pos.y + 568 + s (y - 568)).
struct View {
    double s, px, py;
};
constexpr View viewOf(const model::View& v) {
    return {v.scale, v.at.x, v.at.y};
}
inline constexpr View kFarView = viewOf(model::kFarView);
inline constexpr View kMakeupView = viewOf(model::kMakeupView);
inline constexpr View kDressView = viewOf(model::kDressView);

namespace win {
// A window of w x h pixels centred on `at`, one pixel spanning `scale` model units.
constexpr Window around(model::Point at, double scale, int w, int h) {
    return {at.x, at.y, scale, w, h};
}
constexpr model::Point part(int p) {
    return model::kPartPlace[p].at;
}
// Body layers.
inline constexpr Window kBody = around(model::kBodyPlace[3], model::kBodyScale, 640, 2048);
inline constexpr Window kWhite = around(model::kBodyPlace[2], model::kBodyScale, 200, 80);
inline constexpr Window kShadow = around(model::kBodyPlace[1], model::kBodyScale, 320, 80);
// Clothes.
inline constexpr Window kTop = around(part(1), model::kBodyScale, 600, 1244);
inline constexpr Window kBottom = around(part(2), model::kBodyScale, 376, 1800);
inline constexpr Window kDress = around(model::kDressPlace, model::kBodyScale, 576, 1660);
// Face and accessory parts.
inline constexpr Window kHair = around(part(9), model::kPartScale, 780, 1756);
inline constexpr Window kEyeball = around(part(3), model::kPartScale, 500, 210);
inline constexpr Window kEyebrow = around(part(4), model::kPartScale, 500, 150);
inline constexpr Window kLips = around(part(5), model::kPartScale, 305, 180);
inline constexpr Window kEyelash = around(part(6), model::kPartScale, 580, 240);
inline constexpr Window kEyeShadow = around(part(7), model::kPartScale, 560, 240);
inline constexpr Window kBlush = around(part(8), model::kPartScale, 640, 280);
inline constexpr Window kEarring = around(part(10), model::kPartScale, 640, 420);
inline constexpr Window kNecklace = around(part(11), model::kPartScale, 480, 420);
inline constexpr Window kShoes = around(part(12), model::kPartScale, 580, 330);
inline constexpr Window kHeadItem = around(part(13), model::kPartScale, 750, 520);
inline constexpr Window kGoggles = around(part(15), model::kPartScale, 620, 280);
inline constexpr Window kTattoo = around(part(16), model::kPartScale, 300, 300);
inline constexpr int kPurseW = 360, kPurseH = 440;
// Painting outlines: blush and eye outlines at 0.85 on their parts, the brow outline at 1.0,
// the lips outline at the interface scale 0.6.
inline constexpr Window kBlushDots = around(part(8), model::kPartScale, 640, 280);
inline constexpr Window kEyelashDots = around(part(6), model::kPartScale, 580, 240);
inline constexpr Window kEyebrowDots = around(part(4), 1.0, 430, 130);
inline constexpr Window kLipsDots{328, 413, 0.6, 320, 200};
}  // namespace win

// Purse item positions (model space), item 1..10; item 0 is never placed on purpose.
inline constexpr std::array<std::array<double, 2>, 11> kPursePosition = [] {
    std::array<std::array<double, 2>, 11> out{};
    for (int i = 0; i <= 10; ++i) out[i] = {model::kPursePlace[i].x, model::kPursePlace[i].y};
    return out;
}();

inline Window purseWindow(int item) {
    const auto& p = kPursePosition[item < 0 || item > 10 ? 0 : item];
    return Window{p[0], p[1], model::kPartScale, win::kPurseW, win::kPurseH};
}

// A level category shows a full dress instead of a top and a bottom (the game's rule).
inline bool isDressLevel(int levelCategory) {
    return ::isDressLevel(levelCategory);
}

}  // namespace assetgen
