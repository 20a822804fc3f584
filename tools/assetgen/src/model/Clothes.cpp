// Tops, bottoms and dresses: paths that follow the body outline and limbs, filled with a level
// category's palette and a pattern; item 0 is the plain variant.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Figure.h"
#include "Wardrobe.h"

namespace assetgen::wardrobe {
namespace {

using fig::Pt;
constexpr double kPi = 3.14159265358979323846;

// Level palettes: boutique, beach, garden party, city night, gala.
const uint32_t kPalette[6][5] = {
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xF7A1C4, 0xFFF3E2, 0xC9A6E8, 0xE8559A, 0xF6D6E0},
    {0x2BB3A8, 0xFFD45C, 0xFF7F66, 0x7FD6E8, 0xFFFFFF}, {0x9ED9B5, 0xF7A1C4, 0xFFC48A, 0x7DAE6B, 0xFFF08A},
    {0x2A1E2E, 0x7B2F6B, 0xB8B8C8, 0xE8559A, 0x2BB3A8}, {0xF6C445, 0x8E1F3A, 0x5B2C83, 0x1F8A5B, 0x223A70}};

enum class Pattern { Solid, Stripes, Dots, Flowers, Hearts, Checks, Sparkles };

// Level is clamped to 1 to 5, so the white row 0 is not read, and the index wraps both ways: 7
// gives entry 2 and -1 gives entry 4, which lets callers pass any sum of item and level.
Rgb paletteColor(int level, int i) {
    return hex(kPalette[std::clamp(level, 1, 5)][((i % 5) + 5) % 5]);
}

// Level is clamped but item is not, so item must be zero or more. The columns repeat every four
// items: at level 1, items 1 and 5 both give dots.
Pattern patternFor(int level, int item) {
    if (item == 0) return Pattern::Solid;
    static const Pattern kByLevel[6][4] = {
        {Pattern::Solid, Pattern::Solid, Pattern::Solid, Pattern::Solid},
        {Pattern::Solid, Pattern::Dots, Pattern::Hearts, Pattern::Stripes},
        {Pattern::Stripes, Pattern::Solid, Pattern::Dots, Pattern::Flowers},
        {Pattern::Flowers, Pattern::Solid, Pattern::Checks, Pattern::Dots},
        {Pattern::Solid, Pattern::Sparkles, Pattern::Checks, Pattern::Stripes},
        {Pattern::Sparkles, Pattern::Solid, Pattern::Solid, Pattern::Sparkles}};
    return kByLevel[std::clamp(level, 1, 5)][item % 4];
}

Rgb patternInk(const Rgb& base) {
    // Weighted brightness picks a contrasting ink. With components from 0 to 1, 0xF6C445 comes to
    // about 0.77 and gets a darker ink, while 0x2A1E2E comes to about 0.14 and gets a lighter one.
    double lum = 0.3 * base.r + 0.59 * base.g + 0.11 * base.b;
    return lum > 0.6 ? base.darker(0.3) : base.lighter(0.55);
}

// Needs at least one point. It drops any path under construction and leaves the closed outline as
// the current path, ready for fabric or cairo_clip.
void polyline(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

// Pattern over the current clip, in model units (patterns sized for a 2-units-per-pixel layer).
void drawPattern(cairo_t* cr, Pattern pat, const Rgb& base, double x0, double y0, double x1, double y1) {
    Rgb ink = patternInk(base);
    switch (pat) {
        case Pattern::Solid:
            break;
        case Pattern::Stripes:
            // Rows are counted down from y1, so y1 fixes the phase of the pattern. Each stripe
            // covers y - 28 to y, which leaves 42 units of plain cloth before the next.
            for (double y = y1; y > y0; y -= 70) cairo_rectangle(cr, x0, y - 28, x1 - x0, 28);
            setColor(cr, ink.withAlpha(0.75));
            cairo_fill(cr);
            break;
        case Pattern::Dots:
            for (double y = y1; y > y0; y -= 60) {
                // The row number modulo 2 shifts every second row by half a step: the rows at y1
                // and y1 - 120 start at x0, the one at y1 - 60 starts at x0 + 30.
                for (double x = x0 + (int((y1 - y) / 60) % 2) * 30; x < x1; x += 60)
                    ellipsePath(cr, x, y, 12, 12);
            }
            setColor(cr, ink.withAlpha(0.85));
            cairo_fill(cr);
            break;
        case Pattern::Hearts:
            for (double y = y1; y > y0; y -= 80) {
                for (double x = x0 + (int((y1 - y) / 80) % 2) * 40; x < x1; x += 80) {
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    cairo_scale(cr, 1, -1);
                    heartPath(cr, 0, 0, 34);
                    cairo_restore(cr);
                }
            }
            setColor(cr, ink.withAlpha(0.85));
            cairo_fill(cr);
            break;
        case Pattern::Flowers:
            for (double y = y1; y > y0; y -= 110) {
                for (double x = x0 + (int((y1 - y) / 110) % 2) * 55; x < x1; x += 110) {
                    // Five petals stand 72 degrees apart. Each flower is filled inside the loop,
                    // since the gold centre needs its own colour and must land on top of the
                    // petals.
                    for (int k = 0; k < 5; ++k) {
                        double a = k * 2 * kPi / 5;
                        ellipsePath(cr, x + 17 * std::cos(a), y + 17 * std::sin(a), 13, 13);
                    }
                    setColor(cr, hex(0xFFFFFF, 0.85));
                    cairo_fill(cr);
                    ellipsePath(cr, x, y, 9, 9);
                    setColor(cr, pal::kGold);
                    cairo_fill(cr);
                }
            }
            break;
        case Pattern::Checks:
            // Both sets of bands go into one path, so with cairo's default winding rule their
            // crossings get the same 0.3 tint as the bands, not a double one.
            for (double y = y1; y > y0; y -= 90) cairo_rectangle(cr, x0, y - 45, x1 - x0, 45);
            for (double x = x0; x < x1; x += 90) cairo_rectangle(cr, x, y0, 45, y1 - y0);
            setColor(cr, ink.withAlpha(0.3));
            cairo_fill(cr);
            break;
        case Pattern::Sparkles:
            for (double y = y1; y > y0; y -= 75) {
                for (double x = x0 + (int((y1 - y) / 75) % 3) * 25; x < x1; x += 75)
                    sparklePath(cr, x, y, 14);
            }
            setColor(cr, pal::kWhite.withAlpha(0.7));
            cairo_fill(cr);
            break;
    }
}

// Fills the current path as fabric: base colour, pattern, side shading, outline.
void fabric(cairo_t* cr, const Rgb& base, Pattern pat, double y0, double y1) {
    // The clip below uses up the current path and drawPattern builds paths of its own, so a copy
    // is kept for the outline. The outline is stroked after the clip is lifted; inside the clip
    // only the inner half of its width would show.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, base);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    drawPattern(cr, pat, base, -400, y0, 900, y1);
    // Soft shading towards the sides and the hem for a little volume.
    cairo_pattern_t* g = cairo_pattern_create_linear(60, 0, 600, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.18);
    // The stops lie along x from 60 to 600, so the shade fades out by x = 249 and returns from x =
    // 411. Cairo extends gradients with their end colours, so sleeves and skirt sides beyond that
    // range keep the full 0.18.
    cairo_pattern_add_color_stop_rgba(g, 0.35, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.65, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    setColor(cr, base.darker(0.45));
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Describes a top or a dress bodice. The sleeve value is read only for necks 0 to 2, since the
// strapless and off-shoulder outlines have fixed edges, and straps are drawn only with neck 3.
struct TopShape {
    int neck;       // 0 crew, 1 scoop, 2 V, 3 strapless, 4 off-shoulder
    double sleeve;  // 0 none, else t along the arm
    double hem;     // hem height
    double flare;   // extra width at the hem
    bool straps;    // thin straps (with neck 3)
};

// Torso-and-sleeves outline of a top down to `hem`.
std::vector<Pt> topOutline(const TopShape& s) {
    // The points form one loop: down the left sleeve and side, along the hem to the right, up the
    // right side and sleeve, then back along the neckline. Polyline joins them in this order, so a
    // part added out of turn makes the outline cross itself.
    std::vector<Pt> p;
    const double extra = 10;
    const fig::Limb& la = fig::leftArm();
    const fig::Limb& ra = fig::rightArm();
    double topY = s.neck >= 3 ? -170 : 170;
    // Left side: shoulder and sleeve.
    if (s.neck == 4) {
        // Off the shoulder: band across the upper arms.
        p.push_back({fig::torsoLeft(-30) - 10, -20});
        for (int i = 0; i <= 6; ++i) p.push_back(fig::limbEdge(la, 0.05 + 0.12 * i / 6, -1, 14));
        for (int i = 6; i >= 0; --i) p.push_back(fig::limbEdge(la, 0.05 + 0.12 * i / 6, 1, 14));
    } else if (s.neck == 3) {
        p.push_back({fig::torsoLeft(topY) - extra, topY});
    } else {
        p.push_back({260, 168});
        p.push_back({200, 122});
        if (s.sleeve > 0) {
            for (int i = 0; i <= 10; ++i) p.push_back(fig::limbEdge(la, s.sleeve * i / 10, -1, 12));
            // The way back up the inner sleeve stops at i = 2, a fifth of the sleeve length, so
            // the underarm joins the side of the torso instead of cutting in up to the shoulder.
            for (int i = 10; i >= 2; --i) p.push_back(fig::limbEdge(la, s.sleeve * i / 10, 1, 12));
        } else {
            p.push_back({150, 80});
            p.push_back({136, 10});
        }
    }
    double y = std::min(topY, -120.0);
    for (; y > s.hem; y -= 40) {
        // For a hem below the waist, f grows from 0 at the waist towards 1 at the hem, and
        // squaring it holds the flare back: halfway down only about a quarter is added. The + 1
        // keeps the divisor from being zero when hem and waist are equal.
        double f = std::clamp((fig::kWaistY - y) / (fig::kWaistY - s.hem + 1), 0.0, 1.0);
        p.push_back({fig::torsoLeft(y) - extra - s.flare * f * f, y});
    }
    // Hem, gently curved.
    double lx = fig::torsoLeft(s.hem) - extra - s.flare, rx = fig::torsoRight(s.hem) + extra + s.flare;
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        p.push_back({lx + (rx - lx) * t, s.hem - 14 * std::sin(kPi * t)});
    }
    for (y = s.hem + 40; y < std::min(topY, -120.0); y += 40) {
        double f = std::clamp((fig::kWaistY - y) / (fig::kWaistY - s.hem + 1), 0.0, 1.0);
        p.push_back({fig::torsoRight(y) + extra + s.flare * f * f, y});
    }
    if (s.neck == 4) {
        // On the right arm side -1 is the inner edge, so the points run down the inside and back
        // up the outside, the reverse of the left arm, to keep the loop going one way round.
        for (int i = 0; i <= 6; ++i) p.push_back(fig::limbEdge(ra, 0.05 + 0.12 * i / 6, -1, 14));
        for (int i = 6; i >= 0; --i) p.push_back(fig::limbEdge(ra, 0.05 + 0.12 * i / 6, 1, 14));
        p.push_back({fig::torsoRight(-30) + 10, -20});
        // Straight band across the chest.
        for (int i = 0; i <= 8; ++i) p.push_back({500 - 340 * i / 8.0, -20 - 18 * std::sin(kPi * i / 8)});
    } else if (s.neck == 3) {
        p.push_back({fig::torsoRight(topY) + extra, topY});
        // Runs from 1 to 7 because both corners are already in the list, the left one as the very
        // first point.
        for (int i = 1; i < 8; ++i) {
            double t = i / 8.0;
            double xr = fig::torsoRight(topY) + extra, xl = fig::torsoLeft(topY) - extra;
            p.push_back({xr + (xl - xr) * t, topY + 26 * std::sin(kPi * t * 2) * 0.5 + 10});
        }
    } else {
        if (s.sleeve > 0) {
            for (int i = 2; i <= 10; ++i) p.push_back(fig::limbEdge(ra, s.sleeve * i / 10, -1, 12));
            for (int i = 10; i >= 0; --i) p.push_back(fig::limbEdge(ra, s.sleeve * i / 10, 1, 12));
        } else {
            p.push_back({524, 10});
            p.push_back({510, 80});
        }
        p.push_back({460, 122});
        p.push_back({400, 168});
        // Neckline from right to left.
        double depth = s.neck == 0 ? 40 : s.neck == 1 ? 150 : 200;
        for (int i = 0; i <= 10; ++i) {
            double t = i / 10.0;
            double x = 400 - 140 * t;
            // A V falls in straight lines and the other necks follow a sine arc, both deepest at x
            // = 330. The V reaches y = -32, the scoop 18 and the crew neck 128.
            double dip = s.neck == 2 ? depth * (1 - std::abs(2 * t - 1)) : depth * std::sin(kPi * t);
            p.push_back({x, 168 - dip});
        }
    }
    return p;
}

// Expects an empty path, which the stroke at the end of fabric leaves behind; points still pending
// would be stroked along with the straps.
void straps(cairo_t* cr, const Rgb& c) {
    cairo_move_to(cr, 215, -150);
    cairo_line_to(cr, 238, 140);
    cairo_move_to(cr, 445, -150);
    cairo_line_to(cr, 422, 140);
    setColor(cr, c.darker(0.2));
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Skirt from the waist (yTop) to the hem, flaring out.
std::vector<Pt> skirtOutline(double yTop, double hem, double flare) {
    std::vector<Pt> p;
    double lx0 = fig::torsoLeft(yTop) - 10, rx0 = fig::torsoRight(yTop) + 10;
    const int n = 10;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n, y = yTop + (hem - yTop) * t;
        double base = y > -1150 ? fig::torsoLeft(y) - 10 : fig::torsoLeft(-1150) - 10;
        // Taking the smaller of body edge and waist edge keeps the skirt from narrowing below the
        // waist. The two flare terms add up to the full flare at t = 1; at t = 0.5 they give 0.275
        // of it, so a flare of 160 adds 44.
        p.push_back({std::min(base, lx0) - flare * t * t * 0.9 - flare * t * 0.1, y});
    }
    double lx = p.back().x, rx = 0;
    {
        double base = hem > -1150 ? fig::torsoRight(hem) + 10 : fig::torsoRight(-1150) + 10;
        // The hem is laid before the right side exists, so its far corner is worked out here and
        // must match the first point of the last loop, where t = 1 gives the same sum.
        rx = std::max(base, rx0) + flare;
    }
    for (int i = 1; i < 12; ++i) {
        double t = i / 12.0;
        p.push_back({lx + (rx - lx) * t, hem - 22 * std::sin(kPi * t)});
    }
    for (int i = n; i >= 0; --i) {
        double t = double(i) / n, y = yTop + (hem - yTop) * t;
        double base = y > -1150 ? fig::torsoRight(y) + 10 : fig::torsoRight(-1150) + 10;
        p.push_back({std::max(base, rx0) + flare * t * t * 0.9 + flare * t * 0.1, y});
    }
    return p;
}

// Trousers or shorts from the waist down to the leg parameter tHem.
std::vector<Pt> pantsOutline(double waist, double tHem, double extra) {
    // Runs down the left hip, around the left leg, through the crotch point, around the right leg
    // and up the right hip. tHem is a share of the leg's length, and the hips meet the legs at y =
    // -1120, where both legs start.
    std::vector<Pt> p;
    const fig::Limb& ll = fig::leftLeg();
    const fig::Limb& rl = fig::rightLeg();
    for (double y = waist; y > -1120; y -= 40) p.push_back({fig::torsoLeft(y) - 10, y});
    for (int i = 0; i <= 14; ++i) p.push_back(fig::limbEdge(ll, tHem * i / 14, -1, extra));
    for (int i = 14; i >= 0; --i) p.push_back(fig::limbEdge(ll, tHem * i / 14, 1, extra));
    p.push_back({331, fig::kCrotchY - 10});
    for (int i = 0; i <= 14; ++i) p.push_back(fig::limbEdge(rl, tHem * i / 14, -1, extra));
    for (int i = 14; i >= 0; --i) p.push_back(fig::limbEdge(rl, tHem * i / 14, 1, extra));
    // Climbs in steps of 40, so the waist must lie a multiple of 40 above -1120 for the last point
    // to land on it; -640 is 12 steps up.
    for (double y = -1120; y <= waist; y += 40) p.push_back({fig::torsoRight(y) + 10, y});
    return p;
}

void waistband(cairo_t* cr, double waist, const Rgb& c) {
    double l = fig::torsoLeft(waist) - 12, r = fig::torsoRight(waist) + 12;
    cairo_rectangle(cr, l, waist - 40, r - l, 40);
    fillStroke(cr, c.darker(0.15), c.darker(0.45), 5);
}

// Mirrors one loop to each side through the sign, and draws the knot last so it covers the point
// where the loops meet.
void bow(cairo_t* cr, double x, double y, double s, const Rgb& c) {
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + side * s * 0.5, y + s * 0.7, x + side * s * 1.1, y + s * 0.5, x + side * s, y);
        cairo_curve_to(cr, x + side * s * 1.1, y - s * 0.5, x + side * s * 0.5, y - s * 0.7, x, y);
        fillStroke(cr, c, c.darker(0.4), 4);
    }
    ellipsePath(cr, x, y, s * 0.25, s * 0.25);
    fillStroke(cr, c.darker(0.1), c.darker(0.4), 4);
}

}  // namespace

void drawTop(cairo_t* cr, int level, int item) {
    static const TopShape kShapes[] = {
        {0, 0.16, -560, 0, false},   // tee
        {1, 0, -600, 10, false},     // tank
        {2, 0.42, -640, 20, false},  // blouse
        {0, 0.9, -700, 10, false},   // sweater
        {3, 0, -520, 0, true},       // cami
        {4, 0, -580, 20, false},     // off-shoulder
        {1, 0.2, -420, 0, false},    // crop tee
        {2, 0, -640, 60, false},     // peplum
        {0, 0.45, -740, 30, false},  // tunic
        {3, 0, -380, 0, false},      // tube
    };
    Rgb base =
        item == 0 ? hex(0xFFFFFF).mix(paletteColor(level, 0), 0.12) : paletteColor(level, item + level);
    // Since 3 and 10 share no factor, ten successive items of a level get ten different shapes. At
    // level 1, item 1 gives index 4, the cami, and item 2 gives index 7, the peplum.
    const TopShape& s = item == 0 ? kShapes[0] : kShapes[(item * 3 + level) % 10];
    polyline(cr, topOutline(s));
    fabric(cr, base, patternFor(level, item), s.hem - 40, 200);
    if (s.neck == 3 && s.straps) straps(cr, base);
    if (item != 0 && (item + level) % 3 == 0 && s.neck != 4)
        bow(cr, 330, s.neck >= 3 ? -150 : 100, 34, base.darker(0.2));
    // A hem of exactly -600 gets no buttons. The row ends more than 40 units above the hem: the
    // tunic at -740 has room for seven, from y = 60 down to -600.
    if (item != 0 && s.hem < -600 && (item + level) % 2 == 0) {
        // Buttons down the front.
        for (double y = 60; y > s.hem + 40; y -= 110) ellipsePath(cr, 331, y, 10, 10);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
    }
}

void drawBottom(cairo_t* cr, int level, int item) {
    Rgb base = item == 0 ? hex(0x8FB8E0) : paletteColor(level, item * 2 + level + 1);
    // Item 0 is fixed to shorts, and the stitching further down relies on that.
    int kind =
        item == 0 ? 1 : (item + level) % 5;  // 0 trousers, 1 shorts, 2 mini skirt, 3 midi skirt, 4 capri
    double waist = -640;
    switch (kind) {
        case 0:
            polyline(cr, pantsOutline(waist, 0.98, 10));
            fabric(cr, base, patternFor(level, item), -2800, waist);
            break;
        case 1:
            polyline(cr, pantsOutline(waist, 0.24, 16));
            fabric(cr, base, patternFor(level, item), -1500, waist);
            break;
        case 2:
            polyline(cr, skirtOutline(waist, -1500, 90));
            fabric(cr, base, patternFor(level, item), -1520, waist);
            break;
        case 3:
            polyline(cr, skirtOutline(waist, -2050, 160));
            fabric(cr, base, patternFor(level, item), -2100, waist);
            break;
        default:
            polyline(cr, pantsOutline(waist, 0.72, 12));
            fabric(cr, base, patternFor(level, item), -2500, waist);
            break;
    }
    waistband(cr, waist, base);
    if (item == 0) {
        // Denim stitching on the plain shorts.
        cairo_move_to(cr, 331, waist - 40);
        cairo_line_to(cr, 331, -1200);
        double d[2] = {10, 8};
        cairo_set_dash(cr, d, 2, 0);
        setColor(cr, pal::kGold.withAlpha(0.8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The dash is part of cairo's drawing state and would otherwise carry over to later
        // outlines.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void drawDress(cairo_t* cr, int level, int item) {
    static const TopShape kBodices[] = {
        {1, 0, -680, 0, true},     {3, 0, -680, 0, true},     {4, 0, -680, 0, false},
        {2, 0.16, -680, 0, false}, {0, 0.42, -680, 0, false}, {1, 0.9, -680, 0, false},
    };
    Rgb base = item == 0 ? hex(0xFFF3E2) : paletteColor(level, item + 2 * level);
    const TopShape& bodice = item == 0 ? kBodices[0] : kBodices[(item + level) % 6];
    // Hem length: short, knee, midi or floor (gala gowns are long).
    static const double kHems[] = {-1500, -1900, -2250, -2720};
    double hem = item == 0 ? -1900 : kHems[(item * 3 + level) % 4];
    // Item 0 counts as a multiple of 3 here, so the plain gala dress keeps its -1900 hem.
    if (level == 5 && item % 3 != 0) hem = -2740;
    double flare = item == 0 ? 120 : 110 + 60 * ((item + level) % 3);
    Pattern pat = patternFor(level, item);
    // Skirt first, then the bodice over its top edge.
    polyline(cr, skirtOutline(-640, hem, flare));
    fabric(cr, base, pat, hem - 40, -600);
    if (item != 0 && (item + level) % 2 == 1) {
        // Tiered ruffle lines.
        for (int k = 1; k <= 2; ++k) {
            double y = -640 + (hem + 640) * k / 3.0;
            cairo_move_to(cr, 0, y);
            for (int i = 0; i <= 20; ++i) cairo_line_to(cr, 0 + i * 35, y - 10 * std::sin(i * kPi / 2));
        }
        cairo_save(cr);
        polyline(cr, skirtOutline(-640, hem, flare));
        // The ruffle lines run from x = -200 to 850, past both sides, and the clip trims them to
        // the skirt. Clipping also uses up the outline, so the stroke below draws only the lines.
        cairo_clip(cr);
        for (int k = 1; k <= 2; ++k) {
            double y = -640 + (hem + 640) * k / 3.0;
            cairo_move_to(cr, -200, y);
            // At quarter turns the sine gives 0, 1, 0, -1, so each line is a zigzag of 12 units
            // either way that repeats every 140 units.
            for (int i = 0; i <= 30; ++i) cairo_line_to(cr, -200 + i * 35, y - 12 * std::sin(i * kPi / 2));
        }
        setColor(cr, base.darker(0.35));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    // Works on a copy because the table is shared by all calls. The hem at -700 makes the bodice
    // overlap the skirt, which starts at -640, by 60 units.
    TopShape b = bodice;
    b.hem = -700;
    polyline(cr, topOutline(b));
    fabric(cr, base, pat, -760, 200);
    if (b.neck == 3 && b.straps) straps(cr, base);
    // Sash at the waist.
    double l = fig::torsoLeft(-660) - 12, r = fig::torsoRight(-660) + 12;
    // The sash lies across the join, from y = -700 to -650, so it has to come after both parts.
    cairo_rectangle(cr, l, -700, r - l, 50);
    Rgb sash = item == 0 ? pal::kPink : base.mix(pal::kGold, 0.5);
    fillStroke(cr, sash, sash.darker(0.45), 5);
    if (item != 0 && item % 2 == 0) bow(cr, 380, -675, 36, sash);
}

}  // namespace assetgen::wardrobe
