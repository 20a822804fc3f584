// Face makeup in model space, one look per item number; item 0 is the plain or clear variant.
#include "Makeup.h"

#include <algorithm>
#include <cmath>

#include "Figure.h"

namespace assetgen::makeup {
namespace {

using fig::Pt;
// Paints face makeup onto a cairo context, with y growing upwards and positions taken mostly from
// the fig constants. Colours and style rows come from eleven-entry tables whose index is clamped,
// so an item past the end gets the last look instead of wrapping round. Paired features are drawn
// in a two-pass loop where out is -1 for the left side and 1 for the right, and multiplying x
// offsets by it mirrors the shape. The outline functions build a path and hand it to dotted, which
// strokes and clears it. Layers are painted back to front, so the order of fills and strokes
// matters.
constexpr double kPi = 3.14159265358979323846;

// Clamps before indexing, so -1 reads entry 0 and 15 reads entry 10 of an eleven-entry table. The
// caller must pass the real length as n, at least 1, and update it when the table changes.
Rgb pick(const uint32_t* table, int n, int item) {
    return hex(table[std::clamp(item, 0, n - 1)]);
}

// Strokes the path the caller has built and leaves none behind. The dash is a short mark followed
// by a gap, and round caps extend the mark by half the width at both ends. With width 5 and dash
// 14, a 2.1 mark looks about 7.1 long and the 14 gap shrinks to about 9.
void dotted(cairo_t* cr, double width, double dash) {
    double d[2] = {dash * 0.15, dash};
    cairo_set_dash(cr, d, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    setColor(cr, pal::kWhite);
    cairo_stroke_preserve(cr);
    // Clears the dash pattern so later strokes on the same context are solid. The round cap and
    // white colour remain set.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
}

}  // namespace

// Entry 0 is a real colour here, since drawLips paints item 0 as well.
Rgb lipColor(int item) {
    static const uint32_t k[] = {0xD98585, 0xD7263D, 0xF0609E, 0xFF7A5C, 0x8E3B7A, 0xC48C78,
                                 0xA3205A, 0xEE7F2D, 0x7D4CC2, 0xE49AA0, 0x6E1630};
    return pick(k, 11, item);
}
// Entries 0 and 1 are the same, so the plain variant and the first look share one iris colour.
Rgb irisColor(int item) {
    static const uint32_t k[] = {0x7A4A2A, 0x7A4A2A, 0x9C7A3C, 0x4E9A52, 0x3F7FCF, 0x8393A6,
                                 0x8A5CC8, 0xD08A22, 0x22A39A, 0xE56AA6, 0x3A2626};
    return pick(k, 11, item);
}
// Entry 0 is a filler: drawEyeShadow returns for item 0 before asking for a colour.
Rgb shadowColor(int item) {
    static const uint32_t k[] = {0x000000, 0xF48FB8, 0xE8B04A, 0x2BB3A8, 0x8E3B7A, 0xF7A584,
                                 0x6F6A78, 0xB79CE8, 0xB0713A, 0x4F86D9, 0x2E9E64};
    return pick(k, 11, item);
}
// As with the eye shadow, drawBlush returns before entry 0 would be read.
Rgb blushColor(int item) {
    static const uint32_t k[] = {0x000000, 0xF27AA8, 0xF7A07A, 0xFF7F6E, 0xE0607E, 0xB8508E,
                                 0xF5A66B, 0xC9305E, 0xF56FA0, 0xF09A72, 0xF2B84B};
    return pick(k, 11, item);
}
// Entries 0 and 1 match, so item 0 gives the same hair colour as item 1.
Rgb hairColor(int item) {
    static const uint32_t k[] = {0x5A3522, 0x5A3522, 0xE8C170, 0x2A1E24, 0x9C3B22, 0xF28DB8,
                                 0x6B2D6B, 0x4FC1B0, 0xEDE3D6, 0xD9682B, 0xB79CE8};
    return pick(k, 11, item);
}

// Item 0 is still painted, but with a lighter upper tone and weaker gloss. The order is body, rim,
// mouth line, gloss and then any glitter, each covering the one before.
void drawLips(cairo_t* cr, int item) {
    Rgb c = lipColor(item);
    fig::lipsPath(cr, 1.0);
    gradientV(cr, fig::kLips.y + 30, fig::kLips.y - 34, c.lighter(item == 0 ? 0.1 : 0.05), c.darker(0.12));
    cairo_fill_preserve(cr);
    setColor(cr, c.darker(0.35).withAlpha(0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Mouth line between the lips.
    double x = fig::kLips.x, y = fig::kLips.y;
    cairo_move_to(cr, x - 62, y + 2);
    cairo_curve_to(cr, x - 30, y - 6, x + 30, y - 6, x + 62, y + 2);
    setColor(cr, c.darker(0.45));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Gloss.
    ellipsePath(cr, x + 12, y - 18, 20, 6);
    setColor(cr, pal::kWhite.withAlpha(item == 0 ? 0.25 : 0.5));
    cairo_fill(cr);
    if (item == 9) {
        // Scatters 14 sparkles without random numbers, so repeated runs give the same picture. The
        // angle advances 2.4 radians each time while the radius jumps between 10 and 47. For i = 1
        // the radius is 47, which lands about 42 left of the centre and 9 above it. The factors
        // 1.2 and 0.4 flatten the cloud to the shape of the mouth.
        for (int i = 0; i < 14; ++i) {
            double a = i * 2.4, r = 10 + (i * 37 % 40);
            sparklePath(cr, x + std::cos(a) * r * 1.2, y - 4 + std::sin(a) * r * 0.4, 5);
        }
        setColor(cr, pal::kWhite.withAlpha(0.8));
        cairo_fill(cr);
    }
}

// Builds up each eye inside a clip: iris, rim, streaks, pupil, highlights and last the lid shadow.
void drawEyeballs(cairo_t* cr, int item) {
    Rgb c = irisColor(item);
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        Pt e = left ? fig::kLeftEye : fig::kRightEye;
        // Clips only ever shrink, so without this save and the restore at the end of the pass the
        // second eye would be limited to the first eye's opening and vanish.
        cairo_save(cr);
        // Clipped to the eye opening so the iris never spills on the lids.
        fig::eyePath(cr, e, left, 1);
        cairo_clip(cr);
        // Moves both irises 4 towards the nose and 2 down from the eye centre.
        double ix = e.x + (left ? 4 : -4), iy = e.y - 2;
        ellipsePath(cr, ix, iy, 31, 31);
        // The light centre of the gradient sits 8 below the iris centre, so the lower part glows
        // and the top looks shaded. Its radius of 34 reaches past the iris radius of 31.
        radialSource(cr, ix, iy - 8, 34, c.lighter(0.35), c.darker(0.25));
        cairo_fill_preserve(cr);
        setColor(cr, c.darker(0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Iris streaks.
        for (int k = 0; k < 12; ++k) {
            // Twelve streaks, 30 degrees apart, run from radius 16 to 27, between the pupil at 14
            // and the rim at 31.
            double a = k * kPi / 6;
            cairo_move_to(cr, ix + 16 * std::cos(a), iy + 16 * std::sin(a));
            cairo_line_to(cr, ix + 27 * std::cos(a), iy + 27 * std::sin(a));
        }
        setColor(cr, c.lighter(0.5).withAlpha(0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        ellipsePath(cr, ix, iy, 14, 14);
        setColor(cr, hex(0x1E0F1A));
        cairo_fill(cr);
        // A large highlight up and to the left, a small one down and to the right. The offsets are
        // not mirrored, so both eyes seem lit from the same side.
        ellipsePath(cr, ix - 10, iy + 11, 8, 8);
        ellipsePath(cr, ix + 10, iy - 10, 4, 4);
        setColor(cr, pal::kWhite.withAlpha(0.95));
        cairo_fill(cr);
        // Shadow of the upper lid.
        fig::eyePath(cr, e, left, 1);
        // Fades from the top of the opening to nothing at 8 above the centre. It is painted after
        // the iris and highlights so that it darkens them too.
        gradientV(cr, e.y + fig::kEyeHalfH, e.y + 8, hex(0x3C1733, 0.35), hex(0x3C1733, 0));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void drawEyelashes(cairo_t* cr, int item) {
    // Each style differs from the others in at least two of length, density, stroke, colour and
    // the extras (wing, lower lashes), so the strip's ten choices read apart on the face.
    struct Style {
        int count;
        // Length is the base lash length before scaling along the lid, and curl bends the tips
        // outwards. Liner is a stroke width, and wing is how far the liner reaches past the outer
        // corner, with 0 for no wing.
        double length, curl, liner, wing;
        uint32_t color;
        bool lower;
        double stroke;  // lash thickness
    };
    // Rows are filled by position, so their values must keep the order of the fields above. The
    // index is the clamped item number.
    static const Style kStyles[11] = {
        {5, 16, 0.3, 5, 0, 0x5A3424, false, 2.6},     // (unused slot) as 1
        {5, 16, 0.3, 5, 0, 0x5A3424, false, 2.6},     // 1 natural: short, sparse, soft brown
        {14, 40, 0.6, 8, 0, 0x140A10, false, 3.4},    // 2 volume: long, dense, curled, black
        {6, 22, 0.2, 11, 44, 0x140A10, false, 3.2},   // 3 cat eye: heavy liner and a long wing
        {12, 28, 0.3, 7, 0, 0x1E0F1A, true, 3.6},     // 4 dramatic: upper and lower lashes
        {7, 46, 0.05, 4, 0, 0x2A1420, false, 2.2},    // 5 spider: few, very long, straight
        {7, 34, 0.5, 7, 14, 0x8E2A7E, false, 3.2},    // 6 plum mascara with a short wing
        {10, 30, 0.45, 7, 0, 0x1F6FA8, true, 3.2},    // 7 blue mascara, lower lashes
        {20, 20, 0.35, 5, 0, 0x3A1E28, false, 1.8},   // 8 fluttery: many short fine lashes
        {8, 36, 0.55, 12, 26, 0xD6337F, false, 4.2},  // 9 pink: thick lashes, bold liner, wing
        {9, 34, 0.5, 8, 18, 0x140A10, false, 3.4}};   // 10 glam: black with gold sparkles
    const Style& s = kStyles[std::clamp(item, 0, 10)];
    Rgb c = hex(s.color);
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        Pt e = left ? fig::kLeftEye : fig::kRightEye;
        std::vector<Pt> lid = fig::upperLid(e, left, 1);
        double out = left ? -1 : 1;
        // Lash line (liner), optional wing.
        cairo_new_path(cr);
        fig::smoothPath(cr, lid, false);
        setColor(cr, c);
        cairo_set_line_width(cr, s.liner);
        // Stays in force for the lashes stroked further down, giving them rounded ends as well.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        if (s.wing > 0) {
            cairo_move_to(cr, lid[0].x - out * 4, lid[0].y - 6);
            // The tip rises by 0.55 of its reach: a wing of 44 ends 44 outwards and 24.2 above the
            // corner. The triangle's base runs back to the second lid point so it merges with the
            // liner, and it is filled with the colour set for that liner.
            cairo_line_to(cr, lid[0].x + out * s.wing, lid[0].y + s.wing * 0.55);
            cairo_line_to(cr, lid[1].x, lid[1].y + 2);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Lashes along the lid, longer at the outer corner.
        for (int k = 0; k < s.count; ++k) {
            // Samples the middle of each of count equal slots, so no lash sits exactly on a
            // corner. Five lashes fall at t = 0.1, 0.3, 0.5, 0.7 and 0.9.
            double t = (k + 0.5) / s.count;
            // Position along the lid polyline (outer corner at t = 0).
            double ft = t * (lid.size() - 1);
            // Keeps i + 1 inside the vector for the interpolation below. This needs a lid of at
            // least two points, because the size is unsigned and the subtraction would wrap round.
            size_t i = std::min(size_t(ft), lid.size() - 2);
            double f = ft - i;
            Pt p{lid[i].x + (lid[i + 1].x - lid[i].x) * f, lid[i].y + (lid[i + 1].y - lid[i].y) * f};
            // Scales the length from nearly 1.25 at the outer corner down to nearly 0.65 at the
            // inner one. With length 16 and five lashes, the first is about 19 long and the last
            // about 11.4.
            double len = s.length * (1.25 - 0.6 * t);
            // Outer lashes lean away from the nose and inner ones stand almost upright. In the
            // same example the sideways shift drops from about 12.3 to 0.8.
            double dx = out * (0.9 - t * 0.9) * len * 0.8, dy = len;
            cairo_move_to(cr, p.x, p.y);
            // Curl pushes the tip sideways and lowers it a little: 0.6 adds 6 outwards and takes
            // 12 percent off the height.
            cairo_curve_to(cr, p.x + dx * 0.2, p.y + dy * 0.6, p.x + dx * (0.6 + s.curl), p.y + dy * 0.9,
                           p.x + dx + out * s.curl * 10, p.y + dy * (1 - s.curl * 0.2));
        }
        setColor(cr, c);
        cairo_set_line_width(cr, s.stroke);
        cairo_stroke(cr);
        if (s.lower) {
            for (int k = 0; k < 7; ++k) {
                // Seven lashes from 46 on the outer side to 38 on the inner. The abs term puts the
                // middle one lowest and the end ones 9 higher, following the curve of the lower
                // lid.
                double x = e.x + out * (46 - k * 14), y = e.y - fig::kEyeHalfH * 0.8 + std::abs(k - 3) * 3;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + out * 4, y - 14);
            }
            cairo_set_line_width(cr, s.stroke * 0.75);
            cairo_stroke(cr);
        }
        if (item == 10) {
            for (int k = 0; k < 4; ++k) {
                // Takes the first four lid points, counted from the outer corner. On a shorter lid
                // the index stays at the last point instead of running past the end.
                Pt p = lid[std::min<size_t>(k, lid.size() - 1)];
                sparklePath(cr, p.x + out * 10, p.y + 26, 7);
            }
            setColor(cr, pal::kGold);
            cairo_fill(cr);
        }
    }
}

void drawEyebrows(cairo_t* cr, int item) {
    struct Style {
        // Arch is the height of the peak above the base line, tail is how far the outer end drops
        // below it, and thick is the full thickness at the peak.
        double arch, thick, tail;
        uint32_t color;
    };
    static const Style kStyles[11] = {{22, 14, 10, 0x5A3522}, {22, 14, 10, 0x5A3522}, {30, 16, 14, 0x3A2418},
                                      {14, 18, 6, 0x1E1418},  {24, 11, 12, 0xC9A060}, {26, 15, 12, 0x8A3A22},
                                      {18, 13, 8, 0x7A6A6A},  {6, 17, 2, 0x4A2A1E},   {38, 12, 18, 0x4A2A1E},
                                      {20, 7, 10, 0x3A2418},  {24, 15, 12, 0xC04A8A}};
    const Style& s = kStyles[std::clamp(item, 0, 10)];
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        double out = left ? -1 : 1;
        double cx = left ? 220 : 439, base = 684;
        // For item 1 on the left side this gives inner (278, 682), peak (206, 706) and tail (146,
        // 674).
        Pt inner{cx - out * 58, base - 2}, peak{cx + out * 14, base + s.arch},
            tail{cx + out * 74, base - s.tail};
        cairo_new_path(cr);
        // Traces the lower edge from the inner end over the peak to the tail, then returns along
        // the upper edge. At the peak the edges lie 0.45 below and 0.55 above, which adds up to
        // thick, and both meet in a point at the tail.
        cairo_move_to(cr, inner.x, inner.y - s.thick * 0.5);
        cairo_curve_to(cr, inner.x + out * 30, peak.y - s.thick * 0.8, peak.x - out * 20,
                       peak.y - s.thick * 0.5, peak.x, peak.y - s.thick * 0.45);
        cairo_curve_to(cr, peak.x + out * 24, peak.y - s.thick * 0.4, tail.x - out * 16, tail.y + 2, tail.x,
                       tail.y);
        cairo_curve_to(cr, tail.x - out * 18, tail.y + s.thick * 0.6, peak.x + out * 26,
                       peak.y + s.thick * 0.6, peak.x, peak.y + s.thick * 0.55);
        cairo_curve_to(cr, peak.x - out * 24, peak.y + s.thick * 0.6, inner.x + out * 24,
                       inner.y + s.thick * 1.2, inner.x, inner.y + s.thick * 0.6);
        cairo_close_path(cr);
        Rgb c = hex(s.color);
        setColor(cr, c);
        cairo_fill_preserve(cr);
        setColor(cr, c.darker(0.25));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Hair strokes for texture.
        for (int k = 0; k < 6; ++k) {
            // The factor 1.3 carries the last stroke slightly beyond the peak, as 5/6 * 1.3 is
            // about 1.08.
            double t = k / 6.0;
            double x = inner.x + (peak.x - inner.x) * t * 1.3;
            cairo_move_to(cr, x, base + s.arch * t - 2);
            cairo_line_to(cr, x + out * 8, base + s.arch * t + s.thick * 0.5);
        }
        setColor(cr, c.lighter(0.25).withAlpha(0.5));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void drawEyeShadow(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = shadowColor(item);
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        Pt e = left ? fig::kLeftEye : fig::kRightEye;
        double out = left ? -1 : 1;
        // Lid region from the lash line up towards the brow, deeper at the outer corner.
        cairo_new_path(cr);
        cairo_move_to(cr, e.x + out * 70, e.y + 2);
        cairo_curve_to(cr, e.x + out * 76, e.y + 50, e.x + out * 20, e.y + 72, e.x - out * 30, e.y + 60);
        cairo_curve_to(cr, e.x - out * 56, e.y + 52, e.x - out * 66, e.y + 30, e.x - out * 64, e.y - 6);
        cairo_line_to(cr, e.x + out * 70, e.y + 2);
        cairo_close_path(cr);
        // Runs across the lid from the inner side to the outer, so the alpha stops below make the
        // colour faint near the nose and strong at the outer corner.
        cairo_pattern_t* p = cairo_pattern_create_linear(e.x - out * 60, e.y + 10, e.x + out * 70, e.y + 30);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.85);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // Gives up this function's reference. The context holds its own while the pattern is its
        // source, so skipping this would leak one pattern per eye.
        cairo_pattern_destroy(p);
        // Soft highlight under the brow.
        ellipsePath(cr, e.x + out * 8, e.y + 64, 40, 9);
        setColor(cr, c.lighter(0.7).withAlpha(0.35));
        cairo_fill(cr);
        if (item == 2 || item == 8) {
            for (int k = 0; k < 8; ++k) {
                // The remainder spreads the sparkles unevenly but repeatably, with heights from 30
                // to 49 above the eye centre.
                double x = e.x + out * (-40 + k * 14), y = e.y + 30 + (k * 13 % 20);
                sparklePath(cr, x, y, 4);
            }
            setColor(cr, pal::kWhite.withAlpha(0.7));
            cairo_fill(cr);
        }
    }
}

void drawBlush(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = blushColor(item);
    for (int side = 0; side < 2; ++side) {
        Pt p = side == 0 ? fig::kLeftCheek : fig::kRightCheek;
        double out = side == 0 ? -1 : 1;
        if (item == 8) {
            // Little hearts (the heart shape is drawn y-down, so flip it).
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_scale(cr, 1, -1);
            heartPath(cr, 0, 0, 60);
            // Restores the unflipped transform but keeps the path, which cairo does not treat as
            // part of the saved state, so the heart can be filled afterwards.
            cairo_restore(cr);
            setColor(cr, c.withAlpha(0.7));
            cairo_fill(cr);
            continue;
        }
        double rx = item == 10 ? 78 : 62, ry = item == 10 ? 30 : 44;
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        // Tilts by about 20 degrees, and the sign of out makes the outer end rise on both cheeks.
        if (item == 10 || item == 5) cairo_rotate(cr, out * 0.35);
        // Turns the unit circle and its gradient into an ellipse of rx by ry. It has to follow the
        // rotation, otherwise the shape would be skewed, and precede the gradient, which is
        // defined in these scaled units.
        cairo_scale(cr, rx, ry);
        // Alpha falls to 0 at the rim, so the blush has no visible edge.
        radialSource(cr, 0, 0, 1, c.withAlpha(item == 4 ? 0.75 : 0.6), c.withAlpha(0));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        if (item == 9) {
            for (int k = 0; k < 7; ++k) {
                // Remainders scatter seven freckles over a fixed pattern, from -30 to 25 across
                // and from 18 to -16 in height.
                ellipsePath(cr, p.x + out * (-30 + (k * 23 % 60)), p.y + 18 - (k * 17 % 36), 3.5, 3.5);
            }
            setColor(cr, hex(0xA0604A, 0.7));
            cairo_fill(cr);
        }
        if (item == 10) {
            for (int k = 0; k < 6; ++k)
                sparklePath(cr, p.x + out * (-40 + k * 16), p.y + 10 + (k % 2) * 12, 6);
            setColor(cr, pal::kWhite.withAlpha(0.8));
            cairo_fill(cr);
        }
    }
}

// Uses the path of drawLips at 1.12 instead of 1.0, so the dots run just outside the painted lips.
void drawLipsOutline(cairo_t* cr) {
    fig::lipsPath(cr, 1.12);
    dotted(cr, 5, 14);
}

// Radii of 70 by 50 leave a margin around the usual 62 by 44 blush. Both cheeks go into one path
// and dotted strokes them together.
void drawBlushOutline(cairo_t* cr) {
    ellipsePath(cr, fig::kLeftCheek.x, fig::kLeftCheek.y, 70, 50);
    ellipsePath(cr, fig::kRightCheek.x, fig::kRightCheek.y, 70, 50);
    dotted(cr, 5, 16);
}

void drawEyelidOutline(cairo_t* cr) {
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        fig::Pt e = left ? fig::kLeftEye : fig::kRightEye;
        double out = left ? -1 : 1;
        cairo_new_sub_path(cr);
        // Starts 76 from the centre where the eye shadow starts at 70, so the dots surround the
        // painted area. The last curve arches over the eye to leave the opening free.
        cairo_move_to(cr, e.x + out * 76, e.y);
        cairo_curve_to(cr, e.x + out * 80, e.y + 56, e.x + out * 20, e.y + 80, e.x - out * 30, e.y + 68);
        cairo_curve_to(cr, e.x - out * 60, e.y + 58, e.x - out * 72, e.y + 30, e.x - out * 70, e.y - 10);
        cairo_curve_to(cr, e.x - out * 20, e.y + 30, e.x + out * 30, e.y + 34, e.x + out * 76, e.y);
        cairo_close_path(cr);
    }
    dotted(cr, 4.5, 13);
}

void drawBrowOutline(cairo_t* cr) {
    for (int side = 0; side < 2; ++side) {
        double out = side == 0 ? -1 : 1;
        // The same brow centres as in drawEyebrows, so the two have to be changed together. The
        // height is fixed here too and does not follow the arch of a style.
        double cx = side == 0 ? 220 : 439;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - out * 66, 676);
        cairo_curve_to(cr, cx - out * 20, 722, cx + out * 30, 724, cx + out * 84, 668);
        cairo_curve_to(cr, cx + out * 30, 690, cx - out * 20, 690, cx - out * 66, 676);
        cairo_close_path(cr);
    }
    dotted(cr, 4, 12);
}

}  // namespace assetgen::makeup
