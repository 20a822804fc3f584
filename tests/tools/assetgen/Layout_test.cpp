// The pictures fit the game's layout (sizes against positions and scales) and the model's part
// pictures put their art where the body's features are.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Manifest.h"
#include "harness/assets/Decoders.h"

using assetgen::Window;

namespace {

std::string pack(const std::string& name) {
    return std::string(ROUGELINE_ASSET_DIR) + "/" + name;
}

const assetgen::Entry& entry(const std::string& name) {
    const assetgen::Entry* e = assetgen::findEntry(name);
    if (!e) ADD_FAILURE() << name << " is not in the manifest";
    static const assetgen::Entry none{};
    return e ? *e : none;
}

TEST(AssetLayout, SizesFitWhereTheGamePutsThem) {
    struct Rule {
        const char* what;
        std::function<bool()> holds;
    };
    auto w = [](const char* n) { return double(entry(n).width); };
    auto h = [](const char* n) { return double(entry(n).height); };
    const Rule rules[] = {
        {"dimmer covers the design frame",
         [&] { return w("Black_Screen.png") >= 640 && h("Black_Screen.png") >= 1136; }},
        {"face clips replace the dimmer at its size",
         [&] {
             return w("MDV_Face_Black_Clip.png") == w("Black_Screen.png") &&
                    h("MDV_Face_Black_Clip_1.png") == h("Black_Screen.png");
         }},
        {"item strip panel spans the screen at 0.6", [&] { return w("MV_Panel.png") * 0.6 >= 640; }},
        {"item slots 165 apart do not overlap", [&] { return w("MV_Bottom_Box.png") <= 165; }},
        {"eleven dress-up slots fit the scrolling area (12 slot widths past slot 10 at 1745)",
         [&] { return 12 * w("MV_Bottom_Box.png") >= 1745 + w("MV_Bottom_Box.png") / 2; }},
        {"category buttons 165 apart fit the side strip",
         [&] { return h("MV_M_1.png") <= 165 && w("MV_D_1.png") <= 200; }},
        {"side panel holds the 200-wide strip", [&] { return w("MV_Verticle_Panel.png") >= 200; }},
        {"level path page spans the strip width at 0.5", [&] { return w("LS_Level_Page.png") * 0.5 >= 640; }},
        {"level path page covers level 1 (y 390) to level 8 (y 2065)",
         [&] {
             double half = h("LS_Level_Page.png") * 0.5 / 2;
             return 1168 - half <= 390 - 60 && 1168 + half >= 2065 + 60;
         }},
        {"line progress spans the page's width on the same centre, so its road lies on the page's",
         [&] { return w("LS_Level_Line_Progress.png") == w("LS_Level_Page.png"); }},
        {"the gold line, filled from its bottom at 4 % a win, reaches level n as it unlocks (3 n wins)",
         [&] {
             const double levelY[8] = {390, 625, 893, 1145, 1390, 1630, 1870, 2065};
             const double line = h("LS_Level_Line_Progress.png") * 0.5;  // units at scale 0.5
             for (int n = 1; n <= 8; ++n) {
                 const double reached = 1168 - line / 2 + 0.12 * n * line;
                 if (std::abs(reached - levelY[n - 1]) > 50) return false;
             }
             return true;
         }},
        {"bar fills share their trough's frame",
         [&] {
             return w("LD_Progress_Up.png") == w("LD_Progress_Back.png") &&
                    h("LD_Progress_Up.png") == h("LD_Progress_Back.png") &&
                    w("MV_Progress_Up.png") == w("MV_Progress_Back.png");
         }},
        {"OK button lies inside the unlock popup (220 below its centre)",
         [&] { return h("LS_Unlock_Popup.png") / 2 - 220 - h("BT_Ok.png") / 2 >= 0; }},
        {"settings popup's close button at (590, 600) sits on its top-right corner, over the card",
         [&] {
             return w("BT_Setting_Popup.png") >= 590 + w("BT_CLOSE.png") / 2 - 10 &&
                    h("BT_Setting_Popup.png") >= 600 - h("BT_CLOSE.png") / 2 + 10 &&
                    h("BT_Setting_Popup.png") <= 600 + h("BT_CLOSE.png") / 2;
         }},
        {"exit popup holds MORE at x 540",
         [&] { return w("BT_EXIT_POPUP.png") >= 540 + w("BT_MORE1.png") / 2; }},
        {"coin popup holds its close button at x 1000",
         [&] { return w("MV_Coin_Popup.png") >= 1000 + w("BT_CLOSE.png") / 2; }},
        // The unlock bar sits at y 62 at 0.6 on a layer whose bottom edge is the screen's on every
        // shape; its buttons, 52 above the bar's bottom edge, keep their own size on screen.
        {"the unlock bar's buttons lie wholly above the screen's bottom edge",
         [&] {
             const double buttonCentre = 62 + 0.6 * (52 - h("MV_Coin_Popup.png") / 2);
             return buttonCentre - std::max(h("MV_Coin_Required.png"), h("MV_Watch_AD.png")) / 2 >= 0;
         }},
        {"the unlock bar's buttons fit under its title, side by side",
         [&] {
             const double reach = 52 + 0.5 * h("MV_Coin_Required.png") / 0.6;  // bar pixels
             return reach <= h("MV_Coin_Popup.png") - 60 &&
                    360 + 0.5 * w("MV_Coin_Required.png") / 0.6 <= 760 - 0.5 * w("MV_Watch_AD.png") / 0.6;
         }},
        // The reward popup (at the centre, 0.6) opens over the trophy bar (at (320, 462), 0.6),
        // whose cup sits on the bar's left end: both stay inside the popup's card (6 px inset).
        {"the trophy bar and its cup lie inside the reward popup",
         [&] {
             const double halfReach = w("MV_Progress_Back.png") / 2 + w("MV_Trophy.png") / 2;
             const double cupBottom =
                 462 - 0.6 * h("MV_Progress_Back.png") / 2 + 0.6 * (30 - h("MV_Trophy.png") / 2);
             const double barTop = 462 + 0.6 * h("MV_Progress_Back.png") / 2;
             const double popupHalfH = 0.6 * (h("MDV_Rewad_Double_Popup.png") / 2 - 6);
             return halfReach <= w("MDV_Rewad_Double_Popup.png") / 2 - 6 && cupBottom >= 568 - popupHalfH &&
                    barTop <= 568 + popupHalfH;
         }},
        {"settings and back buttons 75 apart at 0.6 do not overlap",
         [&] { return w("BT_SETTING.png") * 0.6 <= 75 && w("BT_Back_Button.png") * 0.6 <= 75; }},
        {"chat bubbles 65 apart do not overlap", [&] { return h("MDV_Chat_1.png") <= 65; }},
        {"avatar name label 175 below the centre lies on the picture",
         [&] { return h("CS_AVATAR_1.png") / 2 >= 175 + 28; }},
        {"timer label 100 above the centre lies on the picture",
         [&] { return h("MV_Timer.png") / 2 >= 100 + 28; }},
        {"backgrounds fill the design frame",
         [&] {
             for (const char* n :
                  {"LD_BG.png", "LS_BG.png", "LSA_BG.png", "MV_BG_1.png", "MV_BG_5.png", "AS_BG_1.png"}) {
                 if (w(n) < 640 || h(n) < 1136) return false;
             }
             return true;
         }},
        // A 4:3 screen (768 x 1024): the display fit scales scenes by 0.751 in x about the
        // centre, so a full-screen picture needs 640 / 0.751 = 852 units across.
        {"backgrounds and the dimmer fill a 4:3 screen",
         [&] {
             const double scaleX = (1024.0 * 640.0) / (768.0 * 1136.0);
             for (const char* n :
                  {"LD_BG.png", "LS_BG.png", "LSA_BG.png", "MV_BG_1.png", "MV_BG_5.png", "Black_Screen.png",
                   "MDV_Face_Black_Clip.png", "MDV_Face_Black_Clip_1.png", "AS_BG_1.png", "AS_BG_2.png"}) {
                 if (w(n) * scaleX < 640) return false;
             }
             return true;
         }},
        // A 20:9 screen (1080 x 2400) with a 50-unit banner: the scene layer is squeezed to
        // (640 / 1080) / (1136 / 2400) x (1 - 50 / 1136) about its bottom edge, so a picture at
        // (320, 568) on it (the level selection's guided-run dimmer, the play backdrops) must
        // reach from layer y 0 up to 1136 divided by that.
        {"backgrounds and the dimmer fill a 20:9 screen with the banner up",
         [&] {
             const double scaleY = (1080.0 * 1136.0) / (2400.0 * 640.0) * (1 - 50.0 / 1136.0);
             for (const char* n :
                  {"LD_BG.png", "LS_BG.png", "LSA_BG.png", "MV_BG_1.png", "MV_BG_5.png", "Black_Screen.png",
                   "MDV_Face_Black_Clip.png", "MDV_Face_Black_Clip_1.png", "AS_BG_1.png", "AS_BG_2.png"}) {
                 if (568 - h(n) / 2 > 0 || 568 + h(n) / 2 < 1136 / scaleY) return false;
             }
             return true;
         }},
        {"body picture holds the figure from the head (y 1000) to the feet (y -3050)",
         [&] {
             double half = h("MV_Body.png") * assetgen::win::kBody.scale / 2;
             return assetgen::win::kBody.cy - half <= -3050 && assetgen::win::kBody.cy + half >= 1000;
         }},
    };
    for (const Rule& r : rules) EXPECT_TRUE(r.holds()) << r.what;
}

// Where a label's digits land: the ink box of `text` in the pack's label font at `size`, as the
// game lays a label out (its picture is the advance wide and the line high, centred on the
// label's position; baseline at the ascent). x right, y down, from the picture's centre.
struct Ink {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Ink labelInk(const std::string& text, double size) {
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream f(pack("IMPACT.TTF"), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
    }();
    stbtt_fontinfo info{};
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        ADD_FAILURE() << "IMPACT.TTF does not load";
        return {};
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const double lineHeight = std::ceil((ascent - descent) * scale), baseline = std::lround(ascent * scale);
    Ink ink{1e9, 1e9, -1e9, -1e9};
    float pen = 0;
    int previous = 0;
    for (char c : text) {
        const int glyph = stbtt_FindGlyphIndex(&info, c);
        if (previous) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, pen - std::floor(pen), 0, &x0, &y0, &x1,
                                        &y1);
        const double left = std::floor(pen);
        ink = {std::min(ink.x0, left + x0), std::min(ink.y0, baseline + y0), std::max(ink.x1, left + x1),
               std::max(ink.y1, baseline + y1)};
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += scale * static_cast<float>(advance);
        previous = glyph;
    }
    const double w = std::ceil(pen);
    return {ink.x0 - w / 2, ink.y0 - lineHeight / 2, ink.x1 - w / 2, ink.y1 - lineHeight / 2};
}

// The counters' numbers (IMPACT.TTF 55 at the picture's centre + (25, 5 up)) lie on their plates
// with a margin, at the widest count each shows in play. The coin counter's plate is solid under
// its number: in the play scene's result it sits on the opponent's portrait card, whose face must
// not mix into the digits.
TEST(AssetLayout, CounterNumbersSitOnTheirPlates) {
    struct Case {
        const char* file;
        const char* widest;
        int minAlpha;
    };
    const Case cases[] = {
        {"LS_Coin_Panel.png", "3000", 250},
        {"LS_Trophy_Panel.png", "288", 60},
    };
    constexpr int kMargin = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto img = packtest::loadPng(pack(c.file));
        ASSERT_TRUE(img.has_value());
        const Ink ink = labelInk(c.widest, 55);
        const double cx = img->width / 2.0 + 25, cy = img->height / 2.0 - 5;
        int weakest = 255, wx = 0, wy = 0;
        for (int y = int(std::floor(cy + ink.y0)) - kMargin; y <= int(std::ceil(cy + ink.y1)) + kMargin;
             ++y) {
            for (int x = int(std::floor(cx + ink.x0)) - kMargin; x <= int(std::ceil(cx + ink.x1)) + kMargin;
                 ++x) {
                if (img->alpha(x, y) < weakest) {
                    weakest = img->alpha(x, y);
                    wx = x;
                    wy = y;
                }
            }
        }
        EXPECT_GE(weakest, c.minAlpha)
            << "under \"" << c.widest << "\" at picture (" << wx << ", " << wy << ")";
    }
}

// On a tall screen the level selection's top bar comes down over the path, and the trophy counter
// (at (355, 1070) at 0.6, lifted by the display fit's offset) passes over level 4's threshold tag,
// whose number is drawn at (346, 1205) (level 4 at (280, 1145), its tag at + (100, 100) and the
// number at + (10, 0), all at 0.6) in IMPACT.TTF 45. Wherever it lands on the counter, the
// counter is see-through there: no rim, no cup, no solid plate over the tag's number. Both lie on
// the scene layer, so a banner (which squeezes that layer) does not move one against the other.
TEST(AssetLayout, LevelFourTagReadsThroughTheTrophyCounterOnEveryShape) {
    auto img = packtest::loadPng(pack("LS_Trophy_Panel.png"));
    ASSERT_TRUE(img.has_value());
    struct Screen {
        const char* name;
        double width, height;
    };
    const Screen screens[] = {
        {"640 x 1136", 640, 1136},
        {"20:9 (1080 x 2400)", 1080, 2400},
        {"19.5:9 (1080 x 2340)", 1080, 2340},
        {"4:3 (768 x 1024)", 768, 1024},
    };
    const Ink ink = labelInk("144", 45);
    constexpr double kScale = 0.6, kTagX = 346, kTagY = 1205;
    constexpr int kMargin = 2;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const double r = (s.height * 640) / (s.width * 1136);
        const double lift = r > 1 ? (r - 1) * 1136 * 0.5 : 0;
        const double counterY = 1070 + lift;
        // The tag's number in the counter picture's pixels (x right, y down from its top left).
        auto px = [&](double x) { return img->width / 2.0 + (kTagX + kScale * x - 355) / kScale; };
        auto py = [&](double y) { return img->height / 2.0 - (kTagY - kScale * y - counterY) / kScale; };
        int strongest = 0, sx = 0, sy = 0;
        for (int y = int(std::floor(py(ink.y0))) - kMargin; y <= int(std::ceil(py(ink.y1))) + kMargin; ++y) {
            for (int x = int(std::floor(px(ink.x0))) - kMargin; x <= int(std::ceil(px(ink.x1))) + kMargin;
                 ++x) {
                if (img->alpha(x, y) > strongest) {
                    strongest = img->alpha(x, y);
                    sx = x;
                    sy = y;
                }
            }
        }
        EXPECT_LE(strongest, 170) << "over \"144\" at counter picture (" << sx << ", " << sy << ")";
    }
}

// The level path scrolled to its top: the strip (view 640 x 1036, content 2300) shows content y
// c at 1036 - (2300 - c). The path page must reach up to the top panel's lower edge (the panel
// sits at y 1136 at scale 0.6 on the root layer; its art ends where its last opaque row is), or
// the room's backdrop shows through between them.
TEST(AssetLayout, ScrolledToTheTopThePathPageMeetsTheTopPanel) {
    auto panel = packtest::loadPng(pack("LS_Panel.png"));
    ASSERT_TRUE(panel.has_value());
    int lowest = -1;
    for (int y = panel->height - 1; y >= 0 && lowest < 0; --y)
        if (panel->alpha(panel->width / 2, y) > 128) lowest = y;
    ASSERT_GE(lowest, 0) << "the panel has no art down its middle";
    const double panelBottom = 1136 + 0.6 * (panel->height / 2.0 - (lowest + 1));
    const double pageTop = 1168 + entry("LS_Level_Page.png").height * 0.5 / 2;
    EXPECT_GE(1036 - (2300 - pageTop), panelBottom);
    // Scrolled to the bottom it reaches the strip's bottom edge too.
    EXPECT_LE(1168 - entry("LS_Level_Page.png").height * 0.5 / 2, 0);
}

// The level selection's top bar (y 1136 at scale 0.6 on the root layer) seen on each screen
// shape: its plum reaches the screen's top edge and spans the screen from side to side, so the
// level path never shows above or beside it. The display fit scales the scene layer by sx about
// x 320 and by sy about its bottom edge, and lifts the root layer by `lift`.
TEST(AssetLayout, TheTopPanelReachesTheTopAndSidesOfEveryScreen) {
    auto panel = packtest::loadPng(pack("LS_Panel.png"));
    ASSERT_TRUE(panel.has_value());
    struct Screen {
        const char* name;
        double width, height;  // pixels
        double banner;         // design units of a top banner, 0 when none is up
    };
    const Screen screens[] = {
        {"640 x 1136", 640, 1136, 0},          {"640 x 1136, banner up", 640, 1136, 50},
        {"20:9 (1080 x 2400)", 1080, 2400, 0}, {"20:9 (1080 x 2400), banner up", 1080, 2400, 50},
        {"4:3 (768 x 1024)", 768, 1024, 0},    {"4:3 (768 x 1024), banner up", 768, 1024, 50},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const double r = (s.height * 640) / (s.width * 1136);
        const double sx = r > 1 ? 1 : r, fitY = r > 1 ? 1 / r : 1;
        const double sy = fitY * (1 - s.banner / 1136);
        const double lift = (1 / fitY - 1) * 1136 * 0.5;
        // The screen's top edge and its sides in the root layer's units, then in the picture's
        // pixels (x right from its left edge, y down from its top edge).
        const double topY = 1136 / sy - lift;
        const double leftX = 320 - 320 / sx, rightX = 320 + 320 / sx;
        auto px = [&](double x) { return panel->width / 2.0 + (x - 320) / 0.6; };
        const double py = panel->height / 2.0 - (topY - 1136) / 0.6;
        const bool reaches = py >= 0, spans = px(leftX) >= 0 && px(rightX) <= panel->width;
        EXPECT_TRUE(reaches) << "the picture ends " << -py * 0.6 << " units below the screen's top";
        EXPECT_TRUE(spans) << "the picture is " << 640 / sx - panel->width * 0.6
                           << " units narrower than the screen";
        if (!reaches || !spans) continue;
        const int row = static_cast<int>(py), mid = panel->height / 2 - 20;
        for (int x : {static_cast<int>(px(leftX)), panel->width / 2, static_cast<int>(px(rightX)) - 1}) {
            EXPECT_GT(panel->alpha(x, row), 128) << "plum at the screen's top, picture x " << x;
            EXPECT_GT(panel->alpha(x, mid), 128) << "plum above the hem, picture x " << x;
        }
    }
}

// Alpha of a picture at a model-space point through its window.
int alphaAt(const packtest::Image& img, const Window& win, double x, double y) {
    double px = win.w / 2.0 + (x - win.cx) / win.scale, py = win.h / 2.0 - (y - win.cy) / win.scale;
    return img.alpha(int(px), int(py));
}

TEST(AssetLayout, PartPicturesDrawOnTheirFeatures) {
    namespace w = assetgen::win;
    struct Probe {
        std::string file;
        Window win;
        double x, y;
        bool opaque;  // true: art must be there; false: must be clear
        const char* what;
        double r = 0;  // search radius in model units: some pixel (opaque) or every pixel (clear)
    };
    std::vector<Probe> probes = {
        {"MV_Body.png", w::kBody, 224, 608, false, "left eye opening is clear"},
        {"MV_Body.png", w::kBody, 435, 608, false, "right eye opening is clear"},
        {"MV_Body.png", w::kBody, 330, 530, true, "nose is skin"},
        {"MV_Body.png", w::kBody, 331, -600, true, "waist is skin"},
        {"MV_Body.png", w::kBody, 214, -2840, true, "left foot"},
        {"MV_Body.png", w::kBody, 668, -668, true, "right hand at the purses"},
        {"MV_Body.png", w::kBody, -218, -995, true, "left hand at the purses"},
        {"MV_White_Part.png", w::kWhite, 224, 608, true, "white of the left eye"},
        {"MV_White_Part.png", w::kWhite, 435, 608, true, "white of the right eye"},
        {"MV_Hand_Front.png", w::kBody, 668, -668, true, "front hand"},
        {"MV_Hand_Front.png", w::kBody, 331, -600, false, "hands only"},
        {"MV_Shadow.png", w::kShadow, 316, -2895, true, "floor shadow under the feet"},
        {"MV_Lips_0.png", w::kLips, 331, 395, true, "natural lips"},
        {"MV_Blush_0.png", w::kBlush, 208, 492, false, "blush 0 is clear"},
        {"MV_Blush_1.png", w::kBlush, 208, 492, true, "blush on the left cheek"},
        {"MV_EyeShadow_0.png", w::kEyeShadow, 224, 650, false, "eye shadow 0 is clear"},
        {"MV_Shoes_0.png", w::kShoes, 330, -2850, false, "shoes 0 is clear", 200},
        {"MV_Tattoo_0.png", w::kTattoo, 462, -2420, false, "tattoo 0 is clear", 100},
    };
    for (int i = 1; i <= 10; ++i) {
        std::string n = std::to_string(i);
        probes.push_back({"MV_Eyeball_" + n + ".png", w::kEyeball, 228, 606, true, "iris in the left eye"});
        probes.push_back(
            {"MV_Eyeball_" + n + ".png", w::kEyeball, 224, 680, false, "iris stays inside the eye"});
        probes.push_back({"MV_Lips_" + n + ".png", w::kLips, 331, 395, true, "lips"});
        probes.push_back(
            {"MV_Eyelash_" + n + ".png", w::kEyelash, 224, 643, true, "lash line on the left upper lid"});
        probes.push_back({"MV_Eyebrow_" + n + ".png", w::kEyebrow, 225, 692, true, "left brow", 22});
        probes.push_back(
            {"MV_EyeShadow_" + n + ".png", w::kEyeShadow, 230, 655, true, "shadow on the left lid"});
        probes.push_back({"MV_Blush_" + n + ".png", w::kBlush, 447, 482, true, "blush on the right cheek"});
        probes.push_back({"MV_Hair_" + n + ".png", w::kHair, 330, 600, false, "hair leaves the face clear"});
        probes.push_back({"MV_Hair_" + n + ".png", w::kHair, 330, 985, true, "hair covers the crown"});
        probes.push_back({"MV_Shoes_" + n + ".png", w::kShoes, 214, -2880, true, "shoe on the left foot"});
        probes.push_back(
            {"MV_Tattoo_" + n + ".png", w::kTattoo, 462, -2420, true, "tattoo on the right calf", 30});
        probes.push_back({"MV_Goggles_" + n + ".png", w::kGoggles, 224, 606, true, "lens over the left eye"});
        probes.push_back({"MV_Purse_" + n + ".png", assetgen::purseWindow(i), assetgen::kPursePosition[i][0],
                          assetgen::kPursePosition[i][1], true, "purse body at its position"});
        for (int k = 1; k <= 5; ++k) {
            std::string kn = std::to_string(k) + "_" + n;
            probes.push_back({"MV_Top_" + kn + ".png", w::kTop, 331, -300, true, "top covers the chest"});
            probes.push_back(
                {"MV_Bottom_" + kn + ".png", w::kBottom, 331, -900, true, "bottom covers the hips"});
            probes.push_back(
                {"MV_Dress_Use_" + kn + ".png", w::kDress, 331, -300, true, "dress covers the chest"});
            probes.push_back(
                {"MV_Dress_Use_" + kn + ".png", w::kDress, 331, -1200, true, "dress covers the hips"});
        }
    }
    for (const Probe& p : probes) {
        auto img = packtest::loadPng(pack(p.file));
        ASSERT_TRUE(img.has_value()) << p.file;
        int a = alphaAt(*img, p.win, p.x, p.y);
        // Within the radius: the strongest pixel for art, the strongest for clear areas too.
        for (double dy = -p.r; dy <= p.r; dy += 2) {
            for (double dx = -p.r; dx <= p.r; dx += 2) {
                if (dx * dx + dy * dy <= p.r * p.r) a = std::max(a, alphaAt(*img, p.win, p.x + dx, p.y + dy));
            }
        }
        if (p.opaque) {
            EXPECT_GT(a, 100) << p.file << ": " << p.what << " (alpha " << a << ")";
        } else {
            EXPECT_LT(a, 8) << p.file << ": " << p.what << " (alpha " << a << ")";
        }
    }
}

TEST(AssetLayout, InterfacePicturesHaveTheirHotSpots) {
    struct Probe {
        const char* file;
        double fx, fy;  // fraction of the picture's size (0, 0 = top left)
        int minAlpha, maxAlpha;
        const char* what;
    };
    const Probe probes[] = {
        {"Hand_indication.png", 0.6, 0.02, 150, 255, "fingertip at the top edge, 60 % across"},
        {"Hand_indication.png", 0.1, 0.02, 0, 5, "nothing else at the top edge"},
        {"Dummy.png", 0.5, 0.5, 240, 255, "brush centre is solid"},
        {"Dummy.png", 0.02, 0.02, 0, 5, "brush corners are clear"},
        {"Black_Screen.png", 0.5, 0.5, 100, 230, "dimmer is semi-opaque"},
        {"Black_Screen.png", 0.02, 0.98, 100, 230, "dimmer reaches the corners"},
        {"Arrow_Indication.png", 0.5, 0.97, 150, 255, "arrow foot on the bottom edge (its anchor)"},
        // On a tall screen the level selection's trophy counter passes over level 4's threshold
        // tag; the coin counter passes over nothing there and lands on a portrait card in play.
        {"LS_Trophy_Panel.png", 0.55, 0.5, 60, 170, "the number's plate is see-through"},
        {"LS_Coin_Panel.png", 0.55, 0.5, 250, 255, "the number's plate is solid"},
        // Tool tips sit where the game paints (the stamp point relative to the held tool).
        {"MV_Lipstick_Move_1.png", 0.64, 0.08, 150, 255, "lipstick tip"},
        {"MV_Blush_Move.png", 0.64, 0.05, 150, 255, "blush brush tip"},
        {"MV_Eyelash_Move.png", 0.64, 0.06, 150, 255, "mascara wand tip"},
        {"MV_Eyeshadow_Move.png", 0.553, 0.07, 150, 255, "applicator tip"},
        {"MV_Eyebrow_Move.png", 0.29, 0.063, 150, 255, "pencil point"},
    };
    for (const Probe& p : probes) {
        auto img = packtest::loadPng(pack(p.file));
        ASSERT_TRUE(img.has_value()) << p.file;
        int a = img->alpha(int(p.fx * (img->width - 1)), int(p.fy * (img->height - 1)));
        EXPECT_GE(a, p.minAlpha) << p.file << ": " << p.what;
        EXPECT_LE(a, p.maxAlpha) << p.file << ": " << p.what;
    }
    // Face clips: clear where the player paints, dark elsewhere (design points on a picture
    // centred at (320, 568)).
    struct Hole {
        const char* file;
        double x, y;
        bool clear;
    };
    const Hole holes[] = {
        {"MDV_Face_Black_Clip.png", 331, 410, true},   {"MDV_Face_Black_Clip.png", 330, 600, false},
        {"MDV_Face_Black_Clip.png", 320, 1000, false}, {"MDV_Face_Black_Clip_1.png", 330, 600, true},
        {"MDV_Face_Black_Clip_1.png", 210, 486, true}, {"MDV_Face_Black_Clip_1.png", 330, 300, false}};
    for (const Hole& h : holes) {
        auto img = packtest::loadPng(pack(h.file));
        ASSERT_TRUE(img.has_value()) << h.file;
        int a = img->alpha(int(h.x - 320 + img->width / 2.0), int(img->height / 2.0 - (h.y - 568)));
        if (h.clear) {
            EXPECT_LT(a, 8) << h.file << " at " << h.x << "," << h.y;
        } else {
            EXPECT_GT(a, 100) << h.file << " at " << h.x << "," << h.y;
        }
    }
}

}  // namespace
