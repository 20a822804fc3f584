// Backgrounds for the menus and the five play settings, the level cards, the level path and
// the faces of the player and the opponents.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "Drawers.h"
#include "Figure.h"
#include "Geometry.h"

namespace assetgen {
namespace {

// Paints the scenery pictures with Cairo and registers one drawing function per picture name or
// numbered name pattern. Menu and play backdrops are painted on a fixed art frame and mirrored
// outwards by onBackdrop(), while the versus halves run their own shapes into the bleed. The level
// cards reuse the play scenes through setting() and stand a dressed model in front. The level page
// and its progress line both trace pathCurve(), which keeps them in register. Everything is
// painted back to front on a shared context, so the order of calls decides what covers what.
// Random details use fixed seeds, so a rebuild with the same library repeats them.
constexpr double kPi = 3.14159265358979323846;

void sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    gradientV(cr, 0, h, top, bottom);
    cairo_fill(cr);
}

void bokeh(cairo_t* cr, double w, double h, unsigned seed, const Rgb& c, int n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < n; ++k) {
        double x = u(rng) * w, y = u(rng) * h, r = 12 + u(rng) * 50;
        ellipsePath(cr, x, y, r, r);
        setColor(cr, c.withAlpha(0.08 + 0.14 * u(rng)));
        cairo_fill(cr);
    }
}

// `y` is the top of the band, not its height; the band and its gradient run from there down to h.
void floorBand(cairo_t* cr, double w, double h, double y, const Rgb& a, const Rgb& b) {
    cairo_rectangle(cr, 0, y, w, h - y);
    gradientV(cr, y, h, a, b);
    cairo_fill(cr);
}

// Both sides share one outline. Offsets are measured from the side edge x0 and multiplied by s,
// which is -1 on the right. With w = 768 the left curtain reaches 169 px in at the top and the
// right one starts at 599.
void curtains(cairo_t* cr, double w, double h, const Rgb& c) {
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? 0 : w;
        double s = side == 0 ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + s * w * 0.22, 0);
        cairo_curve_to(cr, x0 + s * w * 0.12, h * 0.3, x0 + s * w * 0.2, h * 0.5, x0 + s * w * 0.06,
                       h * 0.75);
        cairo_line_to(cr, x0, h * 0.8);
        cairo_close_path(cr);
        gradientV(cr, 0, h * 0.8, c.lighter(0.15), c.darker(0.2));
        cairo_fill(cr);
        // The three folds are gathered into one path and stroked once, so the half-transparent
        // lines do not darken where they meet.
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, x0 + s * w * 0.05 * k, 0);
            cairo_curve_to(cr, x0 + s * w * 0.04 * k, h * 0.3, x0 + s * w * 0.05 * k, h * 0.5,
                           x0 + s * w * 0.02 * k, h * 0.76);
        }
        setColor(cr, c.darker(0.35).withAlpha(0.5));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // The pelmet comes last so that it hides the top ends of the curtains and folds.
    cairo_rectangle(cr, 0, 0, w, 40);
    setColor(cr, c.darker(0.3));
    cairo_fill(cr);
}

// `w` is half the beam's width at the bottom and `h` is the y where it ends, not a length. A call
// with w = 160 and h = 1100 gives a beam 60 px wide at the top and 320 px wide at y 1100, where it
// has faded out.
void spotlight(cairo_t* cr, double x, double top, double w, double h, const Rgb& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 30, top);
    cairo_line_to(cr, x + 30, top);
    cairo_line_to(cr, x + w, h);
    cairo_line_to(cr, x - w, h);
    cairo_close_path(cr);
    gradientV(cr, top, h, c.withAlpha(0.35), c.withAlpha(0));
    cairo_fill(cr);
}

// The four ellipses form one path with a single fill. Filling them one at a time would show the
// overlaps, because the white is only 90 % opaque.
void cloud(cairo_t* cr, double x, double y, double s) {
    ellipsePath(cr, x, y, 60 * s, 34 * s);
    ellipsePath(cr, x - 50 * s, y + 10 * s, 40 * s, 26 * s);
    ellipsePath(cr, x + 52 * s, y + 8 * s, 44 * s, 28 * s);
    ellipsePath(cr, x + 10 * s, y - 24 * s, 42 * s, 30 * s);
    setColor(cr, pal::kWhite.withAlpha(0.9));
    cairo_fill(cr);
}

void boutique(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex(0xFBE3EC), hex(0xF7C6D9));
    // Wall panels and a big arched mirror.
    for (int k = 0; k < 6; ++k) {
        roundRect(cr, 30 + k * 125, 240, 100, 620, 20);
        setColor(cr, pal::kWhite.withAlpha(0.35));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 150, 900);
    cairo_line_to(cr, w / 2 - 150, 430);
    // With y pointing down, going from pi to 2 pi passes over the top. The radius of 150 matches
    // the half width of the sides, so the arch joins them without a step.
    cairo_arc(cr, w / 2, 430, 150, kPi, 2 * kPi);
    cairo_line_to(cr, w / 2 + 150, 900);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xDDEFF5), pal::kGold, 14);
    // Clothes rails.
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? 20 : w - 220;
        cairo_rectangle(cr, x0, 520, 200, 8);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
        for (int k = 0; k < 5; ++k) {
            Rgb c = k % 3 == 0 ? pal::kHotPink : k % 3 == 1 ? pal::kTeal : pal::kGold;
            // The five garments stay on the 200 px rail: the last hangs at offset 172 and its
            // shoulder ends at 194.
            double x = x0 + 20 + k * 38;
            cairo_new_path(cr);
            cairo_move_to(cr, x, 528);
            cairo_line_to(cr, x - 22, 560);
            cairo_line_to(cr, x - 16, 720);
            cairo_line_to(cr, x + 16, 720);
            cairo_line_to(cr, x + 22, 560);
            cairo_close_path(cr);
            fillStroke(cr, c, c.darker(0.4), 3);
        }
    }
    floorBand(cr, w, h, 960, hex(0xF29BC0), hex(0xD96C9E));
    // The beams are translucent and have to come after the room, or the wall, clothes and floor
    // would cover them.
    spotlight(cr, w * 0.3, 0, 160, 1100, pal::kWhite);
    spotlight(cr, w * 0.7, 0, 160, 1100, pal::kWhite);
}

void beach(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex(0x7FD6E8), hex(0xFFE3C2));
    cloud(cr, 200, 200, 1.0);
    cloud(cr, 560, 560, 0.8);
    ellipsePath(cr, w * 0.72, 320, 90, 90);
    setColor(cr, hex(0xFFE27A));
    cairo_fill(cr);
    // The sea runs to y 1020 while the sand starts at 1000. The sand is painted later, so the
    // overlap leaves no gap at the shoreline.
    cairo_rectangle(cr, 0, 760, w, 260);
    gradientV(cr, 760, 1020, hex(0x2BB3A8), hex(0x1B7F79));
    cairo_fill(cr);
    for (int k = 0; k < 8; ++k) {
        // k % 3 spreads the waves over three rows at y 800, 850 and 900. The move also sets the
        // current point that the relative curve starts from.
        cairo_move_to(cr, 40 + k * 95, 800 + (k % 3) * 50);
        cairo_rel_curve_to(cr, 20, -10, 40, -10, 60, 0);
    }
    setColor(cr, pal::kWhite.withAlpha(0.7));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    floorBand(cr, w, h, 1000, hex(0xF9DDA8), hex(0xF0C27E));
    // Palm tree on the left.
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 1100);
    cairo_curve_to(cr, 120, 800, 80, 600, 140, 420);
    cairo_line_to(cr, 165, 425);
    cairo_curve_to(cr, 110, 600, 150, 800, 125, 1100);
    cairo_close_path(cr);
    setColor(cr, hex(0x9A6A3A));
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        // The angles fan from -9 to -171 degrees in steps of 32.4, and negative means upwards
        // here. The offsets of -40 and +40 in the curve below lift each frond first and then let
        // its tip droop.
        double a = -kPi * (0.05 + 0.18 * k);
        cairo_new_path(cr);
        cairo_move_to(cr, 150, 420);
        cairo_curve_to(cr, 150 + 100 * std::cos(a), 420 + 100 * std::sin(a) - 40, 150 + 200 * std::cos(a),
                       420 + 200 * std::sin(a), 150 + 230 * std::cos(a), 420 + 230 * std::sin(a) + 40);
        setColor(cr, hex(0x3FA35A));
        cairo_set_line_width(cr, 34);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void garden(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex(0xBFE8F2), hex(0xEAF7E0));
    cloud(cr, 150, 520, 1.2);
    cloud(cr, 600, 470, 0.9);
    cloud(cr, 420, 620, 0.7);
    for (int k = 0; k < 5; ++k) {
        ellipsePath(cr, k * 180, 840, 170, 150);
        setColor(cr, hex(0x6FBF73).darker(0.05 * (k % 2)));
        cairo_fill(cr);
    }
    // White garden arch with roses behind the model.
    for (int side = -1; side <= 1; side += 2) {
        // The posts are centred 200 px from the middle and are 32 px wide. The arch uses the same
        // numbers as its radius and line width, so changing one means changing both.
        cairo_rectangle(cr, w / 2 + side * 200 - 16, 560, 32, 440);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, 560, 200, kPi, 2 * kPi);
    setColor(cr, pal::kWhite);
    cairo_set_line_width(cr, 32);
    cairo_stroke(cr);
    // The roses and the meadow flowers further down draw from this one generator. Changing the
    // number of roses also moves every flower.
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 26; ++k) {
        double t = u(rng);
        double x, y;
        // The first 14 roses sit along the arch. The other 12 alternate between the two posts, at
        // heights from y 560 to 980.
        if (k < 14) {
            x = w / 2 + 200 * std::cos(kPi + kPi * t), y = 560 + 200 * std::sin(kPi + kPi * t);
        } else {
            x = w / 2 + (k % 2 ? 200 : -200), y = 560 + t * 420;
        }
        ellipsePath(cr, x, y, 18, 18);
        setColor(cr, k % 3 ? pal::kHotPink : pal::kPink);
        cairo_fill(cr);
        ellipsePath(cr, x + 14, y + 10, 10, 6);
        setColor(cr, hex(0x3FA35A));
        cairo_fill(cr);
    }
    // Bunting across the top.
    cairo_move_to(cr, 0, 180);
    cairo_curve_to(cr, w * 0.3, 260, w * 0.7, 260, w, 180);
    setColor(cr, pal::kPlum);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int k = 0; k < 10; ++k) {
        // A sine stands in for the cord's curve. The outermost flags hang from about y 191 and
        // those next to the middle from about 251.
        double t = (k + 0.5) / 10, x = w * t, y = 180 + 80 * std::sin(kPi * t) * 0.9;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 26, y);
        cairo_line_to(cr, x + 26, y);
        cairo_line_to(cr, x, y + 60);
        cairo_close_path(cr);
        Rgb c = k % 3 == 0 ? pal::kHotPink : k % 3 == 1 ? pal::kGold : pal::kTeal;
        setColor(cr, c);
        cairo_fill(cr);
    }
    // Fairy lights.
    for (int k = 0; k < 16; ++k) {
        double x = 20 + k * 48, y = 340 + 30 * std::sin(k * 0.8);
        ellipsePath(cr, x, y, 9, 9);
        setColor(cr, hex(0xFFF0A0));
        cairo_fill(cr);
        ellipsePath(cr, x, y, 22, 22);
        setColor(cr, hex(0xFFF0A0, 0.25));
        cairo_fill(cr);
    }
    floorBand(cr, w, h, 960, hex(0x9ED98A), hex(0x6FBF73));
    for (int k = 0; k < 40; ++k) {
        double x = u(rng) * w, y = 990 + u(rng) * 520;
        // The five petals are one path with one fill; the gold centre goes on afterwards so that
        // it lies over them.
        for (int p = 0; p < 5; ++p) {
            double a = p * 2 * kPi / 5;
            ellipsePath(cr, x + 8 * std::cos(a), y + 8 * std::sin(a), 7, 7);
        }
        setColor(cr, k % 2 ? pal::kWhite : pal::kPink);
        cairo_fill(cr);
        ellipsePath(cr, x, y, 4, 4);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
    }
}

void cityNight(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex(0x1E1440), hex(0x6B2D6B));
    ellipsePath(cr, w * 0.78, 210, 70, 70);
    setColor(cr, hex(0xFFF3C8));
    cairo_fill(cr);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 60; ++k) {
        ellipsePath(cr, u(rng) * w, u(rng) * 420, 2.5, 2.5);
        setColor(cr, pal::kWhite.withAlpha(0.8));
        cairo_fill(cr);
    }
    for (int k = 0; k < 9; ++k) {
        // Buildings are 70 to 130 px wide but only 88 px apart, so a wide one is partly covered by
        // the next. They stand on y 1000, where the street begins, with roofs between y 250 and
        // 700.
        double bw = 70 + u(rng) * 60, bh = 300 + u(rng) * 450, x = k * 88 - 10;
        cairo_rectangle(cr, x, 1000 - bh, bw, bh);
        setColor(cr, hex(0x2A1E46).lighter(0.05 * (k % 3)));
        cairo_fill(cr);
        // The limits keep the 12 by 18 px windows inside the wall and above the street. Each
        // window position uses up a random number whether or not it is lit, so a change of spacing
        // also changes the buildings that follow.
        for (double y = 1000 - bh + 20; y < 980; y += 36) {
            for (double xx = x + 10; xx < x + bw - 16; xx += 22) {
                if (u(rng) < 0.45) {
                    cairo_rectangle(cr, xx, y, 12, 18);
                    setColor(cr, hex(0xFFD45C, 0.85));
                    cairo_fill(cr);
                }
            }
        }
    }
    floorBand(cr, w, h, 1000, hex(0x3A2A4E), hex(0x1E1430));
    spotlight(cr, w * 0.5, 0, 220, 1200, pal::kHotPink);
}

void gala(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex(0x4A1D45), hex(0x8E1F3A));
    for (int k = 0; k < 4; ++k) {
        double x = 60 + k * 210;
        cairo_rectangle(cr, x, 200, 60, 800);
        gradientV(cr, 200, 1000, hex(0xFFF3E2), hex(0xE0C8A8));
        cairo_fill(cr);
        cairo_rectangle(cr, x - 14, 190, 88, 30);
        cairo_rectangle(cr, x - 14, 990, 88, 30);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
    }
    // Drawn after the columns so that the cloth hangs in front of them.
    curtains(cr, w, h, hex(0xB0243F));
    // Chandelier.
    cairo_move_to(cr, w / 2, 40);
    cairo_line_to(cr, w / 2, 140);
    setColor(cr, pal::kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ellipsePath(cr, w / 2, 170, 110, 34);
    setColor(cr, pal::kGold);
    cairo_fill(cr);
    for (int k = 0; k < 9; ++k) {
        double x = w / 2 - 100 + k * 25;
        ellipsePath(cr, x, 215 + (k % 2) * 12, 8, 14);
        setColor(cr, hex(0xFFFFFF, 0.85));
        cairo_fill(cr);
    }
    // Red carpet.
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 120, 980);
    cairo_line_to(cr, w / 2 + 120, 980);
    cairo_line_to(cr, w / 2 + 330, h);
    cairo_line_to(cr, w / 2 - 330, h);
    cairo_close_path(cr);
    floorBand(cr, w, h, 980, hex(0x3A1030), hex(0x2A0A22));
    // floorBand() ends in a fill, which clears the current path. The carpet outline has to be
    // built again here before it can be painted over the floor.
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 120, 980);
    cairo_line_to(cr, w / 2 + 120, 980);
    cairo_line_to(cr, w / 2 + 330, h);
    cairo_line_to(cr, w / 2 - 330, h);
    cairo_close_path(cr);
    gradientV(cr, 980, h, hex(0xD7263D), hex(0x8E1F3A));
    cairo_fill(cr);
    // The height of 900 keeps the centres of the gold discs above the floor, which starts at 980.
    bokeh(cr, w, 900, 9, pal::kGold, 30);
}

// Setting 1 and any number outside 2 to 5 give the boutique, so a bad number still yields a
// picture.
void setting(cairo_t* cr, int n, double w, double h) {
    switch (n) {
        case 2:
            beach(cr, w, h);
            break;
        case 3:
            garden(cr, w, h);
            break;
        case 4:
            cityNight(cr, w, h);
            break;
        case 5:
            gala(cr, w, h);
            break;
        default:
            boutique(cr, w, h);
            break;
    }
}

// Slot 0 is a blank, so settings 1 to 5 index the array directly; callers must bring the number
// into that range first.
const char* kSettingName[6] = {"", "BOUTIQUE", "BEACH", "GARDEN PARTY", "CITY NIGHT", "GALA"};

// The level path through the strip: (x, y) in strip units, y up; the page is centred at
// (320, 1168) at scale 0.5.
const double kLevels[8][2] = {{186, 390},  {460, 625},  {250, 893},  {280, 1145},
                              {520, 1390}, {430, 1630}, {232, 1870}, {350, 2065}};

// Only builds the path; the caller strokes it. A stroke clears the path, so every layer of the
// road calls this again.
void pathCurve(cairo_t* cr, double h) {
    auto px = [&](double x) { return (x - 320) / 0.5 + 640; };
    // Strip units count double and y is flipped around the picture's middle. In a picture 4096
    // high, level 1 at (186, 390) lands on (372, 3604). The added end points at y 144 and 2192
    // land on 4096 and 0, so the road spans exactly the middle 4096 px whatever the height.
    auto py = [&](double y) { return h / 2 - (y - 1168) / 0.5; };
    std::vector<fig::Pt> pts{{px(300), py(144)}};
    for (const auto& l : kLevels) pts.push_back({px(l[0]), py(l[1])});
    pts.push_back({px(380), py(2192)});
    cairo_new_path(cr);
    fig::smoothPath(cr, pts, false);
}

// A face portrait from the model art: look, skin and backdrop per avatar.
void avatar(cairo_t* cr, const Entry& e) {
    double w = e.width, h = e.height;
    static const uint32_t kBack[6] = {0, 0xF7A1C4, 0x7FD6E8, 0xFFD45C, 0xC9A6E8, 0x9ED9B5};
    // Numbers outside 1 to 5 become 1, which keeps both table lookups in range. Slot 0 of each
    // table is only a filler.
    int n = e.n1 < 1 || e.n1 > 5 ? 1 : e.n1;
    roundRect(cr, 10, 10, w - 20, h - 20, 40);
    gradientV(cr, 10, h, hex(kBack[n]).lighter(0.3), hex(kBack[n]));
    // The same outline serves three times, so it is preserved until the last stroke. The 5 px plum
    // line over the 12 px white one leaves a white rim of 3.5 px on either side.
    cairo_fill_preserve(cr);
    setColor(cr, pal::kWhite);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setColor(cr, pal::kPlum);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The values are positional and follow the field order of Look, so a change to that order
    // silently dresses all the avatars differently.
    static const Look kLooks[6] = {
        {},
        {1, 3, 0, -1, 1, 4, 2, 2, 1, 1, 1, 0, 2, 1},
        {2, 0, 0, 4, 4, 3, 1, 3, 2, 3, 3, 2, 0, 0},
        {3, 5, 0, -1, 5, 8, 3, 4, 4, 2, 2, 4, 1, 3},
        {4, 2, 0, -1, 7, 6, 4, 5, 7, 7, 6, 1, 6, 7},
        {5, 0, 0, 2, 9, 2, 6, 10, 5, 4, 9, 3, 5, 8},
    };
    // A clip can only shrink, so the save and restore around it are what let the name ribbon be
    // drawn freely afterwards.
    cairo_save(cr);
    roundRect(cr, 16, 16, w - 32, h - 32, 36);
    cairo_clip(cr);
    // Head and shoulders of the model art.
    double s = 0.40;
    // Read these from the last to the first: model point (328, 650) moves to the origin, is scaled
    // to 40 % with y flipped because the model's y points up, and lands in the middle at 42 % of
    // the height.
    cairo_translate(cr, w / 2, h * 0.42);
    cairo_scale(cr, s, -s);
    cairo_translate(cr, -328, -650);
    drawLook(cr, kLooks[n]);
    cairo_restore(cr);
    // Name ribbon (the name label sits 175 px below the centre).
    double y = h / 2 + 175;
    roundRect(cr, 30, y - 34, w - 60, 68, 34);
    setColor(cr, pal::kDeepPlum.withAlpha(0.85));
    cairo_fill(cr);
    if (n == 1) caption(cr, "YOU", w / 2, y, 46, Font::Round, pal::kWhite);
}

// A full-screen backdrop: `art` is drawn on the backdrop's art frame, centred, and the rest of
// the picture continues it mirrored at its edges. The design frame shows exactly the art; the
// bleed that only very tall or wide screens show has no seam.
DrawFn onBackdrop(DrawFn art) {
    return [art](cairo_t* cr, const Entry& e) {
        // The art gets a copy of the entry that carries the frame's size. It lays itself out for
        // the frame and does not see the larger picture; the number n1 is passed on unchanged.
        Entry frame = e;
        frame.width = kBackdrop.artW;
        frame.height = kBackdrop.artH;
        Surface s(frame.width, frame.height);
        cairo_save(s.cr);
        art(s.cr, frame);
        cairo_restore(s.cr);
        cairo_surface_flush(s.surface);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(s.surface);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REFLECT);
        // The art is placed at its own size, so nearest sampling copies its pixels where smoothing
        // could blur them.
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        // A pattern matrix maps picture positions to art positions, hence the minus signs. In a
        // picture 100 px wider than the frame, x 50 reads art column 0, and anything to the left
        // of it reads the mirror image.
        cairo_matrix_init_translate(&m, -(e.width - frame.width) / 2, -(e.height - frame.height) / 2);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    };
}

// One half of the versus backdrop, pink above the diagonal or teal below it with a gold seam.
// Both halves end up centred on the design frame, so they bleed like the other backdrops: the
// diagonal crosses the art frame as it always did and runs straight on into the bleed (a
// mirrored bleed would fold it).
void versusHalf(cairo_t* cr, const Entry& e, bool upper) {
    const double w = kBackdrop.artW, h = kBackdrop.artH;
    const double ox = (e.width - w) / 2, oy = (e.height - h) / 2;
    // Heights of the diagonal at the frame's left and right edges, as shares of the frame height.
    // Both halves slope alike, with the teal one set 2 % lower.
    const double left = upper ? 0.62 : 0.64, right = upper ? 0.38 : 0.40;
    // The line is not limited to the frame. For the pink half, x = -0.1 w gives 0.644 h, so the
    // same slope carries on into the bleed.
    auto diagonal = [&](double x) { return h * (left + (right - left) * x / w); };
    // After the translation the frame's corner is the origin, so the picture's own edges lie at
    // -ox and w + ox. `edge` is its outer side: the top for the pink half, the bottom for the teal
    // one.
    const double x0 = -ox, x1 = w + ox, edge = upper ? -oy : h + oy;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, edge);
    cairo_line_to(cr, x1, edge);
    cairo_line_to(cr, x1, diagonal(x1));
    cairo_line_to(cr, x0, diagonal(x0));
    cairo_close_path(cr);
    if (upper) {
        gradientV(cr, 0, h * 0.62, pal::kPink, pal::kHotPink);
        cairo_fill(cr);
        bokeh(cr, w, h * 0.45, 4, pal::kWhite, 20);
    } else {
        gradientV(cr, h * 0.4, h, pal::kTeal, pal::kDarkTeal);
        cairo_fill(cr);
        // The seam belongs to the teal half alone. The stroke is centred on the diagonal, so 7 of
        // its 14 px lie outside the teal.
        cairo_move_to(cr, x0, diagonal(x0));
        cairo_line_to(cr, x1, diagonal(x1));
        setColor(cr, pal::kGold);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// Keys with %d stand for a numbered family, and the drawer reads the member's number from e.n1.
// Registering a key that is already in the map replaces its drawer.
void addSceneryDrawers(DrawerMap& m) {
    m["LD_BG.png"] = onBackdrop([](cairo_t* cr, const Entry& e) {
        sky(cr, e.width, e.height, hex(0xF7A1C4), hex(0x7B2F6B));
        bokeh(cr, e.width, e.height, 1, pal::kWhite, 40);
    });
    m["LS_BG.png"] = onBackdrop([](cairo_t* cr, const Entry& e) {
        sky(cr, e.width, e.height, hex(0xFFF3E2), hex(0xF7C6D9));
        bokeh(cr, e.width, e.height, 2, pal::kPink, 30);
        curtains(cr, e.width, e.height, pal::kHotPink);
    });
    m["LSA_BG.png"] = onBackdrop([](cairo_t* cr, const Entry& e) {
        sky(cr, e.width, e.height, hex(0x7B2F6B), hex(0x4A1D45));
        bokeh(cr, e.width, e.height, 3, pal::kPink, 25);
    });
    m["MV_BG_%d.png"] = onBackdrop([](cairo_t* cr, const Entry& e) { setting(cr, e.n1, e.width, e.height); });
    m["CS_BG_%d.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        roundRect(cr, 8, 8, w - 16, h - 16, 40);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_save(cr);
        // The scene is laid out for 768 by 1536. The card shows the slice from y 300 to 1340,
        // stretched to the card's size; because the scale is set first, the shift of 300 is in
        // scene units.
        cairo_scale(cr, w / 768.0, h / 1040.0);
        cairo_translate(cr, 0, -300);
        setting(cr, e.n1, 768, 1536);
        cairo_restore(cr);
        cairo_restore(cr);
        // The model dressed for the setting, standing on the card's floor.
        static const Look kCardLooks[6] = {
            {},
            {1, 5, 3, -1, 4, 4, 2, 2, 3, 1, 1, 3, 1, 1, 2, 3},
            {2, 0, 0, 4, 2, 8, 1, 3, 2, 3, 2, 2, 0, 5, 3, 0},
            {3, 2, 1, -1, 9, 3, 3, 2, 4, 3, 1, 4, 2, 2, 5, 1},
            {4, 4, 5, -1, 3, 6, 10, 6, 5, 6, 7, 2, 6, 0, 4, 6},
            {5, 0, 0, 1, 7, 4, 6, 10, 4, 2, 4, 8, 7, 8, 10, 8},
        };
        int n = e.n1 < 1 || e.n1 > 5 ? 1 : e.n1;
        cairo_save(cr);
        // Fits 4150 model units into the card's height less 230 px: a card 1060 high gives a scale
        // of 0.2. Model y -2960 lands 175 px above the bottom edge, and the top of the span 55 px
        // below the top edge.
        double ms = (h - 230) / 4150.0;
        cairo_translate(cr, w / 2, h - 175);
        cairo_scale(cr, ms, -ms);
        cairo_translate(cr, -330, 2960);
        cairo_save(cr);
        cairo_translate(cr, 316, -2895);
        // Flattens the round shadow to 15 %, so a radius of 340 is only 51 units high. It is drawn
        // before the model so that the feet cover it.
        cairo_scale(cr, 1, 0.15);
        radialSource(cr, 0, 0, 340, pal::kDeepPlum.withAlpha(0.35), pal::kDeepPlum.withAlpha(0));
        cairo_arc(cr, 0, 0, 340, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        drawLook(cr, kCardLooks[n]);
        cairo_restore(cr);
        // The border waits until the clip is gone, since the clip would cut off the outer half of
        // its 14 px stroke. That outer half ends 1 px inside the picture.
        roundRect(cr, 8, 8, w - 16, h - 16, 40);
        setColor(cr, pal::kWhite);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        roundRect(cr, 40, h - 150, w - 80, 100, 50);
        setColor(cr, pal::kDeepPlum.withAlpha(0.85));
        cairo_fill(cr);
        caption(cr, kSettingName[e.n1 < 1 || e.n1 > 5 ? 1 : e.n1], w / 2, h - 100, 64, Font::Bold,
                pal::kWhite, {0, 0, 0, 0}, 0, w - 120);
    };
    m["AS_BG_1.png"] = [](cairo_t* cr, const Entry& e) { versusHalf(cr, e, true); };
    m["AS_BG_2.png"] = [](cairo_t* cr, const Entry& e) { versusHalf(cr, e, false); };
    m["LS_Level_Page.png"] = [](cairo_t* cr, const Entry& e) {
        double w = e.width, h = e.height;
        // A storybook map: pastel sky to meadow, rolling hills, flowers, and the road on top.
        cairo_rectangle(cr, 0, 0, w, h);
        gradientV(cr, 0, h, hex(0xF9D7E6), hex(0xCDEFD8));
        cairo_fill(cr);
        // Hills every 440 px, placed from the centre (where the road is), out to both ends.
        for (int k = -1; k < 12; ++k) {
            double y = h / 2 + 1988 - k * 440;
            // For k = -1 both remainders are -1. That picks the last colour and the left side,
            // just as k = 2 and k = 5 would, so the pattern runs on unbroken below the first hill.
            Rgb hill = k % 3 == 0 ? hex(0xB9E4C4) : k % 3 == 1 ? hex(0xF5C9DA) : hex(0xFBE7C6);
            ellipsePath(cr, (k % 2) ? w * 0.15 : w * 0.85, y, w * 0.75, 300);
            setColor(cr, hill);
            cairo_fill(cr);
            ellipsePath(cr, (k % 2) ? w * 0.15 : w * 0.85, y - 40, w * 0.6, 200);
            setColor(cr, hill.lighter(0.25));
            cairo_fill(cr);
        }
        std::mt19937 rng(21);
        std::uniform_real_distribution<double> u(0, 1);
        // 160 flowers over the 4096 px around the centre, then as many again per 4096 px of the
        // picture's ends.
        const double core = std::min(h, 4096.0), ends = h - core;
        const int extra = int(160 * ends / 4096);
        for (int k = 0; k < 160 + extra; ++k) {
            // The flowers of the middle part are drawn first and placed relative to it, so a
            // taller picture keeps the same flowers around the road.
            double x = u(rng) * w, y = (h - core) / 2 + u(rng) * core, r = 10 + 10 * u(rng);
            if (k >= 160) {
                const double t = u(rng) * ends;
                // Folds one random length over both ends. With h = 5120, a t below 512 falls in
                // the top end, and a t from 512 to 1024 becomes 4608 to 5120 at the bottom.
                y = t < ends / 2 ? t : core + t;
            }
            int kind = int(u(rng) * 3);
            if (kind == 0) {
                for (int p = 0; p < 5; ++p) {
                    double a = p * 2 * kPi / 5;
                    ellipsePath(cr, x + r * std::cos(a), y + r * std::sin(a), r * 0.75, r * 0.75);
                }
                setColor(cr, u(rng) < 0.5 ? pal::kWhite : pal::kPink);
                cairo_fill(cr);
                ellipsePath(cr, x, y, r * 0.5, r * 0.5);
                setColor(cr, pal::kGold);
                cairo_fill(cr);
            } else if (kind == 1) {
                heartPath(cr, x, y, r * 2.4);
                setColor(cr, pal::kHotPink.withAlpha(0.45));
                cairo_fill(cr);
            } else {
                sparklePath(cr, x, y, r * 1.2);
                setColor(cr, pal::kWhite.withAlpha(0.8));
                cairo_fill(cr);
            }
        }
        // The road is three strokes of one curve, widest first. The cream at 72 px leaves 12 px of
        // the 96 px plum shade showing on each side.
        pathCurve(cr, h);
        setColor(cr, pal::kPlum.withAlpha(0.35));
        cairo_set_line_width(cr, 96);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        pathCurve(cr, h);
        setColor(cr, pal::kCream);
        cairo_set_line_width(cr, 72);
        cairo_stroke(cr);
        pathCurve(cr, h);
        // The round cap set above still applies and adds 5 px to both ends of a dash, so the 30 on
        // and 40 off appear as 40 px dashes with 30 px gaps.
        double d[2] = {30, 40};
        cairo_set_dash(cr, d, 2, 0);
        setColor(cr, pal::kPink);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    };
    m["LS_Level_Line_Progress.png"] = [](cairo_t* cr, const Entry& e) {
        // Uses the same curve and the same 72 px as the cream road, so it covers the road exactly
        // when the two pictures' centres coincide. Nothing else is painted, which leaves the
        // surroundings as they were.
        pathCurve(cr, e.height);
        setColor(cr, pal::kDarkGold);
        cairo_set_line_width(cr, 72);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        pathCurve(cr, e.height);
        setColor(cr, pal::kGold);
        cairo_set_line_width(cr, 54);
        cairo_stroke(cr);
        pathCurve(cr, e.height);
        setColor(cr, pal::kWhite.withAlpha(0.5));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    };
    m["CS_AVATAR_%d.png"] = avatar;
    m["LD_Character.png"] = [](cairo_t* cr, const Entry& e) {
        // The styled model from the hips up, rising from the picture's bottom edge (its anchor).
        double w = e.width, h = e.height;
        // The model heights shown at the picture's bottom and top edges. Their span of 1920 units
        // fills the height, so a picture 960 high gives a scale of 0.5, and whatever lies below
        // -820 falls outside the picture.
        const double bottom = -820, top = 1100;
        double s = h / (top - bottom);
        cairo_translate(cr, w / 2, h);
        cairo_scale(cr, s, -s);
        cairo_translate(cr, -330, -bottom);
        // Set by field name, unlike the tables above, so fields not mentioned keep the defaults of
        // Look.
        Look look;
        look.level = 1;
        look.top = 5;
        look.bottom = 3;
        look.hair = 4;
        look.eyes = 4;
        look.lips = 2;
        look.lashes = 3;
        look.blush = 1;
        look.shadow = 1;
        look.earrings = 3;
        look.necklace = 1;
        look.head = 1;
        drawLook(cr, look);
    };
}

}  // namespace assetgen
