// Accessories in model space: shoes, purses and head items (jewellery, sunglasses and tattoos are
// in Jewellery.cpp); item 0 of each is "none" and draws nothing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AccessoryKit.h"

namespace assetgen::wardrobe {

using namespace kit;

namespace {

// Half width of the foot (front view) at height y; the foot's centre is f.
double footHalfWidth(const Pt& f, double y) {
    // Rows run from the ankle down to the toe as height above the foot's centre and half width.
    // Heights must keep falling, because the search below takes the first row at or under the
    // wanted height. Model space has y pointing up.
    const double rows[][2] = {{80, 27}, {30, 32}, {-20, 46}, {-48, 43}, {-62, 30}, {-70, 0}};
    double dy = y - f.y;
    // Above the top row the leg keeps the ankle's half width of 27, which lets boots rise higher
    // than the table.
    if (dy >= rows[0][0]) return rows[0][1];
    for (int i = 1; i < 6; ++i) {
        if (dy >= rows[i][0]) {
            // Blends linearly between two rows. Five units above the centre lies halfway between
            // heights 30 and -20, so t is 0.5 and the result is 39.
            double t = (dy - rows[i - 1][0]) / (rows[i][0] - rows[i - 1][0]);
            return rows[i - 1][1] + (rows[i][1] - rows[i - 1][1]) * t;
        }
    }
    return 0;
}

// The upper of a shoe: the foot widened a little from `top` down to the toe, with a top edge
// that dips by `dip` in the middle (a pump's vamp) or runs straight (boots, sneakers).
void shoeUpper(cairo_t* cr, const Pt& f, double top, double dip, double grow) {
    std::vector<Pt> left, right;
    // Samples both edges at steps of 6. For top = f.y + 10 that gives 13 points a side, the last
    // at f.y - 62. top must be above f.y - 66, because an empty list would break the left[0] and
    // right.back() uses below.
    for (double y = top; y > f.y - 66; y -= 6) {
        double w = footHalfWidth(f, y) + grow;
        left.push_back({f.x - w, y});
        right.push_back({f.x + w, y});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left[0].x, left[0].y);
    for (const auto& p : left) cairo_line_to(cr, p.x, p.y);
    // Rounds the toe from the last left point to the last right one. The control points lie below
    // the foot, so the curve bulges downwards.
    cairo_curve_to(cr, f.x - 30, f.y - 80 - grow, f.x + 30, f.y - 80 - grow, right.back().x, right.back().y);
    // Walks the right side backwards, from toe to top, so that the outline continues in one
    // direction.
    for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    // Both control points sit at top - dip, so the middle of the edge moves by three quarters of
    // it: a dip of 18 lowers it 13.5. A negative dip bulges upwards, as for sneakers and boots.
    cairo_curve_to(cr, f.x + 14, top - dip, f.x - 14, top - dip, left[0].x, left[0].y);
    cairo_close_path(cr);
}

}  // namespace

void drawShoes(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = itemColor(item);
    // Styles repeat after ten items while the colour still comes from the item number, so item 12
    // is a pump like item 2.
    int style = (item - 1) % 10;
    // 0 sneakers, 1 pumps, 2 sandals, 3 ankle boots, 4 ballet flats, 5 mary janes, 6 platforms,
    // 7 loafers, 8 slip-ons, 9 glitter heels.
    for (int side = 0; side < 2; ++side) {
        Pt f = side == 0 ? fig::kLeftFoot : fig::kRightFoot;
        bool heel = style == 1 || style == 6 || style == 9;
        // Sole under the toe, thicker for platforms; a heel peeks out behind for heels.
        if (heel) {
            // Painted before the sole and upper, which then cover its top.
            roundRect(cr, f.x - 12, f.y - 74, 24, 30, 4);
            outlined(cr, c.darker(0.35), 3);
        }
        double sole = style == 6 ? 26 : 12;
        // Half of the extra thickness goes down and half up. A normal sole covers f.y - 76 to f.y
        // - 56, a platform f.y - 83 to f.y - 49.
        roundRect(cr, f.x - 44, f.y - 70 - sole * 0.5, 88, sole + 8, 10);
        outlined(cr, style == 0 || style == 4 ? pal::kWhite : c.darker(0.35), 3);
        double top = f.y + 10, dip = 18;
        switch (style) {
            case 0:
                top = f.y + 70, dip = -6;
                break;
            case 3:
                top = f.y + 100, dip = -4;
                break;
            case 2:
                top = f.y - 10, dip = 0;
                break;
            case 7:
            case 8:
                top = f.y + 20, dip = 8;
                break;
            default:
                break;
        }
        if (style == 2) {
            // Sandals: straps over the bare foot.
            for (int k = 0; k < 3; ++k) {
                // Three straps at 44 and 10 below the centre and 24 above it. Their width follows
                // the foot at that height, plus 4 a side so they wrap over its edge.
                double y = f.y - 44 + k * 34;
                double w = footHalfWidth(f, y) + 4;
                roundRect(cr, f.x - w, y - 7, 2 * w, 14, 7);
                outlined(cr, c, 3);
            }
            // Sandals stop here, so they get no upper, no second round of details and no toe
            // shine.
            continue;
        }
        shoeUpper(cr, f, top, dip, 5);
        gradientV(cr, top, f.y - 70, c.lighter(0.15), c.darker(0.1));
        cairo_fill_preserve(cr);
        setColor(cr, c.darker(0.45));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        switch (style) {
            case 0:  // sneakers: laces and a toe cap
                for (int k = 0; k < 3; ++k) {
                    // Three laces at 8, 26 and 44 above the centre, which stays under the
                    // sneaker's top edge at 70. They form one path and are stroked together.
                    cairo_move_to(cr, f.x - 14, f.y + 8 + k * 18);
                    cairo_line_to(cr, f.x + 14, f.y + 8 + k * 18);
                }
                setColor(cr, pal::kWhite);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
                ellipsePath(cr, f.x, f.y - 52, 30, 14);
                setColor(cr, pal::kWhite.withAlpha(0.85));
                cairo_fill(cr);
                break;
            case 3:  // boots: a cuff and a zip
                // The shaft here is 27 plus 5 wide on either side, so a cuff of 33 a side just
                // covers its edges. It ends level with the boot's top at f.y + 100.
                cairo_rectangle(cr, f.x - 33, f.y + 84, 66, 16);
                setColor(cr, c.darker(0.25));
                cairo_fill(cr);
                break;
            case 4:  // ballet flats with a bow
            case 8:
                ellipsePath(cr, f.x - 9, f.y + 2, 9, 6);
                ellipsePath(cr, f.x + 9, f.y + 2, 9, 6);
                setColor(cr, c.lighter(0.5));
                cairo_fill(cr);
                break;
            case 5:  // mary janes: strap and buckle
                cairo_rectangle(cr, f.x - 30, f.y + 40, 60, 10);
                setColor(cr, c.darker(0.3));
                cairo_fill(cr);
                ellipsePath(cr, f.x + 20, f.y + 45, 6, 6);
                setColor(cr, pal::kGold);
                cairo_fill(cr);
                break;
            case 7:  // loafers: a gold bar
                cairo_rectangle(cr, f.x - 18, f.y - 6, 36, 8);
                setColor(cr, pal::kGold);
                cairo_fill(cr);
                break;
            case 9:  // glitter heels
                for (int k = 0; k < 10; ++k)
                    sparklePath(cr, f.x - 30 + (k * 17 % 60), f.y - 50 + (k * 29 % 56), 6);
                setColor(cr, pal::kWhite.withAlpha(0.85));
                cairo_fill(cr);
                break;
            default:
                break;
        }
        // Shine on the toe.
        ellipsePath(cr, f.x - 16, f.y - 34, 8, 14);
        setColor(cr, pal::kWhite.withAlpha(0.35));
        cairo_fill(cr);
    }
}

void drawPurse(cairo_t* cr, int item) {
    // Unlike shoes and head items, purses do not wrap around after ten: the number also indexes
    // kPursePosition, so larger ones draw nothing.
    if (item <= 0 || item > 10) return;
    Rgb c = itemColor(item);
    const auto& pos = kPursePosition[item];
    double x = pos[0], y = pos[1];
    // The purse's own position picks the hand: left of x = 330 it hangs from the left one.
    bool left = x < 330;
    Pt hand = left ? fig::kLeftHand : fig::kRightHand;
    // Five shapes shared by ten items, so item 6 has the same shape as item 1.
    int style = (item - 1) % 5;  // handbag, clutch, heart bag, round bag, tote
    // Handle or strap up to the hand.
    cairo_new_path(cr);
    // Rises from one side of the purse to just above the hand's point and comes back down the
    // other side. It is painted before the body, so the body hides the handle's ends where it
    // reaches them.
    cairo_move_to(cr, x - 40, y + 40);
    cairo_curve_to(cr, x - 40, hand.y + 40, hand.x - 20, hand.y + 30, hand.x, hand.y + 10);
    cairo_curve_to(cr, hand.x + 20, hand.y + 30, x + 40, hand.y + 40, x + 40, y + 40);
    setColor(cr, c.darker(0.35));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    switch (style) {
        case 0:
            roundRect(cr, x - 80, y - 60, 160, 110, 18);
            outlined(cr, c);
            // The flap is the upper 40 of the bag's 110 units, and the gold clasp sits on its
            // lower edge.
            cairo_rectangle(cr, x - 80, y + 10, 160, 40);
            setColor(cr, c.darker(0.15));
            cairo_fill(cr);
            ellipsePath(cr, x, y + 10, 10, 10);
            setColor(cr, pal::kGold);
            cairo_fill(cr);
            break;
        case 1:
            roundRect(cr, x - 90, y - 40, 180, 80, 20);
            outlined(cr, c);
            cairo_move_to(cr, x - 90, y + 20);
            cairo_line_to(cr, x, y - 10);
            cairo_line_to(cr, x + 90, y + 20);
            setColor(cr, c.darker(0.4));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            gem(cr, x, y - 10, 12, pal::kGold);
            break;
        case 2:
            flippedHeart(cr, x, y, 170);
            outlined(cr, c);
            break;
        case 3:
            ellipsePath(cr, x, y - 10, 75, 75);
            outlined(cr, c);
            ellipsePath(cr, x, y - 10, 50, 50);
            setColor(cr, c.lighter(0.3));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            break;
        default:
            cairo_new_path(cr);
            // Wider at the bottom than at the top, 180 against 140, since y points up.
            cairo_move_to(cr, x - 70, y + 50);
            cairo_line_to(cr, x + 70, y + 50);
            cairo_line_to(cr, x + 90, y - 80);
            cairo_line_to(cr, x - 90, y - 80);
            cairo_close_path(cr);
            outlined(cr, c);
            for (int k = 0; k < 3; ++k) {
                // The stripes rise 30 units at a time and lose 4 in width with each step,
                // following the bag's taper.
                cairo_rectangle(cr, x - 80 + k * 2, y - 40 + k * 30, 160 - k * 4, 10);
            }
            setColor(cr, c.lighter(0.4).withAlpha(0.7));
            cairo_fill(cr);
            break;
    }
}

void drawHeadItem(cairo_t* cr, int item) {
    if (item <= 0) return;
    Rgb c = itemColor(item);
    double cx = fig::kMidX - 2;
    // Styles repeat after ten. The tiara, the crown and the star clips use fixed colours, so items
    // sharing one of these styles look alike.
    switch ((item - 1) % 10) {
        case 0: {  // tiara
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 160, 960);
            for (int k = 0; k <= 8; ++k) {
                // Even points are peaks and odd ones valleys. The peak height grows from 50 at the
                // ends through 70 to 90 in the middle, and valleys stay at 20. Dividing by 4.0
                // keeps the fraction, which integer division would drop.
                double x = cx - 160 + k * 40, h = (k % 2 == 0) ? 50 + 40 * (1 - std::abs(k - 4) / 4.0) : 20;
                cairo_line_to(cr, x, 975 + h);
            }
            cairo_line_to(cr, cx + 160, 960);
            // The lower edge arches up by 22.5 in the middle, so the tiara follows the curve of
            // the head.
            cairo_curve_to(cr, cx + 60, 990, cx - 60, 990, cx - 160, 960);
            outlined(cr, pal::kGold, 3);
            gem(cr, cx, 1010, 16, hex(0xE8559A));
            gem(cr, cx - 80, 990, 10, hex(0x2BB3A8));
            gem(cr, cx + 80, 990, 10, hex(0x2BB3A8));
            break;
        }
        case 1:  // flower crown
            for (int k = 0; k < 9; ++k) {
                // Places nine flowers along an arch from left to right. The angles run from 0.12
                // to 0.88 pi, so the fifth sits at the top, at y = 1020.
                double a = kPi * (0.12 + 0.76 * k / 8.0);
                double x = cx - 230 * std::cos(a), y = 780 + 240 * std::sin(a);
                Rgb pc = k % 2 ? hex(0xF7A1C4) : hex(0xFFF3E2);
                for (int p = 0; p < 5; ++p) {
                    double b = p * 2 * kPi / 5;
                    // The five petals share one path and are outlined together. The gold centre is
                    // painted afterwards and hides where they meet.
                    ellipsePath(cr, x + 18 * std::cos(b), y + 18 * std::sin(b), 16, 16);
                }
                outlined(cr, pc, 2.5);
                ellipsePath(cr, x, y, 10, 10);
                setColor(cr, pal::kGold);
                cairo_fill(cr);
            }
            break;
        case 2:  // big bow
            // side is -1 and then 1, which mirrors the loop. The knot is drawn after both and
            // covers the point where they join.
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_path(cr);
                cairo_move_to(cr, cx + 110, 990);
                cairo_curve_to(cr, cx + 110 + side * 60, 1090, cx + 110 + side * 130, 1060,
                               cx + 110 + side * 110, 990);
                cairo_curve_to(cr, cx + 110 + side * 130, 920, cx + 110 + side * 60, 900, cx + 110, 990);
                outlined(cr, c);
            }
            ellipsePath(cr, cx + 110, 990, 24, 24);
            outlined(cr, c.darker(0.1));
            break;
        case 3:  // beret
            ellipsePath(cr, cx + 20, 1010, 220, 70);
            outlined(cr, c);
            // Sits exactly on the cap's upper edge, which is 1010 plus 70.
            ellipsePath(cr, cx + 20, 1080, 12, 12);
            outlined(cr, c.darker(0.2));
            break;
        case 4: {  // sun hat
            // The brim goes first so that the dome covers its middle. The item's colour appears on
            // the band, while the straw keeps its fixed shade.
            ellipsePath(cr, cx, 930, 300, 60);
            outlined(cr, hex(0xF3D9A4));
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 170, 940);
            cairo_curve_to(cr, cx - 170, 1110, cx + 170, 1110, cx + 170, 940);
            cairo_close_path(cr);
            outlined(cr, hex(0xF3D9A4));
            cairo_rectangle(cr, cx - 168, 940, 336, 36);
            outlined(cr, c, 3);
            break;
        }
        case 5:  // headband
            cairo_new_path(cr);
            cairo_arc(cr, cx, 700, 250, kPi * 0.22, kPi * 0.78);
            setColor(cr, c.darker(0.45));
            // The same arc is stroked twice, 40 wide in a dark shade and then 32 wide in the
            // item's colour, which leaves a dark edge of 4 on both sides.
            cairo_set_line_width(cr, 40);
            cairo_stroke(cr);
            cairo_arc(cr, cx, 700, 250, kPi * 0.22, kPi * 0.78);
            setColor(cr, c);
            cairo_set_line_width(cr, 32);
            cairo_stroke(cr);
            break;
        case 6:  // cat ears
            for (int side = -1; side <= 1; side += 2) {
                double x = cx + side * 140;
                cairo_new_path(cr);
                cairo_move_to(cr, x - 60, 960);
                // Multiplying by side tilts both tips outwards, away from the middle of the head.
                cairo_line_to(cr, x + side * 20, 1100);
                cairo_line_to(cr, x + 60, 960);
                cairo_close_path(cr);
                outlined(cr, c);
                cairo_new_path(cr);
                cairo_move_to(cr, x - 32, 975);
                cairo_line_to(cr, x + side * 14, 1060);
                cairo_line_to(cr, x + 32, 975);
                cairo_close_path(cr);
                setColor(cr, pal::kPink);
                cairo_fill(cr);
            }
            break;
        case 7: {  // crown
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 110, 990);
            cairo_line_to(cr, cx - 120, 1100);
            cairo_line_to(cr, cx - 60, 1050);
            cairo_line_to(cr, cx, 1110);
            cairo_line_to(cr, cx + 60, 1050);
            cairo_line_to(cr, cx + 120, 1100);
            cairo_line_to(cr, cx + 110, 990);
            cairo_close_path(cr);
            outlined(cr, pal::kGold);
            gem(cr, cx, 1030, 16, hex(0xC93D78));
            break;
        }
        case 8:  // baseball cap
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 215, 900);
            cairo_curve_to(cr, cx - 215, 1110, cx + 215, 1110, cx + 215, 900);
            cairo_close_path(cr);
            outlined(cr, c);
            // The peak is shifted 120 to the right, so the cap looks turned to the side. It is
            // drawn after the dome to lie over its lower edge.
            ellipsePath(cr, cx + 120, 895, 170, 26);
            outlined(cr, c.darker(0.15));
            break;
        default:  // star clips
            // Three clips climbing outwards on the right, with a step of 45 across and 35 up.
            for (int k = 0; k < 3; ++k) star(cr, cx + 120 + k * 45, 900 + k * 35, 30, pal::kGold);
            break;
    }
}

}  // namespace assetgen::wardrobe
