// Interface pictures, part one: buttons, switches, counters, bars, category buttons, slots,
// tools and indicators.
#include <cmath>
#include <string>

#include "Drawers.h"

namespace assetgen {
namespace {

// Registers, by picture name, the functions that paint the interface's buttons, counters, bars,
// tools and particles. addInterfaceButtons only fills the map: painting happens when an entry's
// function is called with a Cairo context and an Entry, from which it takes the size in pixels
// and, for numbered pictures, n1. pill and roundIcon build such functions, while the other helpers
// paint directly when a registered function calls them. Within a picture the context is the shared
// state: later shapes cover earlier ones, and the source colour and line width stay set until
// changed, so the order of calls matters. Places are mostly fractions of the size, margins and
// rims mostly fixed pixels.
constexpr double kPi = 3.14159265358979323846;

// The lambda keeps the text pointer, not a copy of the characters, so the text must outlive the
// map; string literals do. textScale is the letter size as a fraction of the height: 0.55 on a
// picture 100 high asks for size 55.
DrawFn pill(const char* text, Rgb body, double textScale = 0.55) {
    return [text, body, textScale](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPillButton(cr, 3, 3, w - 6, h - 6, body);
        // The last argument caps the caption at 80 % of the width, so a long word shrinks instead
        // of running over the rounded ends.
        caption(cr, text, w / 2, h * 0.45, h * textScale, Font::Bold, pal::kWhite, body.darker(0.5),
                h * 0.035, w * 0.8);
    };
}

// Expects a square picture, since only the width is read. The icon is a plain function pointer, so
// a lambda passed here must capture nothing. It gets half the side as its size and is centred at
// 48 % of the height, slightly above the middle.
DrawFn roundIcon(Rgb body, void (*icon)(cairo_t*, double, double, double, const Rgb&)) {
    return [body, icon](cairo_t* cr, const Entry& e) {
        double s = e.width;
        drawRoundButton(cr, s / 2, s / 2, s / 2 - 4, body);
        icon(cr, s / 2, s * 0.48, s * 0.5, pal::kWhite);
    };
}

// Paints one of a pair: the empty trough, or with `fill` the coloured bar that lies in it. Both
// use the same 10 pixel inset, so two pictures of equal size line up when placed on the same
// centre. The height must exceed 20, or the inner shape has no height left.
void barFrame(cairo_t* cr, double w, double h, bool fill) {
    if (!fill) {
        roundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
        setColor(cr, pal::kDeepPlum);
        cairo_fill(cr);
        // The radius is half the inner height, which gives full round ends: for h = 60 the trough
        // is 40 high and its radius 20.
        roundRect(cr, 10, 10, w - 20, h - 20, h / 2 - 10);
        setColor(cr, pal::kPlum.darker(0.3));
        cairo_fill(cr);
        return;
    }
    roundRect(cr, 10, 10, w - 20, h - 20, h / 2 - 10);
    gradientV(cr, 10, h - 10, pal::kGold.lighter(0.3), pal::kHotPink);
    cairo_fill(cr);
    // A gloss strip along the upper part. Its radius factor 0.17 stays just under half of its
    // height factor 0.35, so the corners fit: for h = 60 it is 14 high with radius 6.8.
    roundRect(cr, 20, 14, w - 40, (h - 20) * 0.35, (h - 20) * 0.17);
    setColor(cr, pal::kWhite.withAlpha(0.35));
    cairo_fill(cr);
}

// The trophy counter. Its number is drawn at the picture's centre + (25, 5 up). On a tall screen
// level 4's threshold tag passes under it, landing anywhere from the plate's top to its bottom
// depending on the screen's shape: so the plate is tall enough to hold the tag's number whole
// (no rim crossing its digits) and see-through, clearest on the left where the tag's number
// lies, and the cup's disc stays left of it.
void trophyPill(cairo_t* cr, double w, double h) {
    // The plate is 162 wide whatever w is, since both ends are measured from the centre; only its
    // height follows h. The picture must also have room for the disc that sticks out on the left:
    // with h = 100, plateH is 84 and r is 40, so the disc reaches 118 left of the centre.
    const double cx = w / 2, top = 4, plateH = h - 16, left = cx - 78, right = cx + 84;
    cairo_pattern_t* p = cairo_pattern_create_linear(left, 0, right, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, pal::kPlum.r, pal::kPlum.g, pal::kPlum.b, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, pal::kDeepPlum.r, pal::kDeepPlum.g, pal::kDeepPlum.b, 0.75);
    roundRect(cr, left, top, right - left, plateH, plateH / 2);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern once it is the source, so this one can be
    // dropped before the fill.
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kPink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The disc is centred on the plate's left end and painted opaque over it, hiding the round
    // cap. Its rim reuses the line width of 3 set for the plate.
    const double r = plateH / 2 - 2, discX = left;
    ellipsePath(cr, discX, top + plateH / 2, r, r);
    setColor(cr, pal::kPlum);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kPink);
    cairo_stroke(cr);
    drawTrophy(cr, discX, top + plateH / 2 + 1, r * 1.75);
}

// The coin counter. In the play scene's result it lands on the opponent's portrait card, so its
// plate is solid with a rim and a drop shadow: a badge in front of the card, never the card's
// face mixed into the number. The number is drawn at the picture's centre + (25, 5 up); the
// plate holds a four-digit count's digits with a margin on every side, and the coin sits at its
// left end.
void coinPill(cairo_t* cr, double w, double h) {
    // Everything vertical hangs on these two rows, so the plate's height does not depend on h: 41
    // rows of digits and 7 above and below make 55. If the number's size or offset changes, these
    // two values must change with it.
    const double cx = w / 2, inkTop = h / 2 - 31, inkBottom = h / 2 + 10;  // the digits' rows
    const double top = inkTop - 7, plateH = inkBottom + 7 - top, midY = top + plateH / 2;
    // As in trophyPill, the ends are fixed distances from the centre, here 144 apart.
    const double left = cx - 60, right = cx + 84;
    roundRect(cr, left, top + 6, right - left, plateH, plateH / 2);  // shadow
    setColor(cr, pal::kDeepPlum.withAlpha(0.45));
    cairo_fill(cr);
    roundRect(cr, left, top, right - left, plateH, plateH / 2);
    gradientV(cr, top, top + plateH, pal::kPlum, pal::kDeepPlum);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kPink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // 3 more than half the plate's height, so the coin stands out above and below it: 27.5 + 3 =
    // 30.5. Its top is then 41 above the picture's middle, and its shadow ends 24 below the
    // middle.
    const double r = plateH / 2 + 3;
    ellipsePath(cr, left, midY + 4, r, r);  // the coin's own shadow on the plate
    setColor(cr, pal::kDeepPlum.withAlpha(0.45));
    cairo_fill(cr);
    drawCoin(cr, left, midY, r);
}

// Category button faces: plain, chosen and locked.
enum class Face { Plain, Chosen, Locked };
// Layers a button from back to front: shadow, face, rim, category art and, for Locked, the grey
// wash and the padlock. The picture is taken as square with side s. cat, makeup and dressLevel are
// only handed on to drawCategoryArt; the face alone decides colours and rim width.
void categoryButton(cairo_t* cr, double s, bool makeup, int cat, bool dressLevel, Face face) {
    Rgb rim = face == Face::Chosen ? pal::kGold : face == Face::Locked ? pal::kGrey : pal::kPink;
    roundRect(cr, 6, 10, s - 12, s - 12, 30);
    setColor(cr, pal::kDeepPlum.withAlpha(0.35));
    cairo_fill(cr);
    // The face has the shadow's size but sits 6 pixels higher, so the shadow shows as a strip
    // below it. The face ends at s - 8, where its gradient ends too.
    roundRect(cr, 6, 4, s - 12, s - 12, 30);
    if (face == Face::Chosen) {
        gradientV(cr, 4, s - 8, pal::kPink, pal::kHotPink);
    } else {
        gradientV(cr, 4, s - 8, pal::kWhite, pal::kCream);
    }
    cairo_fill_preserve(cr);
    setColor(cr, rim);
    cairo_set_line_width(cr, face == Face::Chosen ? 9 : 6);
    cairo_stroke(cr);
    // The shift is undone after the art, because the lock steps below measure from the picture's
    // own corner again. A size of 0.72 s with 0.14 s on the left leaves 0.14 s on the right.
    cairo_save(cr);
    cairo_translate(cr, s * 0.14, s * 0.1);
    drawCategoryArt(cr, makeup, cat, dressLevel, s * 0.72);
    cairo_restore(cr);
    if (face == Face::Locked) {
        // Washed out and grey, with a padlock.
        cairo_save(cr);
        // The clip keeps the two full paints on the face. Without it the opaque grey would also
        // fill the transparent corners, where there is nothing to blend with.
        roundRect(cr, 6, 4, s - 12, s - 12, 30);
        cairo_clip(cr);
        // This operator takes only the saturation from the source and keeps the hue and brightness
        // already there. kGrey has almost no saturation, so the art loses its colour but keeps its
        // shading.
        cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
        setColor(cr, pal::kGrey);
        cairo_paint(cr);
        // The white veil needs ordinary blending, so the operator is put back before it.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        setColor(cr, pal::kWhite.withAlpha(0.35));
        cairo_paint(cr);
        cairo_restore(cr);
        // Painted after the restore, so the padlock is neither clipped nor washed out.
        drawPadlock(cr, s * 0.74, s * 0.72, s * 0.42);
    }
}

// A makeup tool whose working tip sits near the top edge.
void lipstick(cairo_t* cr, double w, double h, const Rgb& shade) {
    // The three parts share this axis, and each overlaps the one below it a little so that no gap
    // shows: the case starts at 0.5 h while the collar runs to 0.52 h, and the collar starts at
    // 0.3 h while the bullet runs to 0.31 h.
    double cx = w * 0.64;
    // Case.
    roundRect(cr, cx - 30, h * 0.5, 60, h * 0.46, 10);
    gradientV(cr, h * 0.5, h * 0.96, pal::kGold.lighter(0.3), pal::kDarkGold);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDeepPlum);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, cx - 24, h * 0.3, 48, h * 0.22, 6);
    gradientV(cr, h * 0.3, h * 0.52, pal::kWhite, pal::kGrey);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDeepPlum);
    cairo_stroke(cr);
    // Bullet with a slanted tip at the very top.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 20, h * 0.31);
    cairo_line_to(cr, cx - 20, h * 0.1);
    // The high corner is a fixed 8 pixels from the top, the low one a tenth of the height: for h =
    // 300 the slant runs from y 30 on the left to y 8 on the right.
    cairo_line_to(cr, cx + 20, 8);
    cairo_line_to(cr, cx + 20, h * 0.31);
    cairo_close_path(cr);
    gradientV(cr, 8, h * 0.31, shade.lighter(0.2), shade.darker(0.15));
    cairo_fill_preserve(cr);
    setColor(cr, shade.darker(0.5));
    cairo_stroke(cr);
}

// The tip sits where the game paints: about 140 px above the centre and 20 px right of it for
// the brush and wand (held at -25 degrees), 123 px above and 8 px right for the applicator.
void brushTool(cairo_t* cr, double w, double h, const Rgb& tipColor, int kind) {
    // For kinds 0 and 1, 0.64 w lies 0.14 w right of the middle, which is about 20 pixels when w
    // is 143. A change of the picture's width therefore moves that tip, while the applicator's
    // offset stays at 8.
    double cx = kind == 2 ? w / 2 + 8 : w * 0.64;
    // Handle.
    roundRect(cr, cx - 14, h * 0.42, 28, h * 0.55, 14);
    gradientV(cr, h * 0.42, h, pal::kPlum.lighter(0.2), pal::kDeepPlum);
    cairo_fill(cr);
    // Ferrule.
    cairo_rectangle(cr, cx - 18, h * 0.32, 36, h * 0.12);
    gradientV(cr, h * 0.32, h * 0.44, pal::kWhite, pal::kGrey);
    cairo_fill(cr);
    cairo_new_path(cr);
    if (kind == 0) {
        // Fluffy blush brush.
        cairo_move_to(cr, cx - 18, h * 0.33);
        cairo_curve_to(cr, cx - 44, h * 0.2, cx - 30, 6, cx, 6);
        cairo_curve_to(cr, cx + 30, 6, cx + 44, h * 0.2, cx + 18, h * 0.33);
    } else if (kind == 1) {
        // Mascara wand: bristle spiral.
        cairo_rectangle(cr, cx - 3, 8, 6, h * 0.25);
        setColor(cr, hex(0x2A1420));
        cairo_fill(cr);
        // Nine separate slanted strokes, each falling 4 pixels from left to right, gathered in one
        // path and stroked once.
        for (int k = 0; k < 9; ++k) {
            double y = 10 + k * h * 0.022;
            cairo_move_to(cr, cx - 16, y);
            cairo_line_to(cr, cx + 16, y + 4);
        }
        setColor(cr, hex(0x2A1420));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The wand is complete here and leaves before the shared tip fill below, so tipColor has
        // no effect on this kind.
        return;
    } else {
        // Sponge applicator.
        cairo_move_to(cr, cx - 18, h * 0.33);
        cairo_curve_to(cr, cx - 24, h * 0.15, cx - 12, 8, cx, 8);
        cairo_curve_to(cr, cx + 12, 8, cx + 24, h * 0.15, cx + 18, h * 0.33);
    }
    // Shared by brush and applicator: closing the path draws the straight base at 0.33 h, just
    // inside the ferrule that starts at 0.32 h, so the tip joins it without a gap.
    cairo_close_path(cr);
    gradientV(cr, 6, h * 0.33, tipColor.lighter(0.3), tipColor);
    cairo_fill_preserve(cr);
    setColor(cr, tipColor.darker(0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Works in the pencil's own frame: the origin is the tip and y runs along the body. Apart from the
// body's length every measure is a fixed pixel count, so w goes unused and the shape suits only
// pictures near the size noted below.
void pencil(cairo_t* cr, double w, double h) {
    // Tip near (x 41, y 14) of 150 x 380, body running down to the lower right.
    cairo_save(cr);
    cairo_translate(cr, 41, 14);
    // Cairo's y axis points down, so a negative angle swings the body's far end to the right. With
    // h = 380 the body ends 350 along the axis, which lands near (107, 358) in the picture.
    cairo_rotate(cr, -0.19);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 14, 40);
    cairo_line_to(cr, -14, 40);
    cairo_close_path(cr);
    setColor(cr, hex(0x3A2418));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The wood widens from the lead's base, 14 either side, to the body's 22, so the three
    // outlines meet without steps.
    cairo_move_to(cr, -14, 40);
    cairo_line_to(cr, 14, 40);
    cairo_line_to(cr, 22, 80);
    cairo_line_to(cr, -22, 80);
    cairo_close_path(cr);
    setColor(cr, hex(0xF3D9A4));
    cairo_fill(cr);
    // The length h - 110 starting at 80 puts the end at h - 30 along the axis. The gradient uses
    // the same two ends and, being set in the turned frame, runs along the pencil.
    roundRect(cr, -22, 80, 44, h - 110, 8);
    gradientV(cr, 80, h - 30, pal::kTeal.lighter(0.2), pal::kDarkTeal);
    cairo_fill(cr);
    cairo_restore(cr);
    (void)w;
}

}  // namespace

// Call this to add the pictures to m. A key with %d stands for a numbered family whose function
// reads the number from e.n1; the other keys name a single picture.
void addInterfaceButtons(DrawerMap& m) {
    m["BT_Ok.png"] = pill("OK", pal::kTeal, 0.62);
    m["BT_YES.png"] = pill("YES", pal::kHotPink, 0.6);
    m["BT_NO.png"] = pill("NO", pal::kTeal, 0.6);
    m["BT_MORE1.png"] = pill("MORE", pal::kDarkGold, 0.45);
    m["BT_Submit.png"] = pill("SUBMIT", pal::kDarkGold, 0.55);
    m["BT_Get_Coin.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPillButton(cr, 3, 3, w - 6, h - 6, pal::kTeal);
        drawCoin(cr, w * 0.27, h * 0.45, h * 0.3);
        caption(cr, "GET", w * 0.6, h * 0.45, h * 0.58, Font::Bold, pal::kWhite, pal::kDarkTeal.darker(0.4),
                3);
    };
    m["BT_Preview.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPillButton(cr, 3, 3, w - 6, h - 6, pal::kPlum);
        // The eye is placed by height, so it stays near the left end on any width. It reaches
        // about 0.73 h, while the caption may start at 0.325 w, so the two stay apart when the
        // button is wider than about 2.25 times its height.
        drawEye(cr, h * 0.48, h * 0.45, h * 0.5, pal::kWhite);
        caption(cr, "PREVIEW", w * 0.6, h * 0.45, h * 0.42, Font::Bold, pal::kWhite, pal::kDeepPlum, 2.5,
                w * 0.55);
    };
    m["BT_MORE.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        drawRoundButton(cr, s / 2, s / 2, s / 2 - 4, pal::kTeal);
        // A two by two grid: k % 2 is the column and k / 2 the row, so k = 3 lands at (0.52 s,
        // 0.39 s). The one fill after the loop relies on roundRect adding to the current path.
        for (int k = 0; k < 4; ++k) {
            roundRect(cr, s * 0.33 + (k % 2) * s * 0.19, s * 0.2 + (k / 2) * s * 0.19, s * 0.15, s * 0.15, 5);
        }
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
        caption(cr, "MORE", s / 2, s * 0.72, s * 0.22, Font::Bold, pal::kWhite, pal::kDarkTeal.darker(0.4),
                2);
    };
    // The gear is asked for at 1.2 times the size roundIcon hands out, so 0.6 of the side instead
    // of 0.5.
    m["BT_SETTING.png"] = roundIcon(pal::kPlum, [](cairo_t* cr, double x, double y, double s, const Rgb& c) {
        drawGear(cr, x, y, s * 1.2, c);
    });
    m["BT_Back_Button.png"] = roundIcon(pal::kPlum, drawArrowLeft);
    m["BT_HOME_STN.png"] = roundIcon(pal::kHotPink, drawHouse);
    m["BT_CLOSE.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        drawRoundButton(cr, s / 2, s / 2, s / 2 - 3, pal::kHotPink);
        drawCross(cr, s / 2, s * 0.48, s * 0.36, pal::kWhite, s * 0.11);
    };
    // One body serves both switch states; `on` is captured by value, so each stored function keeps
    // its own.
    for (int on = 0; on < 2; ++on) {
        m[on ? "BT_ON.png" : "BT_OFF.png"] = [on](cairo_t* cr, const Entry& e) {
            double w = e.width, h = e.height;
            roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
            setColor(cr, on ? pal::kTeal : pal::kGrey);
            cairo_fill_preserve(cr);
            setColor(cr, pal::kDeepPlum);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // The knob goes to the right end when on and the caption to the free side. For 140 x
            // 60 that is a knob at x 110 with the text at 50.4, or a knob at 30 with the text at
            // 89.6.
            double kx = on ? w - h / 2 : h / 2;
            ellipsePath(cr, kx, h / 2, h / 2 - 9, h / 2 - 9);
            fillStroke(cr, pal::kWhite, pal::kDeepPlum, 3);
            caption(cr, on ? "ON" : "OFF", on ? w * 0.36 : w * 0.64, h / 2, h * 0.5, Font::Bold, pal::kWhite,
                    pal::kDeepPlum, 2);
        };
    }
    m["Icon_Ad.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        roundRect(cr, 6, 6, s - 12, s - 12, 22);
        setColor(cr, pal::kGold);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        roundRect(cr, 14, 14, s - 28, s - 28, 16);
        setColor(cr, pal::kGold.withAlpha(0.18));
        cairo_fill(cr);
        // The tag covers the frame's upper right part. It spans 0.58 s to 0.96 s, which is why its
        // caption is centred on 0.77 s.
        roundRect(cr, s * 0.58, 2, s * 0.38, s * 0.22, 8);
        setColor(cr, pal::kHotPink);
        cairo_fill(cr);
        caption(cr, "AD", s * 0.77, s * 0.13, s * 0.17, Font::Bold, pal::kWhite);
    };
    // The back and up pictures of each bar must have the same size for the fill to match the
    // trough; see barFrame.
    m["LD_Progress_Back.png"] = [](cairo_t* cr, const Entry& e) { barFrame(cr, e.width, e.height, false); };
    m["LD_Progress_Up.png"] = [](cairo_t* cr, const Entry& e) { barFrame(cr, e.width, e.height, true); };
    m["MV_Progress_Back.png"] = [](cairo_t* cr, const Entry& e) { barFrame(cr, e.width, e.height, false); };
    m["MV_Progress_Up.png"] = [](cairo_t* cr, const Entry& e) { barFrame(cr, e.width, e.height, true); };
    m["LS_Trophy_Panel.png"] = [](cairo_t* cr, const Entry& e) { trophyPill(cr, e.width, e.height); };
    m["LS_Coin_Panel.png"] = [](cairo_t* cr, const Entry& e) { coinPill(cr, e.width, e.height); };
    m["Coin.png"] = [](cairo_t* cr, const Entry& e) {
        drawCoin(cr, e.width / 2.0, e.height / 2.0 - 2, e.width * 0.44);
    };
    m["MV_Trophy.png"] = [](cairo_t* cr, const Entry& e) {
        drawTrophy(cr, e.width / 2.0, e.height / 2.0, e.width * 0.95);
    };
    m["MV_Coin_Required.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPillButton(cr, 2, 2, w - 4, h - 4, pal::kDarkGold);
        drawCoin(cr, h * 0.55, h * 0.45, h * 0.32);
        // The amount is painted into the picture as fixed text, so a change of price needs a
        // change here as well.
        caption(cr, "2500", w * 0.6, h * 0.45, h * 0.6, Font::Bold, pal::kWhite, pal::kDeepPlum, 2.5);
    };
    m["MV_Watch_AD.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPillButton(cr, 2, 2, w - 4, h - 4, pal::kTeal);
        ellipsePath(cr, h * 0.55, h * 0.45, h * 0.3, h * 0.3);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
        // The triangle sits 0.03 h right of the disc's centre, because more of its area lies
        // toward its flat side.
        drawPlayTriangle(cr, h * 0.58, h * 0.45, h * 0.28, pal::kTeal);
        caption(cr, "WATCH AD", w * 0.6, h * 0.45, h * 0.5, Font::Bold, pal::kWhite, pal::kDeepPlum, 2.5,
                w * 0.6);
    };
    m["MV_Bottom_Box.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        roundRect(cr, 6, 10, s - 12, s - 12, 28);
        setColor(cr, pal::kDeepPlum.withAlpha(0.25));
        cairo_fill(cr);
        roundRect(cr, 6, 4, s - 12, s - 12, 28);
        gradientV(cr, 4, s - 8, pal::kWhite, pal::kCream);
        cairo_fill_preserve(cr);
        setColor(cr, pal::kPink);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    };
    // A gold glow with a card over it. The card is inset 6 pixels further than the glow, so the
    // glow shows as a border around it; the 0.7 s radius nearly reaches the picture's corners,
    // which are 0.707 s away.
    m["MV_Selected_Icon.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        roundRect(cr, 2, 2, s - 4, s - 4, 32);
        radialSource(cr, s / 2, s / 2, s * 0.7, pal::kGold.withAlpha(0.9), pal::kGold.withAlpha(0.2));
        cairo_fill(cr);
        roundRect(cr, 8, 8, s - 16, s - 16, 26);
        gradientV(cr, 8, s - 8, pal::kWhite, pal::kPink.lighter(0.6));
        cairo_fill_preserve(cr);
        setColor(cr, pal::kHotPink);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    };
    // The three makeup families differ only in the face; n1 is the category number.
    m["MV_M_%d.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, true, e.n1, false, Face::Plain);
    };
    m["MV_Selected_M_%d.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, true, e.n1, false, Face::Chosen);
    };
    m["MV_Lock_M_%d.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, true, e.n1, false, Face::Locked);
    };
    m["MV_D_%d.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, false, e.n1, false, Face::Plain);
    };
    m["MV_Selected_D_%d.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, false, e.n1, false, Face::Chosen);
    };
    m["MV_Lock_D_%d.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, false, e.n1, false, Face::Locked);
    };
    // Category 2 as it looks on a dress level: the same button with dressLevel set, registered for
    // the plain and chosen faces only.
    m["MV_D_2_1.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, false, 2, true, Face::Plain);
    };
    m["MV_Selected_D_2_1.png"] = [](cairo_t* cr, const Entry& e) {
        categoryButton(cr, e.width, false, 2, true, Face::Chosen);
    };
    // Builds the two mode buttons from one body, with clothes category 1 or makeup category 2 as
    // the sample art.
    for (int dress = 0; dress < 2; ++dress) {
        m[dress ? "MV_Dress.png" : "MV_Makeup.png"] = [dress](cairo_t* cr, const Entry& e) {
            double s = e.width;
            drawRoundButton(cr, s / 2, s / 2, s / 2 - 4, dress ? pal::kTeal : pal::kHotPink);
            cairo_save(cr);
            cairo_translate(cr, s * 0.22, s * 0.1);
            drawCategoryArt(cr, !dress, dress ? 1 : 2, false, s * 0.56);
            cairo_restore(cr);
            // The label plate starts at 0.66 s, exactly where the art's box ends (0.1 s + 0.56 s).
            // The caption is capped at 0.72 s to stay inside the plate's 0.8 s.
            roundRect(cr, s * 0.1, s * 0.66, s * 0.8, s * 0.22, s * 0.11);
            setColor(cr, pal::kDeepPlum.withAlpha(0.85));
            cairo_fill(cr);
            caption(cr, dress ? "DRESS UP" : "MAKEUP", s / 2, s * 0.77, s * 0.17, Font::Bold, pal::kWhite,
                    {0, 0, 0, 0}, 0, s * 0.72);
        };
    }
    m["MV_Lipstick_Move_%d.png"] = [](cairo_t* cr, const Entry& e) {
        Rgb shades[11] = {hex(0xD98585), hex(0xD7263D), hex(0xF0609E), hex(0xFF7A5C),
                          hex(0x8E3B7A), hex(0xC48C78), hex(0xA3205A), hex(0xEE7F2D),
                          hex(0x7D4CC2), hex(0xE49AA0), hex(0x6E1630)};
        // A number outside 0..10 falls back to shade 0, so 11 and -1 both paint the first one. The
        // bound has to follow the table's length.
        lipstick(cr, e.width, e.height, shades[e.n1 < 0 || e.n1 > 10 ? 0 : e.n1]);
    };
    m["MV_Blush_Move.png"] = [](cairo_t* cr, const Entry& e) {
        brushTool(cr, e.width, e.height, hex(0xF27AA8), 0);
    };
    m["MV_Eyelash_Move.png"] = [](cairo_t* cr, const Entry& e) {
        brushTool(cr, e.width, e.height, hex(0x2A1420), 1);
    };
    m["MV_Eyeshadow_Move.png"] = [](cairo_t* cr, const Entry& e) {
        brushTool(cr, e.width, e.height, hex(0xB79CE8), 2);
    };
    m["MV_Eyebrow_Move.png"] = [](cairo_t* cr, const Entry& e) { pencil(cr, e.width, e.height); };
    m["Move_Item_Panel.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        roundRect(cr, 8, 8, w - 16, h - 16, 40);
        setColor(cr, pal::kDeepPlum.withAlpha(0.3));
        cairo_fill(cr);
        // Same size as the shadow but 4 pixels further left and 6 higher, so the panel's centre is
        // at w / 2 - 4; the oval below uses that x for the same reason.
        roundRect(cr, 4, 2, w - 16, h - 16, 40);
        gradientV(cr, 0, h, pal::kCream, pal::kPink.lighter(0.4));
        cairo_fill_preserve(cr);
        setColor(cr, pal::kPlum);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        ellipsePath(cr, w / 2 - 4, h * 0.86, w * 0.34, 14);
        setColor(cr, pal::kPlum.withAlpha(0.25));
        cairo_fill(cr);
    };
    m["Dummy.png"] = [](cairo_t* cr, const Entry& e) {
        double r = e.width / 2.0;
        // A soft white disc: nearly solid out to 45 % of the radius, then fading to nothing at the
        // edge. Beyond the radius Cairo continues the last stop, so painting the whole surface
        // leaves the corners clear.
        cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    };
    m["Hand_indication.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height, tx = w * 0.6;
        // Pointing finger up to the top edge at 60 % across, then the fist below.
        Rgb skin = pal::kSkin, line = pal::kSkinLine.darker(0.2);
        // The finger comes first so that the fist covers its lower end; the folded fingers and the
        // cuff then overlap the fist in turn.
        roundRect(cr, tx - 17, 2, 34, h * 0.55, 17);
        fillStroke(cr, skin, line, 4);
        roundRect(cr, w * 0.12, h * 0.38, w * 0.74, h * 0.5, 34);
        fillStroke(cr, skin, line, 4);
        // Steps of 26 with a width of 28 make the folded fingers overlap by 2 pixels, so their
        // outlines merge into single lines.
        for (int k = 0; k < 3; ++k) {
            roundRect(cr, w * 0.14 + k * 26, h * 0.36, 28, h * 0.2, 14);
            fillStroke(cr, skin, line, 3.5);
        }
        roundRect(cr, w * 0.28, h * 0.82, w * 0.5, h * 0.16, 10);
        fillStroke(cr, pal::kHotPink, pal::kRose.darker(0.3), 4);
        ellipsePath(cr, tx, 14, 8, 5);
        setColor(cr, pal::kWhite.withAlpha(0.6));
        cairo_fill(cr);
    };
    m["Round_Indication.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        ellipsePath(cr, s / 2, s / 2, s / 2 - 8, s / 2 - 8);
        setColor(cr, pal::kWhite.withAlpha(0.95));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // The inner ring stays clear of the outer one: the white line covers s / 2 - 13 to s / 2 -
        // 3 and the pink one s / 2 - 25 to s / 2 - 19, which leaves a gap of 6.
        ellipsePath(cr, s / 2, s / 2, s / 2 - 22, s / 2 - 22);
        setColor(cr, pal::kHotPink.withAlpha(0.8));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    };
    m["Arrow_Indication.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, 4);
        cairo_line_to(cr, w - 6, h * 0.45);
        cairo_line_to(cr, w * 0.68, h * 0.45);
        cairo_line_to(cr, w * 0.68, h - 4);
        cairo_line_to(cr, w * 0.32, h - 4);
        cairo_line_to(cr, w * 0.32, h * 0.45);
        cairo_line_to(cr, 6, h * 0.45);
        cairo_close_path(cr);
        fillStroke(cr, pal::kGold, pal::kDeepPlum, 5);
    };
    // Particle pictures: white, tinted by the emitters.
    m["Particle_Dot.png"] = [](cairo_t* cr, const Entry& e) {
        double r = e.width / 2.0;
        // Only the alpha differs between the two colours, so a tint applies evenly from the centre
        // to the rim.
        radialSource(cr, r, r, r, pal::kWhite, pal::kWhite.withAlpha(0));
        cairo_paint(cr);
    };
    m["Particle_Star.png"] = [](cairo_t* cr, const Entry& e) {
        double r = e.width / 2.0;
        // A glow of 0.6 r lies under the sparkle, whose points reach further, to 0.95 r.
        radialSource(cr, r, r, r * 0.6, pal::kWhite.withAlpha(0.8), pal::kWhite.withAlpha(0));
        cairo_paint(cr);
        sparklePath(cr, r, r, r * 0.95);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    };
    m["Particle_Heart.png"] = [](cairo_t* cr, const Entry& e) {
        double r = e.width / 2.0;
        heartPath(cr, r, r * 1.05, r * 1.7);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    };
    m["Particle_Confetti.png"] = [](cairo_t* cr, const Entry& e) {
        roundRect(cr, 4, 2, e.width - 8, e.height - 4, 4);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    };
    m["Particle_Smoke.png"] = [](cairo_t* cr, const Entry& e) {
        double r = e.width / 2.0;
        // Six puffs 60 degrees apart overlap in the middle and build up a denser core there. Each
        // reaches 0.3 r + 0.6 r = 0.9 r from the centre, so the cloud fades out before the
        // picture's edge: 28.8 of 32 pixels at a width of 64.
        for (int k = 0; k < 6; ++k) {
            double a = k * kPi / 3;
            radialSource(cr, r + r * 0.3 * std::cos(a), r + r * 0.3 * std::sin(a), r * 0.6,
                         pal::kWhite.withAlpha(0.5), pal::kWhite.withAlpha(0));
            cairo_paint(cr);
        }
    };
}

}  // namespace assetgen
