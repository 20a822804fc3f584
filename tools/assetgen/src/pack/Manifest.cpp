// The manifest: every picture, particle file, font and sound the game names, numbered and
// formatted names expanded, with sizes chosen so the game's positions and scales line up.
#include "Manifest.h"

#include <cstdio>
#include <unordered_map>

#include "Geometry.h"

namespace assetgen {
namespace {

// Collects the assets as one ordered list of entries and answers lookups by file name. build
// passes a single Builder through the group functions, each of which appends to it; manifest keeps
// the finished list, findEntry indexes it and manifestText prints it. A picture's family is either
// its own literal name or a "%d" format with the numbers stored beside it, and drawPicture uses
// that string as its key. Renaming a family therefore means changing its key in the drawer modules
// as well.
class Builder {
public:
    std::vector<Entry> out;

    // A literal name is stored twice, as the file name and as the family, so such a picture needs
    // a drawer key of its own.
    void pic(const std::string& name, int w, int h, const std::string& what) {
        out.push_back({name, Kind::Picture, w, h, what, name});
    }
    // Takes only the pixel size from the window. Drawers that use the same window constant then
    // stay in step with the manifest when the window is resized.
    void pic(const std::string& name, const Window& win, const std::string& what) {
        pic(name, win.w, win.h, what);
    }
    // One picture per number of a "%d" family.
    template <typename WhatFn>
    void numbered(const std::string& format, int first, int last, int w, int h, WhatFn what) {
        // Both ends are included, and a first above last adds nothing. "LS_Lock_Item_%d.png" from
        // 1 to 8 gives eight entries that share one family and differ in n1.
        for (int n = first; n <= last; ++n) {
            out.push_back({fmt(format, n), Kind::Picture, w, h, what(n), format, n});
        }
    }
    // Only pictures have a pixel size; particle files, sounds and fonts carry 0 by 0, and
    // manifestText prints a word for their kind instead.
    void plist(const std::string& name, const std::string& what) {
        out.push_back({name, Kind::Particles, 0, 0, what, name});
    }
    void sound(const std::string& name, const std::string& what) {
        out.push_back({name, Kind::Sound, 0, 0, what, name});
    }
    void font(const std::string& name, const std::string& what) {
        out.push_back({name, Kind::Font, 0, 0, what, name});
    }

    // Passing b to a format with a single "%d" is fine, since snprintf ignores surplus arguments.
    // The format may hold at most two conversions, both for int, and a result over 127 characters
    // is cut.
    static std::string fmt(const std::string& format, int a, int b = 0) {
        char buf[128];
        std::snprintf(buf, sizeof buf, format.c_str(), a, b);
        return buf;
    }
};

std::string num(int n) {
    return std::to_string(n);
}

// Categories count from 1, so slot 0 is a blank filler. The texts only go into the descriptions,
// but the order must follow the category numbers.
const char* const kMakeupCategory[8] = {"",      "hair",    "lips",       "eyeball",
                                        "blush", "eyelash", "eye shadow", "eyebrow"};
// Numbered like kDressTrophies below, so an entry added to one table needs a partner in the other.
const char* const kDressCategory[10] = {"",          "top",      "bottom",  "shoes",   "purse",
                                        "head item", "necklace", "earring", "goggles", "tattoo"};
// Five level categories, numbered from 1. The category cards and the clothes loop index this
// table, so neither may run past 5.
const char* const kLevelSetting[6] = {"", "boutique", "beach", "garden party", "city night", "gala"};
// Trophies that open a category (0 = always open).
const int kMakeupTrophies[8] = {0, 0, 0, 0, 36, 0, 144, 108};
// By index, purse (4) opens at 216, head item (5) at 180, earring (7) at 72, goggles (8) at 252
// and tattoo (9) at 288.
const int kDressTrophies[10] = {0, 0, 0, 0, 216, 180, 0, 72, 252, 288};

// Lists the pictures of the menus and popups outside play. Full-screen ones take their size from
// kBackdrop, so a change there resizes them together.
void interfacePictures(Builder& b) {
    using std::string;
    // Loading screen.
    b.pic("LD_BG.png", kBackdrop.w, kBackdrop.h,
          "loading backdrop: pink-to-plum sky with soft bokeh, with bleed");
    b.pic("LD_Character_Rays.png", 1000, 1000, "gold sunburst rays swept in by the radial bar");
    b.pic("LD_Character.png", 600, 900, "the styled model from the waist up, smiling");
    b.pic("LD_Title.png", 900, 320, "title logo \"ROUGELINE\" with a lipstick swash");
    b.pic("LD_Progress_Back.png", 800, 90, "loading bar trough (plum, rounded)");
    // Must keep the trough's size, so that the fill can lie on it at the same position without an
    // offset.
    b.pic("LD_Progress_Up.png", 800, 90, "loading bar fill (pink-gold), same frame as the trough");
    b.pic("BT_MORE.png", 150, 150, "round button \"MORE\" with a grid of four squares");
    // Level selection.
    b.pic("LS_BG.png", kBackdrop.w, kBackdrop.h, "menu backdrop: cream room with pink curtains, with bleed");
    // Centred on the design frame's top edge at scale 0.6; its plum runs on up and out to the
    // sides so that it still reaches the screen's edges where the display fit shrinks the scene.
    b.pic("LS_Panel.png", kTopPanel.w, kTopPanel.h,
          "top bar across the screen edge (plum ribbon), with bleed");
    b.pic("LS_Trophy_Panel.png", 240, 90,
          "trophy counter: a tall see-through plum plate, a cup on a disc at its left end");
    b.pic("LS_Coin_Panel.png", 190, 84,
          "coin counter: a solid plum plate with a rim and shadow, a coin on its left end");
    b.pic("LS_Level_Page.png", 1280, 4880, "level path: winding pale road over hills and flowers");
    // As wide as the level page but 784 pixels shorter (4880 - 4096), so the two cannot match at
    // both the top and the bottom edge. Keep that in mind when changing either height.
    b.pic("LS_Level_Line_Progress.png", 1280, 4096, "the same road drawn in gold, revealed from the bottom");
    b.pic("LS_Unlock.png", 200, 200, "level button: round pink medallion");
    // The badge numbers run from 1 to 8, the same range as the prize cards below.
    b.numbered("LS_Lock_Item_%d.png", 1, 8, 130, 130,
               [](int n) { return "level " + num(n) + " badge: number " + num(n) + " on a heart"; });
    b.pic("LS_Trophy.png", 150, 76, "rose ribbon with a gold rim and cup behind a level's threshold number");
    // Frame 1 doubles as the resting button, so the shimmer proper is frames 2 to 22. One size for
    // the whole set keeps the button from jumping between frames.
    b.numbered("LS_Button_Frame_%d.png", 1, 22, 420, 160, [](int n) {
        return n == 1 ? string("big pink button frame, at rest")
                      : "big pink button frame, shimmer frame " + num(n) + " of 22";
    });
    b.pic("LS_Start.png", 260, 100, "caption \"PLAY\" for the big button");
    b.pic("LS_Unlock_Popup.png", 900, 800, "popup \"LEVEL UNLOCKED!\" with room for the prize");
    static const char* kLevelPrize[9] = {"",           "blush",  "earrings", "eyebrows", "eye shadow",
                                         "head items", "purses", "goggles",  "tattoos"};
    // The prizes stand in the order of the trophy tables, which rise by 36 per step: blush (1) at
    // 36, earrings (2) at 72, eyebrows (3) at 108, up to tattoos (8) at 288. kLevelPrize is
    // static, which is why the lambda can read it without a capture.
    b.numbered("LS_Unlock_Item_%d.png", 1, 8, 420, 320, [](int n) {
        return "level " + num(n) + " prize card: " + kLevelPrize[n] + " icon, \"LEVEL " + num(n) + "\"";
    });
    b.pic("BT_Ok.png", 240, 104, "button \"OK\" (teal)");
    // The opacity belongs to the picture itself, so showing it at less than full opacity dims less
    // than 62 %.
    b.pic("Black_Screen.png", kBackdrop.w, kBackdrop.h, "semi-opaque black dimmer (62 %) with bleed");
    // Mode and opponent selection.
    b.pic("CS_New_Game.png", 800, 200, "header ribbon \"NEW GAME\"");
    b.pic("CS_VS.png", 280, 280, "round \"VS\" badge with a lightning edge");
    // Number 1 is the player and 2 to 5 are the opponents, all in one size so that any of them
    // fits the same frame.
    b.numbered("CS_AVATAR_%d.png", 1, 5, 400, 460, [](int n) {
        return n == 1 ? string("player avatar: framed portrait with a name ribbon")
                      : "opponent avatar " + num(n) + ": a distinct friendly face, framed, name ribbon";
    });
    b.pic("CS_Lines.png", 1100, 600, "diagonal speed streaks behind the two contestants");
    // The card number is the level category, the same 1 to 5 that numbers the play backdrops and
    // the clothes.
    b.numbered("CS_BG_%d.png", 1, 5, 560, 760, [](int n) {
        return "level category card " + num(n) + ": the " + kLevelSetting[n] + " setting with its title";
    });
    // Versus intro.
    b.pic("AS_BG_1.png", kBackdrop.w, kBackdrop.h,
          "versus backdrop, player half (pink, upper left of a diagonal), with bleed");
    // Full backdrop size like the player half, so both can be placed at the same point and meet
    // along the diagonal.
    b.pic("AS_BG_2.png", kBackdrop.w, kBackdrop.h,
          "versus backdrop, opponent half (teal, lower right of a diagonal), with bleed");
    b.pic("AS_Text_S.png", 240, 300, "big letter \"S\" of VS (gold with plum outline)");
    b.pic("AS_Text_V.png", 260, 300, "big letter \"V\" of VS (gold with plum outline)");
    b.pic("AS_Effects.png", 760, 760, "comic burst star behind the VS letters");
    // Ad break.
    b.pic("LSA_BG.png", kBackdrop.w, kBackdrop.h, "ad-break backdrop (plum wash, shown at partial opacity)");
    b.numbered("LSA_Loading_Ad_%d.png", 1, 4, 240, 240,
               [](int n) { return "loading spinner frame " + num(n) + " of 4: three bouncing hearts"; });
    // Scene overlay.
    b.pic("BT_SETTING.png", 110, 110, "round settings button (gear)");
    b.pic("BT_Back_Button.png", 110, 110, "round back button (arrow left)");
    b.pic("Icon_Ad.png", 120, 120, "glowing frame marking where the icon ad sits, \"AD\" tag");
    // Short enough that its controls, placed from its bottom edge, clear the box banner under it;
    // the close button sits on the top-right corner.
    b.pic("BT_Setting_Popup.png", 640, 568, "settings popup: \"SETTINGS\", rows \"SOUND\" and \"MUSIC\"");
    // On and off share one size, so swapping the pictures does not move the switch.
    b.pic("BT_ON.png", 170, 80, "switch, on (teal, knob right, \"ON\")");
    b.pic("BT_OFF.png", 170, 80, "switch, off (grey, knob left, \"OFF\")");
    b.pic("BT_CLOSE.png", 90, 90, "round close button (white cross on pink)");
    // Its buttons, 120 above its bottom edge, clear the box banner under it.
    b.pic("BT_EXIT_POPUP.png", 660, 416, "exit popup: \"EXIT GAME?\" and a short question");
    b.pic("BT_YES.png", 190, 96, "button \"YES\" (pink)");
    b.pic("BT_NO.png", 190, 96, "button \"NO\" (teal)");
    b.pic("BT_MORE1.png", 100, 96, "small button \"MORE\" (gold)");
}

// Lists the pictures used while playing and judging. Besides single names it expands the category
// buttons, whose states and messages are derived from the category and trophy tables.
void playInterfacePictures(Builder& b) {
    using std::string;
    // kWhat has a blank slot 0 and five texts, so the range here must not go past 5. The wording
    // is fuller than in kLevelSetting, but the numbering is the same.
    b.numbered("MV_BG_%d.png", 1, 5, kBackdrop.w, kBackdrop.h, [](int n) {
        static const char* kWhat[6] = {"",
                                       "boutique: shelves, mirror and spotlights on a pink floor",
                                       "beach: sea, sun, palm and sand",
                                       "garden party: hedges, bunting, fairy lights and lawn",
                                       "city night: skyline with lit windows and a moon",
                                       "gala: red carpet, columns, curtains and chandelier"};
        return "play backdrop, level category " + num(n) + ", " + kWhat[n] + ", with bleed";
    });
    b.pic("MV_Coin_Popup.png", 1080, 200, "bottom popup \"UNLOCK THIS ITEM\" (room for two buttons)");
    // The price is part of the picture, so another price needs new art and not just a new number
    // in the game.
    b.pic("MV_Coin_Required.png", 210, 64, "button with a coin and \"2500\"");
    b.pic("MV_Watch_AD.png", 210, 64, "button \"WATCH AD\" with a play icon");
    b.pic("MV_Panel.png", 1080, 250, "item strip panel (cream with a pink rim), spans the screen at 0.6");
    // At equal scale the 136-pixel strip pictures leave (160 - 136) / 2 = 12 pixels of this slot
    // visible on each side.
    b.pic("MV_Bottom_Box.png", 160, 160, "item slot: rounded white box");
    // Same size as the plain slot, so it can take its place without shifting the item.
    b.pic("MV_Selected_Icon.png", 160, 160, "item slot, chosen: gold rim and glow");
    b.pic("MV_Verticle_Panel.png", 210, 1080, "side panel behind the category buttons");
    // Adds four pictures per makeup category: normal, chosen, locked and the locked message. The
    // limit of 7 matches the last index of both makeup tables.
    for (int c = 1; c <= 7; ++c) {
        string cat = kMakeupCategory[c];
        // The name is spelled out but the family is the "%d" form, so one drawer serves the seven
        // buttons and reads the category from n1. For c = 4 this gives MV_M_4.png, described as
        // the blush icon.
        b.out.push_back({"MV_M_" + num(c) + ".png", Kind::Picture, 150, 150,
                         "makeup category button: " + cat + " icon", "MV_M_%d.png", c});
        b.out.push_back({"MV_Selected_M_" + num(c) + ".png", Kind::Picture, 150, 150,
                         "makeup category button, chosen: " + cat + " icon on pink", "MV_Selected_M_%d.png",
                         c});
        b.out.push_back({"MV_Lock_M_" + num(c) + ".png", Kind::Picture, 150, 150,
                         "makeup category button, locked: grey " + cat + " icon with a padlock",
                         "MV_Lock_M_%d.png", c});
        // A threshold of 0 would make an odd message, so it becomes "COLLECT MORE". Category 4
        // reads "COLLECT 36", category 2 "COLLECT MORE".
        b.out.push_back(
            {"MV_Trophy_Popup_M_" + num(c) + ".png", Kind::Picture, 420, 180,
             "locked message bubble: \"" +
                 (kMakeupTrophies[c] ? "COLLECT " + num(kMakeupTrophies[c]) : string("COLLECT MORE")) +
                 "\" trophies to open " + cat,
             "MV_Trophy_Popup_M_%d.png", c});
    }
    // The same four pictures for the nine dress-up categories. For d = 7 the message reads
    // "COLLECT 72" and names the earring.
    for (int d = 1; d <= 9; ++d) {
        string cat = kDressCategory[d];
        b.out.push_back({"MV_D_" + num(d) + ".png", Kind::Picture, 150, 150,
                         "dress-up category button: " + cat + " icon", "MV_D_%d.png", d});
        b.out.push_back({"MV_Selected_D_" + num(d) + ".png", Kind::Picture, 150, 150,
                         "dress-up category button, chosen: " + cat + " icon on pink", "MV_Selected_D_%d.png",
                         d});
        b.out.push_back({"MV_Lock_D_" + num(d) + ".png", Kind::Picture, 150, 150,
                         "dress-up category button, locked: grey " + cat + " icon with a padlock",
                         "MV_Lock_D_%d.png", d});
        b.out.push_back(
            {"MV_Trophy_Popup_D_" + num(d) + ".png", Kind::Picture, 420, 180,
             "locked message bubble: \"" +
                 (kDressTrophies[d] ? "COLLECT " + num(kDressTrophies[d]) : string("COLLECT MORE")) +
                 "\" trophies to open " + cat,
             "MV_Trophy_Popup_D_%d.png", d});
    }
    // Stands in for the bottom icon of category 2 on dress levels. The name is literal, so its
    // family is "MV_D_2_1.png" and the drawer for "MV_D_%d.png" is not used for it.
    b.pic("MV_D_2_1.png", 150, 150, "dress-up category button: dress icon (dress levels)");
    b.pic("MV_Selected_D_2_1.png", 150, 150, "dress-up category button, chosen: dress icon on pink");
    b.pic("MV_Makeup.png", 150, 150, "phase button \"MAKEUP\" with a lipstick");
    b.pic("MV_Dress.png", 150, 150, "phase button \"DRESS UP\" with a hanger");
    b.pic("Move_Item_Panel.png", 190, 340, "tool tray on the left edge: rounded shelf");
    // Starts at 0, giving eleven tools to match the lip items 0 to 10, where 0 is the natural
    // shade.
    b.numbered("MV_Lipstick_Move_%d.png", 0, 10, 150, 300, [](int n) {
        return n == 0 ? string("lipstick tool, natural shade (tip at the top)")
                      : "lipstick tool, shade " + num(n) + " (tip at the top)";
    });
    b.pic("MV_Blush_Move.png", 150, 300, "blush brush tool with a compact (bristles at the top)");
    b.pic("MV_Eyelash_Move.png", 150, 300, "mascara wand tool (wand tip at the top)");
    b.pic("MV_Eyeshadow_Move.png", 150, 280, "eye shadow applicator tool (sponge tip at the top)");
    b.pic("MV_Eyebrow_Move.png", 150, 380, "eyebrow pencil tool (point near the top left)");
    // The soft edge lies in the alpha channel alone; the colour stays white up to the rim.
    b.pic("Dummy.png", 44, 44, "soft round brush: white, alpha falls off to the rim (paint stamp)");
    b.pic("MDV_Shade.png", 500, 200, "soft spotlight pool on the floor under the model");
    b.pic("BT_Preview.png", 220, 110, "button \"PREVIEW\" with an eye");
    b.pic("BT_Submit.png", 360, 130, "button \"SUBMIT\" (gold)");
    b.pic("MDV_Not_Enough_Coin.png", 700, 560, "popup \"NOT ENOUGH COINS\" with an empty purse");
    b.pic("MV_Timer.png", 300, 340, "judging timer card: display at the top, stopwatch below");
    // kLine is indexed by the bubble number, so more bubbles need more lines in the table first.
    b.numbered("MDV_Chat_%d.png", 1, 5, 320, 60, [](int n) {
        static const char* kLine[6] = {"",        "Gorgeous look!", "Love the hair!", "So stylish!",
                                       "Queen!!", "That outfit!"};
        return string("audience chat bubble: \"") + kLine[n] + "\"";
    });
    // Four faces behind a blank slot 0; the upper limit has to stay within kFace.
    b.numbered("MDV_Emoji_%d.png", 1, 4, 64, 64, [](int n) {
        static const char* kFace[5] = {"", "heart eyes", "red heart", "star", "kiss"};
        return string("emoji: ") + kFace[n];
    });
    b.pic("MDV_You_Win.png", 820, 320, "result banner \"YOU WIN!\" (gold ribbon)");
    b.pic("MDV_You_Lose.png", 820, 320, "result banner \"YOU LOSE\" (plum ribbon)");
    // Frame 1 is the closed box, and the equal frame size keeps the box in place while it opens.
    b.numbered("MDV_Gift_%d.png", 1, 5, 400, 400, [](int n) {
        return n == 1 ? string("gift box, closed") : "gift box opening, frame " + num(n) + " of 5";
    });
    b.pic("MDV_Gift_Ray.png", 900, 900, "golden rays behind the open gift (rotates)");
    b.pic("BT_Get_Coin.png", 300, 110, "button \"GET\" with a coin");
    b.pic("Coin.png", 90, 90, "gold coin with a star (also the item lock badge)");
    b.pic("MV_Progress_Back.png", 420, 90, "trophy progress trough");
    // Same size as the trough for the same reason as on the loading bar: both are placed at one
    // position.
    b.pic("MV_Progress_Up.png", 420, 90, "trophy progress fill (gold), same frame as the trough");
    b.pic("MV_Trophy.png", 120, 120, "gold trophy cup");
    b.pic("MDV_Rewad_Double_Popup.png", 600, 640,
          "win reward popup: \"REWARD\", coin amount area, check box \"2X WITH AD\"");
    b.pic("MDV_Reward_Enable.png", 400, 70, "check mark for the double-reward box (left end)");
    b.pic("BT_HOME_STN.png", 150, 150, "round home button (house)");
    // This and the three outlines below take their size from the windows their drawers use in
    // model space, so the dots keep their place on the face when a window changes.
    b.pic("MDV_Lips_Line_Indication.png", win::kLipsDots, "dotted outline of the lips (paint here)");
    b.pic("Blush_Dotline.png", win::kBlushDots, "dotted outlines of both cheeks (paint here)");
    b.pic("Eyelash_Dotline.png", win::kEyelashDots, "dotted outlines of both upper eyelids (paint here)");
    b.pic("Eyebrow_Dotline.png", win::kEyebrowDots, "dotted outlines of both brows (paint here)");
    // Both dimmers have the full backdrop size and differ in where the hole lies, so one can
    // replace the other without being moved.
    b.pic("MDV_Face_Black_Clip.png", kBackdrop.w, kBackdrop.h, "dimmer with a clear soft hole over the lips");
    b.pic("MDV_Face_Black_Clip_1.png", kBackdrop.w, kBackdrop.h,
          "dimmer with a clear soft hole over the face (y 450-730)");
    b.pic("Hand_indication.png", 150, 190, "pointing hand, fingertip at the top edge 60 % across");
    b.pic("Round_Indication.png", 160, 160, "pulsing ring indicator");
    b.pic("Arrow_Indication.png", 100, 140, "arrow indicator pointing up (anchored at its foot)");
    // Particle textures.
    b.pic("Particle_Dot.png", 64, 64, "particle: soft white dot");
    b.pic("Particle_Star.png", 64, 64, "particle: white four-point sparkle");
    b.pic("Particle_Heart.png", 64, 64, "particle: white heart");
    b.pic("Particle_Confetti.png", 32, 48, "particle: white confetti strip");
    b.pic("Particle_Smoke.png", 128, 128, "particle: soft smoke puff");
}

// Lists the body layers and then expands the item families from three local tables. Part and strip
// pictures of an item carry the same numbers, which is what ties them together.
void modelPictures(Builder& b) {
    using std::string;
    b.pic("MV_Body.png", win::kBody, "the model's body (skin, face, base underwear); eye openings clear");
    b.pic("MV_White_Part.png", win::kWhite, "eye whites of both eyes (lie behind the body)");
    // Has the body's window, not a smaller one around the hands, so it needs no placement of its
    // own.
    b.pic("MV_Hand_Front.png", win::kBody, "the model's hands only, drawn over the clothes");
    b.pic("MV_Shadow.png", win::kShadow, "soft floor shadow under the feet");

    // Makeup parts on the model and their strip pictures.
    struct MakeupFamily {
        // File name prefix with its closing underscore. The item number and ".png" are appended
        // for the name, "%d.png" for the family.
        const char* part;
        const char* thumb;
        // The window whose width and height become the size of the pictures on the model; strip
        // pictures ignore it.
        Window win;
        // Lowest item that has a picture on the model: 1 where something must always be chosen, 0
        // where item 0 is a choice of its own.
        int first;
        const char* what;
    };
    // The first numbers must agree with the firstItem values given to thumb in the wardrobe
    // drawers. Otherwise a slot described as empty would get art, or an offered one would stay
    // clear.
    const MakeupFamily kMakeup[] = {
        {"MV_Hair_", "MV_Hair_Thumb_", win::kHair, 1, "hair style"},
        {"MV_Lips_", "MV_Lips_Thumb_", win::kLips, 0, "lip colour"},
        {"MV_Eyeball_", "MV_Eyeball_Thumb_", win::kEyeball, 1, "iris colour"},
        {"MV_Blush_", "MV_Blush_Thumb_", win::kBlush, 0, "blush"},
        {"MV_Eyelash_", "MV_Eyelash_Thumb_", win::kEyelash, 1, "eyelash style"},
        {"MV_EyeShadow_", "MV_EyeShadow_Thumb_", win::kEyeShadow, 0, "eye shadow"},
        {"MV_Eyebrow_", "MV_Eyebrow_Thumb_", win::kEyebrow, 1, "eyebrow shape"},
    };
    for (const auto& f : kMakeup) {
        string part = f.part;
        // Families starting at 1 get ten pictures, those starting at 0 eleven; over the seven
        // families that makes 4 x 10 + 3 x 11 = 73.
        for (int i = f.first; i <= 10; ++i) {
            // Item 0 only comes up for lips, blush and eye shadow. Lips have a natural look there,
            // while the others are described as clear, as in "no blush (clear)".
            string what = i == 0 ? (part == "MV_Lips_" ? string("natural lips (the default)")
                                                       : string("no ") + f.what + " (clear)")
                                 : string(f.what) + " " + num(i) + " on the model";
            b.out.push_back(
                {part + num(i) + ".png", Kind::Picture, f.win.w, f.win.h, what, part + "%d.png", i});
        }
    }
    // Back hair has its own loop because it has no strip picture; the hair thumbnail already shows
    // both halves. It uses the front's window so that the halves line up.
    for (int i = 1; i <= 10; ++i) {
        b.out.push_back({"MV_Hair_Back_" + num(i) + ".png", Kind::Picture, win::kHair.w, win::kHair.h,
                         "back half of hair style " + num(i) + " (behind the body)", "MV_Hair_Back_%d.png",
                         i});
    }
    for (const auto& f : kMakeup) {
        // Runs from 0 for each family, even where item 0 is not offered, so a strip picture exists
        // for slots 0 to 10 throughout. The unoffered ones come out fully clear.
        for (int i = 0; i <= 10; ++i) {
            string what = i < f.first ? string("empty slot picture (slot 0 is never offered here)")
                                      : string("strip picture of ") + f.what + " " + num(i);
            b.out.push_back({string(f.thumb) + num(i) + ".png", Kind::Picture, 136, 136, what,
                             string(f.thumb) + "%d.png", i});
        }
    }

    // Tops, bottoms and dresses per level category.
    struct ClothesFamily {
        // Prefix as in MakeupFamily, but two numbers follow it: the level category and then the
        // item.
        const char* part;
        const char* thumb;
        Window win;
        const char* what;
    };
    // There is no first number here, because item 0 is a real garment, the plain one, and is drawn
    // like the rest.
    const ClothesFamily kClothes[] = {
        {"MV_Top_", "MV_Top_Thumb_", win::kTop, "top"},
        {"MV_Bottom_", "MV_Bottom_Thumb_", win::kBottom, "bottom"},
        {"MV_Dress_Use_", "MV_Dress_Thumb_", win::kDress, "dress"},
    };
    for (const auto& f : kClothes) {
        // Three families, five levels and eleven items with two pictures each make 330 entries.
        for (int k = 1; k <= 5; ++k) {
            for (int i = 0; i <= 10; ++i) {
                // The beach level (k = 2) gives "plain top for the beach level" for item 0 and
                // "top 4 for the beach level" for item 4.
                string what = string(i == 0 ? "plain " : "") + f.what + (i ? " " + num(i) : string()) +
                              " for the " + kLevelSetting[k] + " level";
                // The level goes into n1 and the item into n2, in the order of the two "%d". The
                // drawers pass them on in that order, and thumb relies on n2 being the item.
                b.out.push_back({string(f.part) + num(k) + "_" + num(i) + ".png", Kind::Picture, f.win.w,
                                 f.win.h, what + " on the model", string(f.part) + "%d_%d.png", k, i});
                // The description is built from the same text, so the two entries of a garment
                // cannot drift apart.
                b.out.push_back({string(f.thumb) + num(k) + "_" + num(i) + ".png", Kind::Picture, 136, 136,
                                 "strip picture of the " + what, string(f.thumb) + "%d_%d.png", k, i});
            }
        }
    }

    // Other dress-up parts: item 0 is "none".
    struct AccessoryFamily {
        // Prefix as in the tables above; a single item number follows it.
        const char* part;
        const char* thumb;
        Window win;
        const char* what;
    };
    // Only w and h of a window are read from this table, so the zeros in the purse row place
    // nothing. The purse drawer gets its real position for each item from purseWindow.
    const AccessoryFamily kAccessories[] = {
        {"MV_Shoes_", "MV_Shoes_Thumb_", win::kShoes, "shoes"},
        {"MV_Purse_", "MV_Purse_Thumb_", Window{0, 0, 0.85, win::kPurseW, win::kPurseH}, "purse"},
        {"MV_Head_Item_", "MV_Head_Item_Thumb_", win::kHeadItem, "head item"},
        {"MV_Nacklash_", "MV_Nacklash_Thumb_", win::kNecklace, "necklace"},
        {"MV_Earring_", "MV_Earring_Thumb_", win::kEarring, "earrings"},
        {"MV_Goggles_", "MV_Goggles_Thumb_", win::kGoggles, "sunglasses"},
        {"MV_Tattoo_", "MV_Tattoo_Thumb_", win::kTattoo, "tattoo"},
    };
    // Items 0 to 10 of the seven families, again with a part and a strip picture each, make 154
    // entries.
    for (const auto& f : kAccessories) {
        for (int i = 0; i <= 10; ++i) {
            // Item 0 keeps a picture on the model, described as clear, so the number 0 has a file
            // like any other item.
            string what = i == 0 ? string("no ") + f.what + " (clear)" : string(f.what) + " " + num(i);
            b.out.push_back({string(f.part) + num(i) + ".png", Kind::Picture, f.win.w, f.win.h,
                             what + " on the model", string(f.part) + "%d.png", i});
            // Here item 0 is not blank: thumb draws the crossed circle for it, so that taking an
            // accessory off is a visible choice.
            b.out.push_back({string(f.thumb) + num(i) + ".png", Kind::Picture, 136, 136,
                             i == 0 ? string("strip picture \"none\" (crossed circle)")
                                    : "strip picture of " + string(f.what) + " " + num(i),
                             string(f.thumb) + "%d.png", i});
        }
    }
}

// A name is both the output file and the key for findEntry, so unusual spellings must match
// exactly what is asked for.
void particleFiles(Builder& b) {
    b.plist("Level_Screen_Back_Particle.plist", "endless slow sparkles drifting up over the menu");
    b.plist("Play_Particle.plist", "star burst from the big button when tapped");
    b.plist("Opposite_Character_Particle.plist", "sparkle burst revealing the opponent");
    b.plist("CS_Smoke_Particle.plist", "smoke puff of the VS clash");
    b.plist("CS_Star_Particle.plist", "gold stars flying out of the VS clash");
    b.plist("Dress_Particle.plist", "pink and gold sparkles when clothes land");
    b.plist("Shoes_Particle.plist", "sparkles bursting sideways at the feet");
    b.plist("Purse_Particle.plist", "gold sparkles around the purse");
    b.plist("Head_Item_Particle.plist", "stars falling around the head item");
    b.plist("Tattoo_Particle.plist", "small teal sparkles (necklace, tattoo, blush and eye makeup)");
    b.plist("Eye_Particle.plist", "tiny white twinkles (eyeballs and earrings)");
    b.plist("Lips_Particle.plist", "pink hearts (lips and goggles)");
    b.plist("MDV_Star_Particls.plist", "stars rising at the model's feet as she enters");
    b.plist("CoinFollower.plist", "trail of gold coins behind a flying emitter");
    b.plist("MDV_Compitition_Counter.plist", "bright spark trail of a flying score point");
    // Its texture is described as coming from the game at run time, so the file alone does not
    // settle which emoji appears.
    b.plist("Emoji_Follower.plist", "emoji floating up beside the chat (texture set by the game)");
    b.plist("Result_Particle.plist", "confetti burst under the result banner");
    b.plist("Complete_Particle.plist", "confetti fountain from the bottom edge");
    b.plist("Winner_Particle.plist", "confetti cannon shooting up and right (mirrored for the right side)");
    b.plist("Gift_Coin_Out.plist", "coins bursting out of the open gift");
}

void soundsAndFonts(Builder& b) {
    // The length follows from the tempo: 12 bars of four beats are 48 beats, and 48 x 60 / 120 =
    // 24 seconds. Changing one without the other would break the loop.
    b.sound("MainBgSound.mp3", "menu music bed, 12 bars of soft pop at 120 bpm (24 s), loops seamlessly");
    // Worked out the same way: 48 x 60 / 128 = 22.5 seconds.
    b.sound("Playarea_bg.mp3", "play music bed, 12 bars of bouncy pop at 128 bpm (22.5 s), loops seamlessly");
    b.sound("Button_Scale.mp3", "soft pop click of a button");
    b.sound("Tool_Exit.mp3", "short wooden tick");
    b.sound("Avtar_Change_SFX.mp3", "shuffling ticker roll while names flicker (3 s)");
    b.sound("RAYS_Show.mp3", "rising shimmer");
    b.sound("Reward_Popup_Open.mp3", "bright two-note chime");
    b.sound("Sparkle_1.mp3", "sparkle: rising glints");
    b.sound("Sparkle_2.mp3", "sparkle: falling glints");
    b.sound("Sparkle_3.mp3", "sparkle: glass twinkle");
    b.sound("Sparkle_4.mp3", "sparkle: magic chord shimmer");
    b.sound("swoosh.mp3", "air swoosh");
    b.sound("Avtra_VS_SFX.mp3", "impact boom with a brass stab");
    b.sound("Character_Come.mp3", "whoosh up with a sparkle tail");
    b.sound("Timer_sfx.mp3", "countdown tick-tock beep");
    b.sound("OkTap.mp3", "short bright blip");
    b.sound("win_won.mp3", "victory fanfare (2 s)");
    b.sound("Cheer_SFX.mp3", "crowd cheering and clapping (3 s)");
    b.sound("level_star_01.mp3", "coin trail jingle");
    b.sound("Gift_Open_sfx.mp3", "rustle and pop of a gift box");
    b.sound("Gift_Coin_Collect.mp3", "cascade of coin chimes");
    b.sound("PanelIn.mp3", "soft whoosh in");
    b.sound("PanelOut.mp3", "soft whoosh out");
    b.font("IMPACT.TTF",
           "bold condensed face: Bebas Neue Bold (fonts-bebas-neue), installed under this name");
    b.font("MilkyNice-Clean.ttf",
           "rounded friendly face: Comfortaa Bold (fonts-comfortaa), installed under this name");
}

// The order of these calls is the order of the entries in manifest and so of the lines in
// manifestText.
std::vector<Entry> build() {
    Builder b;
    interfacePictures(b);
    playInterfacePictures(b);
    modelPictures(b);
    particleFiles(b);
    soundsAndFonts(b);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // list would be copied.
    return std::move(b.out);
}

}  // namespace

// Built on the first call and constant from then on, so references and pointers to its entries
// stay valid while the program runs.
const std::vector<Entry>& manifest() {
    static const std::vector<Entry> entries = build();
    return entries;
}

// Returns a pointer into the manifest's own list, which the caller must not free, or nullptr for
// an unknown name. The index is built on the first call.
const Entry* findEntry(const std::string& name) {
    static const std::unordered_map<std::string, const Entry*> index = [] {
        std::unordered_map<std::string, const Entry*> m;
        // emplace does not overwrite, so if a name were listed twice, the first entry would be the
        // one found.
        for (const auto& e : manifest()) m.emplace(e.name, &e);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Gives one tab-separated line per entry in manifest order, below a heading line that starts with
// "#".
std::string manifestText() {
    std::string out = "# file\tsize\twhat\n";
    for (const auto& e : manifest()) {
        std::string size;
        // The second column holds pixels for pictures, such as "136x136" for a strip picture, and
        // a plain word for the kinds that have no size.
        switch (e.kind) {
            case Kind::Picture:
                size = std::to_string(e.width) + "x" + std::to_string(e.height);
                break;
            case Kind::Particles:
                size = "plist";
                break;
            case Kind::Font:
                size = "font";
                break;
            case Kind::Sound:
                size = "mp3";
                break;
        }
        // Nothing is escaped, so names and descriptions must not contain tabs or line breaks, or
        // the columns would shift.
        out += e.name + "\t" + size + "\t" + e.what + "\n";
    }
    return out;
}

}  // namespace assetgen
