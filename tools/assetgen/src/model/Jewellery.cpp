// Jewellery and face accessories in model space: necklaces, earrings, sunglasses and tattoos;
// item 0 of each is "none" and draws nothing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AccessoryKit.h"

namespace assetgen::wardrobe {

using namespace kit;

// Draws wearable accessories straight onto a cairo context in coordinates where y grows upwards,
// so subtracting from y moves a shape down. The four functions are independent but follow one
// pattern: an item of 0 or less returns at once, otherwise (item - 1) % 10 picks one of ten
// shapes, so item 11 repeats the shape of item 1. They share no state except the context, whose
// colour and line width they change without saving. Some branches begin with a bare move_to, so
// the context should arrive with no path pending, or that path would be painted too.
void drawNecklace(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = itemColor(item);
    int style = (item - 1) % 10;
    // How far the curve sags at its middle. The ends stay at y 150, so the lowest point is y 120
    // for the tight styles 2 and 7, y 0 for style 5 and y 40 for the rest.
    double depth = style == 2 || style == 7 ? 30 : style == 5 ? 150 : 110;
    // Chain along a curve around the neck base.
    auto at = [&](double t) { return Pt{262 + 136 * t, 150 - depth * std::sin(kPi * t)}; };
    if (style == 0 || style == 3) {
        // Nineteen beads at even steps of t replace the line. Style 0 gives them one pale colour,
        // while style 3 cycles through the colours of items 1 to 10 and starts again at the
        // eleventh bead, so neither style uses c.
        for (int k = 0; k <= 18; ++k) {
            Pt p = at(k / 18.0);
            ellipsePath(cr, p.x, p.y, 9, 9);
            outlined(cr, style == 0 ? hex(0xFFF8F0) : itemColor(k % 10 + 1), 2);
        }
    } else {
        cairo_new_path(cr);
        // Approximates the curve with 30 straight segments, short enough to look smooth at these
        // widths.
        for (int k = 0; k <= 30; ++k) {
            Pt p = at(k / 30.0);
            if (k == 0) {
                cairo_move_to(cr, p.x, p.y);
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        // Styles 2 and 7 become a wide band in the item colour. The others get a thin dark gold
        // chain, leaving the item colour to the pendant if there is one.
        setColor(cr, style == 2 || style == 7 ? c : pal::kDarkGold);
        cairo_set_line_width(cr, style == 2 || style == 7 ? 22 : 6);
        cairo_stroke(cr);
        if (style == 5) {
            cairo_new_path(cr);
            // A second, shorter chain inside the first. It shares the end points but sags by 60
            // instead of 150, so its middle sits at y 90 against y 0 for the long one.
            for (int k = 0; k <= 30; ++k) {
                double t = k / 30.0;
                Pt p{262 + 136 * t, 150 - 60 * std::sin(kPi * t)};
                if (k == 0) {
                    cairo_move_to(cr, p.x, p.y);
                } else {
                    cairo_line_to(cr, p.x, p.y);
                }
            }
            setColor(cr, pal::kGold);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
    // Pendants hang from the middle of the curve, x 330. Because the point comes from at(), they
    // follow any change of depth. Styles 0, 3 and 5 have no pendant and fall through to default.
    Pt low = at(0.5);
    switch (style) {
        case 1:
            flippedHeart(cr, low.x, low.y - 24, 44), outlined(cr, c);
            break;
        case 4:
            star(cr, low.x, low.y - 26, 26, pal::kGold);
            break;
        case 6:
            gem(cr, low.x, low.y - 26, 26, c);
            break;
        case 8:
            // Five petals 72 degrees apart on a circle of radius 14, gathered first and then
            // painted by the single outlined call below.
            for (int p = 0; p < 5; ++p) {
                double b = p * 2 * kPi / 5;
                ellipsePath(cr, low.x + 14 * std::cos(b), low.y - 26 + 14 * std::sin(b), 12, 12);
            }
            outlined(cr, c, 2);
            break;
        case 9:
            // Tassel strands fan out because they are 5 apart at the top and 7 apart at the
            // bottom: the first runs from -10 to -14 and the last from +10 to +14.
            for (int k = 0; k < 5; ++k) {
                cairo_move_to(cr, low.x - 10 + k * 5, low.y - 4);
                cairo_line_to(cr, low.x - 14 + k * 7, low.y - 60);
            }
            setColor(cr, c);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        case 2:
        case 7:
            gem(cr, low.x, low.y - 6, 14, pal::kGold);
            break;
        default:
            break;
    }
}

// Draws the same earring at both lobes, first a small gold stud and then the style's shape hanging
// below it. The shapes are symmetrical about the lobe's x, so no mirroring by side is needed.
void drawEarrings(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = itemColor(item);
    int style = (item - 1) % 10;
    for (int side = 0; side < 2; ++side) {
        Pt l = side == 0 ? fig::kLeftLobe : fig::kRightLobe;
        ellipsePath(cr, l.x, l.y, 7, 7);
        outlined(cr, pal::kGold, 2);
        switch (style) {
            case 0:
                gem(cr, l.x, l.y - 4, 14, c);
                break;
            case 1:
                // The centre is 46 below the lobe and the vertical radius 44, so the top of the
                // hoop ends 2 below the lobe's centre and appears to pass through the stud.
                ellipsePath(cr, l.x, l.y - 46, 40, 44);
                setColor(cr, pal::kDarkGold);
                cairo_set_line_width(cr, 9);
                cairo_stroke(cr);
                break;
            case 2:
                cairo_move_to(cr, l.x, l.y);
                cairo_line_to(cr, l.x, l.y - 60);
                setColor(cr, pal::kGold);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                gem(cr, l.x, l.y - 84, 24, c);
                break;
            case 3:
                ellipsePath(cr, l.x, l.y - 20, 16, 16);
                outlined(cr, hex(0xFFF8F0), 2.5);
                break;
            case 4:
                star(cr, l.x, l.y - 34, 26, pal::kGold);
                break;
            case 5:
                flippedHeart(cr, l.x, l.y - 36, 46), outlined(cr, c);
                break;
            case 6:
                // Six threads leave one point and spread to x offsets -15, -9, -3, 3, 9 and 15 at
                // the bottom.
                for (int k = 0; k < 6; ++k) {
                    cairo_move_to(cr, l.x, l.y - 10);
                    cairo_line_to(cr, l.x - 15 + k * 6, l.y - 110);
                }
                setColor(cr, c);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                break;
            case 7:
                // Three gems 20 apart, with the middle one 30 lower than its neighbours, which
                // gives a V.
                for (int k = 0; k < 3; ++k) gem(cr, l.x - 20 + k * 20, l.y - 40 - (k == 1 ? 30 : 0), 12, c);
                break;
            case 8:
                ellipsePath(cr, l.x, l.y - 30, 22, 22);
                outlined(cr, c);
                break;
            default:
                cairo_new_path(cr);
                // A long drop made of two mirrored curves, down one side to 140 below the lobe and
                // back up the other to the starting point.
                cairo_move_to(cr, l.x, l.y - 10);
                cairo_curve_to(cr, l.x - 30, l.y - 60, l.x - 10, l.y - 120, l.x, l.y - 140);
                cairo_curve_to(cr, l.x + 10, l.y - 120, l.x + 30, l.y - 60, l.x, l.y - 10);
                outlined(cr, c, 2.5);
                break;
        }
    }
}

// Paints each lens, its frame, shine and arm in turn, then joins the two with a bridge. Style
// picks the outline and, separately through style % 3, the lens tint.
void drawGoggles(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = itemColor(item);
    int style = (item - 1) % 10;
    // Styles 0, 3, 6 and 9 get dark lenses, 1, 4 and 7 a tint of the item colour, and 2, 5 and 8
    // pale blue. The alpha stays below 1 so that eyes painted earlier still show through.
    Rgb lens = style % 3 == 0 ? hex(0x2A1E2E, 0.75) : style % 3 == 1 ? c.withAlpha(0.55) : hex(0x7FD6E8, 0.5);
    for (int side = 0; side < 2; ++side) {
        Pt e = side == 0 ? fig::kLeftEye : fig::kRightEye;
        double out = side == 0 ? -1 : 1;
        cairo_new_path(cr);
        switch (style) {
            case 1:
            case 6:
                ellipsePath(cr, e.x, e.y - 6, 78, 66);
                break;
            case 2:
                flippedHeart(cr, e.x, e.y - 4, 170);
                break;
            case 3:
                starPath(cr, e.x, e.y - 4, 92, 44, 5, kPi);
                break;
            case 4:
                cairo_move_to(cr, e.x - 80, e.y + 40);
                cairo_line_to(cr, e.x + 80, e.y + 40);
                cairo_curve_to(cr, e.x + 80, e.y - 40, e.x + 20 * out, e.y - 70, e.x, e.y - 60);
                cairo_curve_to(cr, e.x - 20 * out, e.y - 70, e.x - 80, e.y - 40, e.x - 80, e.y + 40);
                cairo_close_path(cr);
                break;
            case 7:  // cat-eye: the outer corner sweeps up
                // Horizontal offsets are multiplied by out, so one point list serves both eyes and
                // the raised corner at 96 across and 62 up points away from the nose on either
                // side.
                fig::smoothPath(cr,
                                {{e.x - out * 72, e.y + 28},
                                 {e.x, e.y + 44},
                                 {e.x + out * 96, e.y + 62},
                                 {e.x + out * 74, e.y - 30},
                                 {e.x, e.y - 54},
                                 {e.x - out * 68, e.y - 34}},
                                true);
                break;
            default:
                roundRect(cr, e.x - 82, e.y - 58, 164, 108, 30);
                break;
        }
        setColor(cr, lens);
        // Keeps the path so the frame follows exactly the lens outline. The stroke comes second
        // and covers the edge of the fill.
        cairo_fill_preserve(cr);
        setColor(cr, c.darker(0.2));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // Lens shine.
        cairo_move_to(cr, e.x - 40, e.y + 20);
        // Not multiplied by out on purpose of light direction: the shine sits on the same side of
        // both lenses, as a reflection of one light would.
        cairo_line_to(cr, e.x - 10, e.y + 36);
        setColor(cr, pal::kWhite.withAlpha(0.55));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        // Arm towards the ear.
        cairo_move_to(cr, e.x + out * 84, e.y + 14);
        cairo_line_to(cr, e.x + out * 118, e.y + 10);
        setColor(cr, c.darker(0.2));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    // Bridge.
    cairo_move_to(cr, fig::kLeftEye.x + 78, 620);
    // The ends follow the eye constants, but the height 620 and the control points at x 310 and
    // 350 are fixed around the centre line x 330. If the eyes move, these numbers have to move
    // with them.
    cairo_curve_to(cr, 310, 640, 350, 640, fig::kRightEye.x - 78, 620);
    setColor(cr, c.darker(0.2));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
}

// Places one of ten small designs around a fixed anchor. Shapes are offsets from x and y, so
// moving the anchor moves the whole design.
void drawTattoo(cairo_t* cr, int item) {
    if (item <= 0) return;
    // On the outer side of the right calf.
    double x = 462, y = -2420;
    Rgb ink = hex(0x2A3A6A, 0.85);
    Rgb tint = itemColor(item).withAlpha(0.8);
    // Cases 5 and 7 and the default branch stroke without choosing a width, so they depend on this
    // one.
    cairo_set_line_width(cr, 4);
    switch ((item - 1) % 10) {
        case 0:
            flippedHeart(cr, x, y, 60);
            fillStroke(cr, tint, ink, 4);
            break;
        case 1:
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * kPi / 5;
                ellipsePath(cr, x + 16 * std::cos(a), y + 16 * std::sin(a), 14, 14);
            }
            fillStroke(cr, hex(0xE8559A, 0.8), ink, 3);
            cairo_move_to(cr, x, y - 20);
            cairo_line_to(cr, x - 10, y - 70);
            setColor(cr, hex(0x1F8A5B, 0.9));
            cairo_stroke(cr);
            break;
        case 2:
            starPath(cr, x, y, 34, 15, 5, kPi);
            fillStroke(cr, tint, ink, 4);
            break;
        case 3:
            // Mirrors a large upper and a smaller lower wing about x. All four ellipses are
            // painted by one fillStroke call rather than one by one.
            for (int side = -1; side <= 1; side += 2) {
                ellipsePath(cr, x + side * 20, y + 12, 20, 26);
                ellipsePath(cr, x + side * 16, y - 20, 14, 16);
            }
            fillStroke(cr, tint, ink, 3);
            break;
        case 4:
            cairo_new_path(cr);
            // Crescent: the outer arc runs round the left side, then arc_negative returns along a
            // smaller circle shifted 14 to the right. The shape is 20 thick at its left, from x -
            // 32 to x - 12. Cairo links the two arcs with a short line at one tip and close_path
            // does so at the other.
            cairo_arc(cr, x, y, 32, kPi * 0.3, kPi * 1.7);
            cairo_arc_negative(cr, x + 14, y, 26, kPi * 1.6, kPi * 0.4);
            cairo_close_path(cr);
            fillStroke(cr, hex(0xF6C445, 0.85), ink, 3);
            break;
        case 5:
            cairo_new_path(cr);
            ellipsePath(cr, x - 18, y, 18, 12);
            ellipsePath(cr, x + 18, y, 18, 12);
            setColor(cr, ink);
            cairo_stroke(cr);
            break;
        case 6:
            // Offsets work out as (-20, -10), (0, 14) and (20, -10) with sizes 16, 13 and 10, so
            // the middle sparkle is raised and they shrink to the right.
            for (int k = 0; k < 3; ++k) sparklePath(cr, x - 20 + k * 20, y + (k % 2) * 24 - 10, 16 - k * 3);
            fillStroke(cr, tint, ink, 2);
            break;
        case 7:
            cairo_move_to(cr, x - 36, y);
            cairo_curve_to(cr, x - 18, y + 24, x - 6, y + 20, x, y);
            cairo_curve_to(cr, x + 6, y + 20, x + 18, y + 24, x + 36, y);
            setColor(cr, ink);
            cairo_stroke(cr);
            break;
        case 8:
            ellipsePath(cr, x, y, 30, 30);
            fillStroke(cr, hex(0xF6C445, 0.6), ink, 3);
            // Eight rays, 45 degrees apart, start at radius 36 to leave a gap around the disc of
            // radius 30.
            for (int k = 0; k < 8; ++k) {
                double a = k * kPi / 4;
                cairo_move_to(cr, x + 36 * std::cos(a), y + 36 * std::sin(a));
                cairo_line_to(cr, x + 50 * std::cos(a), y + 50 * std::sin(a));
            }
            setColor(cr, ink);
            cairo_stroke(cr);
            break;
        default:
            cairo_move_to(cr, x, y + 40);
            cairo_curve_to(cr, x + 30, y + 10, x - 30, y - 10, x, y - 40);
            setColor(cr, hex(0x1F8A5B, 0.9));
            cairo_stroke(cr);
            for (int k = 0; k < 3; ++k) {
                // Leaves alternate sides down the stem: left at y + 24, right at y, left at y -
                // 24. The stem's stroke has already emptied the path, so the fill below covers
                // just the leaves.
                ellipsePath(cr, x + (k % 2 ? 14 : -14), y + 24 - k * 24, 10, 6);
            }
            setColor(cr, hex(0x2E9E64, 0.85));
            cairo_fill(cr);
            break;
    }
}

}  // namespace assetgen::wardrobe
