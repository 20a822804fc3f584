// Hair styles in model space: the front part (over the face edges, z above the body) and the
// back part (behind the body). Ten styles, each with its own colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Figure.h"
#include "Makeup.h"

namespace assetgen::makeup {
namespace {

using fig::Pt;
constexpr double kPi = 3.14159265358979323846;

enum class Line { Bangs, SideSwept, Centre, Back };

struct Style {
    Line hairline;
    double capTop;      // top of the hair over the crown
    double capWidth;    // half width of the cap at temple height
    double sideLength;  // lowest y of the front side locks (high value = none)
    double backLength;  // lowest y of the back mass
    double backWidth;   // half width of the back mass at its widest
};

const Style kStyles[11] = {
    {Line::Bangs, 1040, 215, -240, -300, 215},      // 0 (unused)
    {Line::Bangs, 1040, 215, -240, -300, 215},      // 1 long straight with bangs
    {Line::SideSwept, 1045, 225, 340, 330, 230},    // 2 bob
    {Line::Back, 1030, 205, 600, 560, 205},         // 3 high ponytail
    {Line::Centre, 1045, 225, -300, -360, 268},     // 4 long waves
    {Line::Bangs, 1030, 210, 560, 560, 210},        // 5 twin buns
    {Line::SideSwept, 1035, 208, 560, 600, 206},    // 6 pixie
    {Line::SideSwept, 1045, 220, -280, -250, 225},  // 7 side-swept long
    {Line::Centre, 1070, 270, 250, 240, 280},       // 8 curls
    {Line::Centre, 1040, 212, 460, 200, 215},       // 9 braid
    {Line::Bangs, 1035, 212, 560, 520, 212},        // 10 twin tails
};

std::vector<Pt> hairline(Line l) {
    switch (l) {
        case Line::Bangs:
            return {{120, 600}, {150, 720}, {200, 740}, {260, 728}, {330, 742},
                    {400, 728}, {460, 740}, {505, 720}, {535, 600}};
        case Line::SideSwept:
            return {{120, 600}, {150, 700}, {210, 790}, {300, 800},
                    {380, 760}, {450, 720}, {500, 680}, {535, 600}};
        case Line::Centre:
            return {{120, 590}, {150, 700}, {210, 790}, {300, 840}, {330, 830},
                    {360, 840}, {450, 790}, {505, 700}, {535, 590}};
        case Line::Back:
            return {{120, 600}, {148, 720}, {220, 830}, {330, 860}, {440, 830}, {508, 720}, {535, 600}};
    }
    return {};
}

// Outer contour of the hair cap over the head, down to the temples.
std::vector<Pt> capOutline(const Style& s) {
    double cx = fig::kMidX - 2, w = s.capWidth, top = s.capTop;
    bool shortSides = s.sideLength >= 500;
    double side = shortSides ? 600 : 560;
    return {{cx - w * 0.98, side},
            {cx - w * 1.03, 760},
            {cx - w * 0.76, top - 70},
            {cx, top},
            {cx + w * 0.76, top - 70},
            {cx + w * 1.03, 760},
            {cx + w * 0.98, side},
            {cx + w * 0.6, 640},
            {cx, 700},
            {cx - w * 0.6, 640}};
}

// A lock of hair falling from the temple past the cheek (and over the shoulder when long).
std::vector<Pt> sideLock(int side, double low, double width, double sway) {
    double out = side < 0 ? -1 : 1;
    double x0 = side < 0 ? 128 : 531;  // face edge at the temple
    std::vector<Pt> p;
    // Outer edge going down.
    p.push_back({x0 + out * 14, 720});
    p.push_back({x0 + out * 22, 560});
    p.push_back({x0 + out * 10, 380});
    if (low < 250) {
        p.push_back({x0 + out * (20 + sway), 150});
        p.push_back({x0 + out * (40 + sway), (low + 150) / 2});
    }
    p.push_back({x0 + out * (30 + sway) - out * width * 0.4, low});
    // Inner edge going up.
    p.push_back({x0 + out * (10 + sway) - out * width, low + 40});
    if (low < 250) {
        p.push_back({x0 + out * (15 + sway) - out * width, (low + 150) / 2});
        p.push_back({x0 + out * 5 - out * width * 0.8, 170});
    }
    p.push_back({x0 - out * width * 0.6, 380});
    p.push_back({x0 - out * width * 0.45, 560});
    p.push_back({x0 - out * width * 0.2, 700});
    return p;
}

void strands(cairo_t* cr, const Rgb& c, double x0, double x1, double yTop, double yBottom, int n, double lw,
             double wave) {
    for (int k = 0; k < n; ++k) {
        double x = x0 + (x1 - x0) * (k + 0.5) / n;
        cairo_move_to(cr, x, yTop);
        cairo_curve_to(cr, x + wave, yTop - (yTop - yBottom) * 0.33, x - wave, yTop - (yTop - yBottom) * 0.66,
                       x, yBottom);
    }
    setColor(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillHair(cairo_t* cr, const Rgb& c, double yTop, double yBottom) {
    gradientV(cr, yTop, yBottom, c.lighter(0.12), c.darker(0.12));
    cairo_fill_preserve(cr);
    setColor(cr, c.darker(0.45));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void curlCloud(cairo_t* cr, const Rgb& c, double cx, double cy, double rx, double ry, int rings) {
    for (int ring = rings; ring >= 0; --ring) {
        double f = double(ring) / rings;
        int n = 6 + ring * 6;
        for (int k = 0; k < n; ++k) {
            double a = k * 2 * kPi / n + ring * 0.4;
            double x = cx + rx * f * std::cos(a), y = cy + ry * f * std::sin(a);
            ellipsePath(cr, x, y, 46, 46);
            setColor(cr, c.darker(0.1 * f));
            cairo_fill_preserve(cr);
            setColor(cr, c.darker(0.4));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
}

void tie(cairo_t* cr, double x, double y, const Rgb& c) {
    ellipsePath(cr, x, y, 22, 16);
    fillStroke(cr, c, c.darker(0.4), 3);
}

}  // namespace

void drawHairBack(cairo_t* cr, int item) {
    item = std::clamp(item, 1, 10);
    const Style& s = kStyles[item];
    Rgb c = hairColor(item).darker(0.12);
    double cx = fig::kMidX - 2;
    if (item == 8) {
        curlCloud(cr, c, cx, 640, 250, 330, 3);
        return;
    }
    // The back mass: from above the crown down to the back length.
    std::vector<Pt> p;
    double w = s.backWidth, low = s.backLength;
    p.push_back({cx, s.capTop + 10});
    p.push_back({cx + w * 0.8, s.capTop - 70});
    p.push_back({cx + w * 1.05, 700});
    if (low < 300) {
        p.push_back({cx + w * 1.1, 300});
        p.push_back({cx + w * 1.05, (low + 300) / 2});
    }
    p.push_back({cx + w * 0.85, low});
    p.push_back({cx, low - 20});
    p.push_back({cx - w * 0.85, low});
    if (low < 300) {
        p.push_back({cx - w * 1.05, (low + 300) / 2});
        p.push_back({cx - w * 1.1, 300});
    }
    p.push_back({cx - w * 1.05, 700});
    p.push_back({cx - w * 0.8, s.capTop - 70});
    cairo_new_path(cr);
    fig::smoothPath(cr, p, true);
    fillHair(cr, c, s.capTop, low);
    if (low < 300)
        strands(cr, c.darker(0.25), cx - w * 0.9, cx + w * 0.9, 500, low + 30, 9, 4, item == 4 ? 30 : 8);
    if (item == 3) {
        // Ponytail swinging to the right, behind the shoulder.
        cairo_new_path(cr);
        fig::smoothPath(cr,
                        {{430, 1010},
                         {520, 960},
                         {580, 760},
                         {590, 480},
                         {560, 220},
                         {520, 380},
                         {500, 640},
                         {470, 880},
                         {410, 960}},
                        true);
        fillHair(cr, c, 1010, 220);
        strands(cr, c.darker(0.25), 520, 570, 900, 300, 3, 3.5, 20);
    }
    if (item == 10) {
        for (int side = -1; side <= 1; side += 2) {
            double x = cx + side * 228;
            cairo_new_path(cr);
            fig::smoothPath(cr,
                            {{x - side * 10, 930},
                             {x + side * 60, 840},
                             {x + side * 72, 500},
                             {x + side * 40, 80},
                             {x + side * 10, -220},
                             {x - side * 20, 80},
                             {x - side * 20, 500},
                             {x - side * 30, 860}},
                            true);
            fillHair(cr, c, 930, -220);
            strands(cr, c.darker(0.25), x - 10, x + side * 40, 800, -120, 3, 3.5, 18);
        }
    }
    if (item == 9) {
        // Braid hangs in front (see the front part); the back is short and neat.
    }
}

void drawHairFront(cairo_t* cr, int item) {
    item = std::clamp(item, 1, 10);
    const Style& s = kStyles[item];
    Rgb c = hairColor(item);
    double cx = fig::kMidX - 2;
    cairo_push_group(cr);
    if (item == 8) {
        // Curls frame the face: a ring of curls around the crown and cheeks.
        for (int k = 0; k < 15; ++k) {
            double a = kPi * (-0.12 + 1.24 * k / 14.0);
            double x = cx + 250 * std::cos(a), y = 600 + 330 * std::sin(a);
            ellipsePath(cr, x, y, 62, 62);
            setColor(cr, c);
            cairo_fill_preserve(cr);
            setColor(cr, c.darker(0.4));
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
        }
        for (int k = 0; k < 7; ++k) {
            double x = 170 + k * 52, y = 850 + (k % 2) * 30 + (k == 0 || k == 6 ? -60 : 0);
            ellipsePath(cr, x, y, 52, 52);
            setColor(cr, c.lighter(0.05));
            cairo_fill_preserve(cr);
            setColor(cr, c.darker(0.4));
            cairo_stroke(cr);
        }
    } else {
        cairo_new_path(cr);
        fig::smoothPath(cr, capOutline(s), true);
        fillHair(cr, c, s.capTop, 560);
    }
    // Strands and shine on the cap.
    if (item != 8) {
        cairo_save(cr);
        cairo_new_path(cr);
        fig::smoothPath(cr, capOutline(s), true);
        cairo_clip(cr);
        strands(cr, c.darker(0.2), cx - s.capWidth * 0.8, cx + s.capWidth * 0.8, s.capTop - 20, 760, 7, 3.5,
                14);
        cairo_new_path(cr);
        cairo_arc(cr, cx - 40, 760, 200, kPi * 0.2, kPi * 0.55);
        setColor(cr, pal::kWhite.withAlpha(0.22));
        cairo_set_line_width(cr, 26);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Clear the face below the hairline.
    cairo_save(cr);
    fig::facePath(cr);
    cairo_clip(cr);
    std::vector<Pt> line = hairline(s.hairline);
    if (item == 8)
        line = {{120, 590}, {160, 740}, {240, 800}, {330, 800}, {420, 800}, {500, 740}, {535, 590}};
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 0);
    cairo_line_to(cr, 60, line.front().y);
    for (const auto& q : line) cairo_line_to(cr, q.x, q.y);
    cairo_line_to(cr, 600, line.back().y);
    cairo_line_to(cr, 600, 0);
    cairo_close_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    // Redraw the hairline edge as a soft outline.
    if (item != 8) {
        cairo_save(cr);
        fig::facePath(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        fig::smoothPath(cr, line, false);
        setColor(cr, c.darker(0.45));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Side locks framing the face.
    if (item != 8 && s.sideLength < 500) {
        double width = item == 2 ? 95 : 78;
        for (int side = -1; side <= 1; side += 2) {
            // The side-swept style keeps its long lock on the right only.
            double low = (item == 7 && side < 0) ? 330 : s.sideLength;
            std::vector<Pt> lock = sideLock(side, low, width, item == 4 ? 30 : 10);
            cairo_new_path(cr);
            fig::smoothPath(cr, lock, true);
            fillHair(cr, c, 720, low);
            cairo_save(cr);
            cairo_new_path(cr);
            fig::smoothPath(cr, lock, true);
            cairo_clip(cr);
            double x0 = side < 0 ? 128 : 531;
            strands(cr, c.darker(0.2), x0 - width * 0.6, x0 + width * 0.3, 700, low + 20, 3, 3,
                    item == 4 ? 30 : 10);
            cairo_restore(cr);
        }
    }
    // Style extras in front.
    switch (item) {
        case 3:
            tie(cr, 430, 1005, pal::kHotPink);
            break;
        case 5:
            for (int side = -1; side <= 1; side += 2) {
                double x = cx + side * 135;
                ellipsePath(cr, x, 1010, 78, 66);
                fillHair(cr, c, 1076, 944);
                cairo_new_path(cr);
                cairo_arc(cr, x, 1010, 48, kPi * 0.1, kPi * 1.2);
                setColor(cr, c.darker(0.3));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                tie(cr, x - side * 40, 950, pal::kTeal);
            }
            break;
        case 9: {
            // Braid from behind the right ear down over the shoulder, clear of the face.
            for (int k = 0; k < 9; ++k) {
                double yy = 560 - k * 100;
                double xx = 552 - k * 10 + 12 * std::sin(k * 0.9);
                ellipsePath(cr, xx, yy, 40, 56);
                fillHair(cr, c, yy + 56, yy - 56);
            }
            tie(cr, 470, -300, pal::kGold);
            break;
        }
        case 10:
            tie(cr, cx - 226, 915, pal::kHotPink);
            tie(cr, cx + 226, 915, pal::kHotPink);
            break;
        default:
            break;
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace assetgen::makeup
