// Where the model's pictures sit: each part picture is a window onto the model layer's own
// coordinates (model space), centred on the part's position, one pixel spanning `scale` units
// (the node scale the game gives the part). Drawing code works in model space through this.
#pragma once

#include <array>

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
inline constexpr View kFarView{0.23, 3, 400};
inline constexpr View kMakeupView{1.0, 0, 0};
inline constexpr View kDressView{0.75, -35, 120};

namespace win {
// Body layers (node scale 2).
inline constexpr Window kBody{271, -1024, 2, 640, 2048};
inline constexpr Window kWhite{327, 606, 2, 200, 80};
inline constexpr Window kShadow{316, -2895, 2, 320, 80};
// Clothes (node scale 2).
inline constexpr Window kTop{298.26, -1053.74, 2, 600, 1244};
inline constexpr Window kBottom{302.61, -1001.57, 2, 376, 1800};
inline constexpr Window kDress{354.78, -1158.09, 2, 576, 1660};
// Face and accessory parts (node scale 0.85).
inline constexpr Window kHair{317, 341, 0.85, 780, 1756};
inline constexpr Window kEyeball{326, 606, 0.85, 500, 210};
inline constexpr Window kEyebrow{326, 673, 0.85, 500, 150};
inline constexpr Window kLips{331, 408, 0.85, 305, 180};
inline constexpr Window kEyelash{327, 611, 0.85, 580, 240};
inline constexpr Window kEyeShadow{326, 618, 0.85, 560, 240};
inline constexpr Window kBlush{335, 533, 0.85, 640, 280};
inline constexpr Window kEarring{331, 466, 0.85, 640, 420};
inline constexpr Window kNecklace{330, 127, 0.85, 480, 420};
inline constexpr Window kShoes{301, -2859, 0.85, 580, 330};
inline constexpr Window kHeadItem{336, 900, 0.85, 750, 520};
inline constexpr Window kGoggles{322, 608, 0.85, 620, 280};
inline constexpr Window kTattoo{503, -2433, 0.85, 300, 300};
inline constexpr int kPurseW = 360, kPurseH = 440;
// Painting outlines: blush and eye outlines at 0.85 on their parts, the brow outline at 1.0,
// the lips outline at the interface scale 0.6.
inline constexpr Window kBlushDots{335, 533, 0.85, 640, 280};
inline constexpr Window kEyelashDots{327, 611, 0.85, 580, 240};
inline constexpr Window kEyebrowDots{326, 673, 1.0, 430, 130};
inline constexpr Window kLipsDots{328, 413, 0.6, 320, 200};
}  // namespace win

// Purse item positions (model space), item 1..10; item 0 is never placed on purpose.
inline constexpr std::array<std::array<double, 2>, 11> kPursePosition{{{0, 0},
                                                                       {-247, -1140},
                                                                       {669, -760},
                                                                       {661, -776},
                                                                       {663, -811},
                                                                       {672, -779},
                                                                       {658, -742},
                                                                       {681, -731},
                                                                       {-244, -1084},
                                                                       {719, -700},
                                                                       {639, -770}}};

inline Window purseWindow(int item) {
    const auto& p = kPursePosition[item < 0 || item > 10 ? 0 : item];
    return Window{p[0], p[1], 0.85, win::kPurseW, win::kPurseH};
}

// A level category shows a full dress instead of a top and a bottom.
inline bool isDressLevel(int levelCategory) {
    return levelCategory == 2 || levelCategory == 5;
}

}  // namespace assetgen
