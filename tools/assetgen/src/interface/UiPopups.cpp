// Interface pictures, part two: panels, popups, banners, titles, chat, emoji, gift frames,
// rays, shades and the Play-button shimmer frames.
#include <cmath>
#include <string>

#include "Drawers.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Indexed by the number in the popup's file name. A zero makes trophyMessage print "COLLECT MORE"
// instead of a figure, so index 4 gives "COLLECT 36" and index 5 gives "COLLECT MORE".
const int kMakeupTrophies[8] = {0, 0, 0, 0, 36, 0, 144, 108};
// Ten entries here against eight above. The range checks at the bottom of addInterfacePopups spell
// out the last index of both tables, so a longer table needs its check changed too.
const int kDressTrophies[10] = {0, 0, 0, 0, 216, 180, 0, 72, 252, 288};

void title(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxW) {
    caption(cr, text, cx, cy + size * 0.05, size, Font::Bold, pal::kDeepPlum, pal::kDeepPlum, size * 0.06,
            maxW);
    caption(cr, text, cx, cy, size, Font::Bold, pal::kWhite, pal::kPlum, size * 0.05, maxW);
}

// The body fills the picture from 0.2 to 0.8 of its height and the tails hang lower, from 0.35 to
// 0.89. The tails are painted first because they reach in to 0.16 of the width while the body
// starts at 0.1, which hides their inner ends.
void ribbon(cairo_t* cr, double w, double h, const Rgb& body, const std::string& text) {
    double y0 = h * 0.2, bh = h * 0.6;
    // Folded tails.
    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? 0 : w;
        // Mirrors the tail: the left one grows rightwards from 0, the right one leftwards from w.
        double s = side == 0 ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y0 + bh * 0.25);
        cairo_line_to(cr, x + s * w * 0.16, y0 + bh * 0.25);
        cairo_line_to(cr, x + s * w * 0.16, y0 + bh * 1.15);
        cairo_line_to(cr, x, y0 + bh * 1.15);
        // Pulls the outer edge inwards by 0.06 of the width, which cuts the swallowtail notch.
        cairo_line_to(cr, x + s * w * 0.06, y0 + bh * 0.7);
        cairo_close_path(cr);
        fillStroke(cr, body.darker(0.25), pal::kDeepPlum, 5);
    }
    roundRect(cr, w * 0.1, y0, w * 0.8, bh, 16);
    gradientV(cr, y0, y0 + bh, body.lighter(0.25), body);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDeepPlum);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    title(cr, text, w / 2, y0 + bh * 0.5, bh * 0.66, w * 0.7);
}

void rays(cairo_t* cr, double cx, double cy, double r, int n, const Rgb& c) {
    for (int k = 0; k < n; ++k) {
        double a0 = k * 2 * kPi / n, a1 = a0 + kPi / n;
        cairo_move_to(cr, cx, cy);
        // cairo_arc joins the current point to the start of the arc with a straight line. Coming
        // after the move to the centre, that line is the first side of the wedge, and closing the
        // path adds the second.
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    // The same colour with zero alpha at radius r makes the rays fade out instead of ending in a
    // hard circle.
    radialSource(cr, cx, cy, r, c, c.withAlpha(0));
    cairo_fill(cr);
}

void shade(cairo_t* cr, double w, double h) {
    setColor(cr, hex(0x000000, 0.62));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

// Clears a soft hole; (x, y) in design coordinates of a picture centred on (320, 568).
void hole(cairo_t* cr, double w, double h, double x, double y, double rx, double ry) {
    // Design coordinates grow upwards and picture coordinates downwards, hence the minus on y. The
    // design point (331, 410) lands 11 pixels right of the picture's centre and 158 below it.
    double px = x - 320 + w / 2, py = h / 2 - (y - 568);
    cairo_save(cr);
    // DEST_OUT erases what is already painted in proportion to the source's alpha, so the shade
    // has to be there first and the black in the stops never shows. The restore at the end puts
    // the normal operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_translate(cr, px, py);
    // Turns the unit circle into an ellipse with radii rx and ry, and the gradient stretches along
    // with it. Neither radius may be zero, since cairo cannot draw with a matrix it cannot invert.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
    // Full erasing reaches 0.8 of the radius and then falls to nothing at the rim. With rx = 120
    // the hole is clear for 96 pixels sideways and fades over the last 24.
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up just the one taken at
    // creation.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Builds the outline and leaves it as the current path for the caller to paint. tailX is a
// position in the picture, not an offset from x. The tail's base reaches 2 pixels into the body so
// that no gap opens between them.
void bubble(cairo_t* cr, double x, double y, double w, double h, double tailX, bool tailUp) {
    roundRect(cr, x, y, w, h, h * 0.3);
    cairo_new_sub_path(cr);
    if (tailUp) {
        cairo_move_to(cr, tailX - 18, y + 2);
        cairo_line_to(cr, tailX + 10, y - 24);
        cairo_line_to(cr, tailX + 14, y + 2);
    } else {
        cairo_move_to(cr, tailX - 14, y + h - 2);
        cairo_line_to(cr, tailX - 20, y + h + 18);
        cairo_line_to(cr, tailX + 12, y + h - 2);
    }
    cairo_close_path(cr);
}

// Number 2 is a heart and 3 a star, and both return before the face is drawn. 1 is the face with
// heart eyes, and any other number falls through to the kiss. Sizes scale with s, apart from the
// line widths and the star's 2 pixel drop.
void emoji(cairo_t* cr, double s, int n) {
    double c = s / 2, r = s * 0.45;
    if (n == 2) {
        heartPath(cr, c, c * 1.05, s * 0.9);
        fillStroke(cr, hex(0xE8315E), hex(0x9A1C3C), 2.5);
        ellipsePath(cr, c - r * 0.35, c - r * 0.3, r * 0.18, r * 0.12);
        setColor(cr, pal::kWhite.withAlpha(0.6));
        cairo_fill(cr);
        return;
    }
    if (n == 3) {
        starPath(cr, c, c + 2, r, r * 0.48, 5);
        fillStroke(cr, pal::kGold, pal::kDarkGold.darker(0.2), 2.5);
        return;
    }
    ellipsePath(cr, c, c, r, r);
    // The light's centre lies up and to the left of the face's centre, and the gradient runs to
    // 1.5 r, which makes the flat disc look like a ball.
    radialSource(cr, c - r * 0.3, c - r * 0.3, r * 1.5, hex(0xFFE27A), hex(0xF5B82E));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xC98A12));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (n == 1) {
        // Heart eyes and a smile.
        heartPath(cr, c - r * 0.38, c - r * 0.12, r * 0.55);
        heartPath(cr, c + r * 0.38, c - r * 0.12, r * 0.55);
        setColor(cr, hex(0xE8315E));
        cairo_fill(cr);
        // Angles grow clockwise on screen because y points down, so going from 0.15 to 0.85 pi
        // passes through the bottom of the circle and gives a smile, not a frown.
        cairo_arc(cr, c, c + r * 0.15, r * 0.45, 0.15 * kPi, 0.85 * kPi);
        setColor(cr, hex(0x7A3A12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        // Kiss: closed eyes and puckered lips with a heart.
        cairo_arc(cr, c - r * 0.38, c - r * 0.15, r * 0.16, 0.1 * kPi, 0.9 * kPi);
        // Starts a separate piece of path. Without it cairo would draw a line from the end of the
        // left eye to the start of the right one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c + r * 0.38, c - r * 0.15, r * 0.16, 0.1 * kPi, 0.9 * kPi);
        setColor(cr, hex(0x7A3A12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        ellipsePath(cr, c, c + r * 0.42, r * 0.14, r * 0.1);
        setColor(cr, hex(0xC93D78));
        cairo_fill(cr);
        heartPath(cr, c + r * 0.75, c + r * 0.2, r * 0.5);
        setColor(cr, hex(0xE8315E));
        cairo_fill(cr);
    }
}

// Shared by the makeup and dress popups. The body starts at y = 30 because the tail rises 24
// pixels above it, so its tip is at y = 6 and still inside the picture. The two lines of text sit
// at 0.36 and 0.7 of the body's height.
void trophyMessage(cairo_t* cr, const Entry& e, int trophies) {
    double w = e.width, h = e.height;
    // Bubble to the left of the button; the tail points up-right, towards the anchor corner.
    bubble(cr, 6, 30, w - 16, h - 40, w - 50, true);
    fillStroke(cr, pal::kCream, pal::kPlum, 6);
    drawTrophy(cr, 62, 30 + (h - 40) / 2, 76);
    std::string line1 = trophies ? "COLLECT " + std::to_string(trophies) : "COLLECT MORE";
    caption(cr, line1, w * 0.58, 30 + (h - 40) * 0.36, 44, Font::Bold, pal::kPlum, {0, 0, 0, 0}, 0, w * 0.6);
    caption(cr, "TROPHIES TO UNLOCK", w * 0.58, 30 + (h - 40) * 0.7, 30, Font::Bold, pal::kHotPink,
            {0, 0, 0, 0}, 0, w * 0.6);
}

void chat(cairo_t* cr, const Entry& e) {
    static const char* kLine[6] = {"",        "Gorgeous look!", "Love the hair!", "So stylish!",
                                   "Queen!!", "That outfit!"};
    static const uint32_t kFace[6] = {0, 0xF7A1C4, 0x2BB3A8, 0xF6C445, 0xC9A6E8, 0xFF7F66};
    double w = e.width, h = e.height;
    roundRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2);
    setColor(cr, pal::kWhite.withAlpha(0.92));
    cairo_fill_preserve(cr);
    setColor(cr, pal::kPink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, h / 2 + 2, h / 2, h * 0.34, h * 0.34);
    // The same fallback is repeated for the text below. The two must agree, or a line would appear
    // beside another line's face colour.
    setColor(cr, hex(kFace[e.n1 < 1 || e.n1 > 5 ? 1 : e.n1]));
    cairo_fill(cr);
    ellipsePath(cr, h / 2 + 2, h * 0.42, h * 0.12, h * 0.12);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
    // Centred at 0.56 of the width, not the middle, to leave room for the round face at the left
    // end.
    caption(cr, kLine[e.n1 < 1 || e.n1 > 5 ? 1 : e.n1], w * 0.56, h / 2, h * 0.42, Font::Round, pal::kPlum,
            {0, 0, 0, 0}, 0, w * 0.72);
}

// Paints the button afresh for each frame number, then the moving light, then the gold rim. The
// rim comes last so that the band of light never covers it.
void buttonFrame(cairo_t* cr, const Entry& e) {
    double w = e.width, h = e.height;
    drawPillButton(cr, 6, 6, w - 12, h - 12, pal::kHotPink);
    // A band of light sweeps across frames 2..21; frame 1 (and 22) rest.
    int f = e.n1;
    if (f >= 2 && f <= 21) {
        // Maps frames 2 to 21 onto 0 to 1; the divisor is 19 because twenty frames have nineteen
        // steps between them. The band's centre then travels from -0.3 w to 1.3 w, so it starts
        // and ends beyond the button's edges. At frame 11, t is 9/19 and x about 0.46 w.
        double t = (f - 2) / 19.0;
        double x = -0.3 * w + t * 1.6 * w;
        cairo_save(cr);
        // Keeps the light inside the button's face, which is the upper 0.9 of the button. The rim
        // drawn at the end of the function uses the same shape, so the two have to change
        // together.
        roundRect(cr, 6, 6, w - 12, (h - 12) * 0.9, (h - 12) * 0.45);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 70, 0, x + 70, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_new_path(cr);
        // A slanted strip, 130 pixels wide at top and bottom, with the bottom shifted 50 pixels to
        // the left. The gradient itself is upright, and the slant comes from this outline alone.
        cairo_move_to(cr, x - 40, 0);
        cairo_line_to(cr, x + 90, 0);
        cairo_line_to(cr, x + 40, h);
        cairo_line_to(cr, x - 90, h);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
        // Sparkles near the band.
        sparklePath(cr, x + 20, h * 0.25, 12 + 6 * std::sin(t * kPi));
        setColor(cr, pal::kWhite.withAlpha(0.9));
        cairo_fill(cr);
    }
    roundRect(cr, 6, 6, w - 12, (h - 12) * 0.9, (h - 12) * 0.45);
    // The rim brightens while the light is moving. The range repeats the test above and has to
    // match it.
    setColor(cr, pal::kGold.withAlpha(f >= 2 && f <= 21 ? 0.9 : 0.6));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

}  // namespace

// Registers one drawer per file name; using a name again replaces the earlier drawer. The drawers
// under names with %d read the number from e.n1, so one drawer serves a whole numbered family.
// None of the lambdas captures anything, so they hold no state between pictures.
void addInterfacePopups(DrawerMap& m) {
    m["Black_Screen.png"] = [](cairo_t* cr, const Entry& e) { shade(cr, e.width, e.height); };
    m["MDV_Face_Black_Clip.png"] = [](cairo_t* cr, const Entry& e) {
        shade(cr, e.width, e.height);
        // Must follow the shade, because erasing an empty picture and then shading it would leave
        // no hole. The clearing is 240 pixels wide and 160 high.
        hole(cr, e.width, e.height, 331, 410, 120, 80);
    };
    m["MDV_Face_Black_Clip_1.png"] = [](cairo_t* cr, const Entry& e) {
        shade(cr, e.width, e.height);
        hole(cr, e.width, e.height, 330, 590, 262, 178);
    };
    m["LS_Panel.png"] = [](cairo_t* cr, const Entry& e) {
        // The ribbon hangs from the picture's centre (the design frame's top edge): plum above,
        // a gold line just above the centre, a zigzag hem just below it; the plum above is bleed.
        const double w = e.width, c = e.height * 0.5;
        cairo_rectangle(cr, 0, 0, w, c);
        gradientV(cr, c - 150, c, pal::kPlum, pal::kDeepPlum);
        cairo_fill(cr);
        // About 50 pixels a tooth, a deep one at the middle, where the level path page meets it.
        int half = static_cast<int>(std::lround(w / 100.0));
        // The middle point of the hem has index `half`, and odd points are the deep ones, so
        // `half` must be odd to put a deep tooth in the centre.
        if (half % 2 == 0) ++half;
        const int teeth = 2 * half;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, c);
        // Runs to k = teeth inclusive so that the hem reaches the right edge. Both ends have even
        // indices and so stay shallow, 8 pixels below the centre line against 26 for the deep
        // points.
        for (int k = 0; k <= teeth; ++k) cairo_line_to(cr, k * w / teeth, c + (k % 2 ? 26 : 8));
        cairo_line_to(cr, w, c);
        cairo_close_path(cr);
        setColor(cr, pal::kDeepPlum);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, c - 9, w, 8);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
    };
    m["MV_Panel.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        roundRect(cr, 0, 8, w, h - 8, 40);
        setColor(cr, pal::kPlum);
        cairo_fill(cr);
        // Inset from the plum shape by 8 pixels at the sides and bottom, which leaves that much
        // plum showing as a border.
        roundRect(cr, 8, 18, w - 16, h - 26, 34);
        gradientV(cr, 18, h, pal::kPink.lighter(0.5), pal::kPink);
        cairo_fill(cr);
        // Painted last, across the full width, so the gold edge lies over the rounded top corners
        // of the plum shape.
        cairo_rectangle(cr, 0, 0, w, 10);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
    };
    m["MV_Verticle_Panel.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        // The shape is 40 pixels wider than the picture, which pushes its right-hand corners
        // almost wholly out of view. The panel therefore looks rounded on the left and square on
        // the right, and the pink inner shape overruns the edge in the same way.
        roundRect(cr, 0, 0, w + 40, h, 46);
        setColor(cr, pal::kPlum);
        cairo_fill(cr);
        roundRect(cr, 10, 10, w + 20, h - 20, 38);
        gradientV(cr, 0, h, pal::kPink.lighter(0.5), pal::kPink);
        cairo_fill(cr);
    };
    m["MV_Coin_Popup.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPopupCard(cr, 4, 4, w - 4, h - 4, pal::kHotPink, 70);
        caption(cr, "UNLOCK THIS ITEM", w * 0.45, 42, 44, Font::Bold, pal::kWhite, pal::kDeepPlum, 2.5);
        caption(cr, "OR", w * 0.52, h - 52, 36, Font::Bold, pal::kPlum);
    };
    m["MDV_Not_Enough_Coin.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPopupCard(cr, 6, 6, w - 6, h - 6, pal::kPlum, 120);
        title(cr, "NOT ENOUGH COINS", w / 2, 66, 70, w * 0.85);
        drawCoin(cr, w * 0.38, h * 0.43, 56);
        drawCoin(cr, w * 0.5, h * 0.4, 56);
        drawCross(cr, w * 0.63, h * 0.42, 60, pal::kHotPink, 16);
        caption(cr, "Win a game to earn more!", w / 2, h * 0.6, 36, Font::Round, pal::kPlum, {0, 0, 0, 0}, 0,
                w * 0.8);
    };
    m["BT_Setting_Popup.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPopupCard(cr, 6, 6, w - 6, h - 6, pal::kPlum, 120);
        title(cr, "SETTINGS", w / 2, 70, 78, w * 0.6);
        // Rows at the switches' heights (switch centres at y 335 and 180 from the bottom).
        const char* rows[2] = {"SOUND", "MUSIC"};
        const double ys[2] = {335, 180};
        for (int k = 0; k < 2; ++k) {
            // The switch heights count up from the bottom, so they are subtracted from the height.
            // The rows end up 155 pixels apart, and their bars of 100 leave a gap of 55.
            double y = h - ys[k];
            roundRect(cr, 60, y - 50, w - 120, 100, 50);
            setColor(cr, pal::kPink.lighter(0.4));
            cairo_fill(cr);
            caption(cr, rows[k], 210, y, 52, Font::Bold, pal::kPlum);
        }
    };
    m["BT_EXIT_POPUP.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPopupCard(cr, 6, 6, w - 6, h - 6, pal::kHotPink, 110);
        title(cr, "EXIT GAME?", w / 2, 62, 74, w * 0.7);
        caption(cr, "Do you really want to leave?", w / 2, h * 0.45, 36, Font::Round, pal::kPlum,
                {0, 0, 0, 0}, 0, w * 0.85);
    };
    m["LS_Unlock_Popup.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPopupCard(cr, 8, 8, w - 8, h - 8, pal::kHotPink, 140);
        title(cr, "LEVEL UNLOCKED!", w / 2, 78, 92, w * 0.8);
        // Drawn after the card and title, so the half-transparent rays glow over them instead of
        // hiding behind.
        rays(cr, w / 2, h / 2, 330, 16, pal::kGold.withAlpha(0.5));
    };
    m["MDV_Rewad_Double_Popup.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        drawPopupCard(cr, 6, 6, w - 6, h - 6, pal::kDarkGold, 120);
        title(cr, "REWARD", w / 2, 66, 80, w * 0.6);
        // Amount area (label at y 296 from the bottom) with a coin.
        roundRect(cr, 80, h - 296 - 60, w - 160, 120, 60);
        setColor(cr, pal::kGold.withAlpha(0.25));
        cairo_fill(cr);
        drawCoin(cr, w - 130, h - 296, 42);
        // Check box row at y 163.
        double y = h - 163;
        // The box is 56 pixels square with its centre at x = 124. The tick is a separate picture,
        // MDV_Reward_Enable.png, placed to match this centre, so moving the box means moving the
        // tick as well.
        roundRect(cr, 96, y - 28, 56, 56, 12);
        fillStroke(cr, pal::kWhite, pal::kPlum, 5);
        caption(cr, "2X WITH AD", 330, y, 46, Font::Bold, pal::kPlum);
        drawPlayTriangle(cr, 480, y, 34, pal::kTeal);
    };
    m["MDV_Reward_Enable.png"] = [](cairo_t* cr, const Entry&) {
        // The check sits over the box drawn in the popup (box centre 176 px left of this picture's centre).
        drawCheck(cr, 24, 30, 46, pal::kTeal, 12);
    };
    m["LD_Title.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        cairo_new_path(cr);
        // The lipstick-like sweep is painted before the lettering so that the letters stay whole
        // where they cross it.
        cairo_move_to(cr, w * 0.1, h * 0.8);
        cairo_curve_to(cr, w * 0.35, h * 0.95, w * 0.65, h * 0.6, w * 0.92, h * 0.78);
        setColor(cr, pal::kHotPink);
        cairo_set_line_width(cr, 22);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // A darker copy with a thicker outline, 0.02 of the height lower, goes under the gold
        // letters and sets them off from the background.
        caption(cr, "ROUGELINE", w / 2, h * 0.44, h * 0.62, Font::Bold, pal::kDeepPlum, pal::kDeepPlum, 14,
                w * 0.92);
        caption(cr, "ROUGELINE", w / 2, h * 0.42, h * 0.62, Font::Bold, pal::kGold, pal::kWhite, 6, w * 0.92);
        caption(cr, "makeup & style", w / 2, h * 0.86, h * 0.13, Font::Round, pal::kWhite, pal::kPlum, 4);
    };
    m["LD_Character_Rays.png"] = [](cairo_t* cr, const Entry& e) {
        rays(cr, e.width / 2.0, e.height / 2.0, e.width / 2.0, 20, pal::kGold.withAlpha(0.85));
    };
    m["MDV_Gift_Ray.png"] = [](cairo_t* cr, const Entry& e) {
        rays(cr, e.width / 2.0, e.height / 2.0, e.width / 2.0, 24, hex(0xFFF0A0, 0.8));
    };
    m["MDV_Shade.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.8);
        // The ellipse is centred at 0.8 of the height with a half height of 0.35, so it spans 0.45
        // to 1.15 and the picture's bottom edge cuts it off. Scaling first lets a plain round
        // gradient fill it.
        cairo_scale(cr, w / 2, h * 0.35);
        radialSource(cr, 0, 0, 1, pal::kWhite.withAlpha(0.75), pal::kPink.withAlpha(0));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    m["CS_New_Game.png"] = [](cairo_t* cr, const Entry& e) {
        ribbon(cr, e.width, e.height, pal::kHotPink, "NEW GAME");
    };
    m["MDV_You_Win.png"] = [](cairo_t* cr, const Entry& e) {
        // The rays go first so that the ribbon and its text lie over them.
        rays(cr, e.width / 2.0, e.height / 2.0, e.width * 0.45, 18, pal::kGold.withAlpha(0.5));
        ribbon(cr, e.width, e.height, pal::kGold.darker(0.1), "YOU WIN!");
    };
    m["MDV_You_Lose.png"] = [](cairo_t* cr, const Entry& e) {
        ribbon(cr, e.width, e.height, pal::kPlum, "YOU LOSE");
    };
    m["CS_VS.png"] = [](cairo_t* cr, const Entry& e) {
        // The width alone sets the sizes, so the picture needs to be square for the star to sit in
        // its middle.
        double s = e.width;
        starPath(cr, s / 2, s / 2, s * 0.49, s * 0.38, 14);
        fillStroke(cr, pal::kGold, pal::kDeepPlum, 6);
        // The disc's radius of 0.33 is smaller than the star's inner radius of 0.38, so a gold
        // ring remains around it.
        ellipsePath(cr, s / 2, s / 2, s * 0.33, s * 0.33);
        setColor(cr, pal::kHotPink);
        cairo_fill(cr);
        caption(cr, "VS", s / 2, s / 2, s * 0.4, Font::Bold, pal::kWhite, pal::kDeepPlum, 6);
    };
    m["AS_Text_V.png"] = [](cairo_t* cr, const Entry& e) {
        // The size, colours and outline match those of the S below, so the two letters look like a
        // pair.
        caption(cr, "V", e.width / 2.0, e.height / 2.0, e.height * 1.0, Font::Bold, pal::kGold,
                pal::kDeepPlum, 12);
    };
    m["AS_Text_S.png"] = [](cairo_t* cr, const Entry& e) {
        caption(cr, "S", e.width / 2.0, e.height / 2.0, e.height * 1.0, Font::Bold, pal::kGold,
                pal::kDeepPlum, 12);
    };
    m["AS_Effects.png"] = [](cairo_t* cr, const Entry& e) {
        // A ring of spikes with a clear middle: the V and S letters settle inside it and are
        // drawn beneath it.
        double s = e.width;
        // With the even-odd rule the circle inside the star becomes a hole whichever way either
        // outline runs. The rule stays set on the context, so it is put back at the end.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        starPath(cr, s / 2, s / 2, s * 0.49, s * 0.36, 16, 0.1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, s / 2, s / 2, s * 0.34, 0, 2 * kPi);
        fillStroke(cr, pal::kHotPink, pal::kDeepPlum, 8);
        cairo_arc(cr, s / 2, s / 2, s * 0.34, 0, 2 * kPi);
        cairo_set_line_width(cr, 10);
        setColor(cr, pal::kGold);
        cairo_stroke(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    };
    m["CS_Lines.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        for (int k = 0; k < 14; ++k) {
            // Spreads 14 lines evenly from 0.08 to 0.92 of the height. The remainder term runs 0,
            // 2, 4, 1, 3 and repeats, so lengths jump between 0.25 and 0.85 of the width without
            // random numbers, and the picture is the same on each run.
            double y = h * (0.08 + 0.84 * k / 13.0), len = w * (0.25 + 0.15 * ((k * 7) % 5));
            // Odd lines start from the right edge and even ones from the left, with a margin of 20
            // pixels.
            double x = (k % 2) ? w - len - 20 : 20;
            roundRect(cr, x, y - 5, len, 10, 5);
        }
        setColor(cr, pal::kWhite.withAlpha(0.55));
        cairo_fill(cr);
    };
    m["LS_Start.png"] = [](cairo_t* cr, const Entry& e) {
        caption(cr, "PLAY", e.width / 2.0, e.height / 2.0, e.height * 0.82, Font::Bold, pal::kWhite,
                pal::kRose.darker(0.4), 5);
    };
    m["LS_Button_Frame_%d.png"] = buttonFrame;
    m["LS_Unlock.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        starPath(cr, s / 2, s / 2, s * 0.48, s * 0.42, 12);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
        drawRoundButton(cr, s / 2, s / 2, s * 0.4, pal::kHotPink);
    };
    m["LS_Lock_Item_%d.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        heartPath(cr, s / 2, s * 0.52, s * 0.8);
        fillStroke(cr, pal::kWhite, pal::kPlum, 5);
        caption(cr, std::to_string(e.n1), s / 2, s * 0.46, s * 0.44, Font::Bold, pal::kHotPink, pal::kWhite,
                3);
    };
    m["LS_Trophy.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        // A deep ribbon under the white number, so it still reads where a counter's see-through
        // plate passes over it.
        roundRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
        fillStroke(cr, pal::kRose, pal::kGold, 5);
        drawTrophy(cr, h * 0.42, h / 2, h * 0.6);
    };
    m["LS_Unlock_Item_%d.png"] = [](cairo_t* cr, const Entry& e) {
        // Row 0 is a filler so that levels 1 to 8 index directly. The first number of a pair
        // becomes the true or false argument of drawCategoryArt and the second its category
        // number.
        static const int kCat[9][2] = {{0, 0}, {1, 4}, {0, 7}, {1, 7}, {1, 6},
                                       {0, 5}, {0, 4}, {0, 8}, {0, 9}};
        double w = e.width, h = e.height;
        // The label below prints this corrected number, not e.n1, so the art and the text agree
        // even for an entry outside 1 to 8, which is shown as level 1.
        int n = e.n1 < 1 || e.n1 > 8 ? 1 : e.n1;
        roundRect(cr, w * 0.22, 6, w * 0.56, h * 0.72, 30);
        fillStroke(cr, pal::kWhite, pal::kGold, 8);
        cairo_save(cr);
        // The art is 0.6 h in size, so stepping back 0.3 h from the middle centres it across the
        // card.
        cairo_translate(cr, w / 2 - h * 0.3, 20);
        drawCategoryArt(cr, kCat[n][0] == 1, kCat[n][1], false, h * 0.6);
        cairo_restore(cr);
        roundRect(cr, w * 0.12, h * 0.74, w * 0.76, h * 0.22, h * 0.11);
        setColor(cr, pal::kPlum);
        cairo_fill(cr);
        caption(cr, "LEVEL " + std::to_string(n), w / 2, h * 0.85, h * 0.15, Font::Bold, pal::kWhite);
    };
    m["LSA_Loading_Ad_%d.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        for (int k = 0; k < 3; ++k) {
            // Heart k is highest when the frame number is k + 1 and half as high one frame later,
            // so the bounce runs from left to right. In frame 2 the lifts are 20, 40 and 0. The
            // added 4 keeps the left side of % from going negative: frame 1 with k = 2 gives 2,
            // not -2.
            double phase = (e.n1 - 1 + 4 - k) % 4;
            double lift = phase == 0 ? 40 : phase == 1 ? 20 : 0;
            heartPath(cr, s * (0.25 + 0.25 * k), s * 0.6 - lift, s * 0.22);
            Rgb c = k == 0 ? pal::kHotPink : k == 1 ? pal::kGold : pal::kTeal;
            fillStroke(cr, c, pal::kDeepPlum, 3);
        }
    };
    m["MDV_Chat_%d.png"] = chat;
    m["MDV_Emoji_%d.png"] = [](cairo_t* cr, const Entry& e) { emoji(cr, e.width, e.n1); };
    m["MDV_Gift_%d.png"] = [](cairo_t* cr, const Entry& e) {
        double s = e.width;
        // Frames 1 to 5 open the lid by 0, 0.25, 0.5, 0.75 and 1.
        double open = (e.n1 - 1) / 4.0;
        if (e.n1 >= 4) {
            // Drawn before the gift so that the light comes from behind it. The radius grows with
            // the lid, from 0.375 s in frame 4 to 0.5 s in frame 5.
            rays(cr, s / 2, s * 0.45, s * 0.5 * open, 12, hex(0xFFF0A0, 0.7));
        }
        drawGift(cr, s / 2, s * 0.5, s * 0.9, open);
        if (e.n1 == 5) {
            for (int k = 0; k < 5; ++k) sparklePath(cr, s * (0.2 + 0.15 * k), s * (0.2 + 0.08 * (k % 2)), 14);
            setColor(cr, pal::kWhite);
            cairo_fill(cr);
        }
    };
    m["MV_Timer.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        // Display near the top (the label sits 100 px above the centre).
        roundRect(cr, 20, h / 2 - 170, w - 40, 140, 34);
        fillStroke(cr, pal::kDeepPlum, pal::kGold, 8);
        // Stopwatch below.
        double cx = w / 2, cy = h * 0.68, r = h * 0.27;
        cairo_rectangle(cr, cx - 14, cy - r - 22, 28, 22);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
        ellipsePath(cr, cx, cy, r, r);
        fillStroke(cr, pal::kWhite, pal::kPlum, 10);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - r * 0.7);
        // Moving back to the centre starts the second hand as a line of its own, so one stroke
        // paints both hands.
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.5, cy + r * 0.2);
        setColor(cr, pal::kHotPink);
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    m["MV_Trophy_Popup_M_%d.png"] = [](cairo_t* cr, const Entry& e) {
        // A number outside 0 to 7 uses entry 0, which is zero and so reads "COLLECT MORE".
        trophyMessage(cr, e, kMakeupTrophies[e.n1 < 0 || e.n1 > 7 ? 0 : e.n1]);
    };
    m["MV_Trophy_Popup_D_%d.png"] = [](cairo_t* cr, const Entry& e) {
        // The same fallback for the longer table: number 9 is valid here and asks for 288.
        trophyMessage(cr, e, kDressTrophies[e.n1 < 0 || e.n1 > 9 ? 0 : e.n1]);
    };
}

}  // namespace assetgen
