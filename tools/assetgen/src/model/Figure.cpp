// The model's body drawn in model space, and the geometry the other parts follow.
#include "Figure.h"

#include <algorithm>
#include <cmath>

namespace assetgen::fig {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Torso outline table: height, left edge, right edge.
struct TorsoRow {
    double y, l, r;
};
// Rows must stay ordered from top to bottom: torsoEdge searches them by falling height and
// torsoPath walks them as an outline.
constexpr TorsoRow kTorso[] = {{175, 272, 388},  {112, 188, 472},   {62, 138, 522},   {0, 121, 539},
                               {-150, 150, 510}, {-300, 157, 502},  {-450, 186, 474}, {-680, 222, 438},
                               {-850, 204, 456}, {-1010, 168, 492}, {-1150, 172, 488}};

std::vector<double> cumulative(const Limb& l) {
    std::vector<double> d{0};
    for (size_t i = 1; i < l.c.size(); ++i) {
        d.push_back(d.back() + std::hypot(l.c[i].x - l.c[i - 1].x, l.c[i].y - l.c[i - 1].y));
    }
    return d;
}

// Segment index and fraction at t.
void locate(const Limb& l, double t, size_t* seg, double* f) {
    std::vector<double> d = cumulative(l);
    // t counts by length and not by joint. On the right arm, about 662 long, t = 0.5 is 331 along;
    // the first segment ends at 182 and the second at 370, so the result is segment 1 with f about
    // 0.79. The search stops at the last segment, so seg + 1 is still a joint, provided the limb
    // has at least two.
    double target = std::clamp(t, 0.0, 1.0) * d.back();
    size_t i = 1;
    while (i + 1 < d.size() && d[i] < target) ++i;
    double len = d[i] - d[i - 1];
    *seg = i - 1;
    *f = len > 0 ? (target - d[i - 1]) / len : 0;
}

}  // namespace

// Joints run from shoulder to wrist, each with its half width at the same position in the second
// list, since limbEdge goes that far to either side. The left limbs are those with the smaller x.
// The limb is built once, on the first call, and handed out by reference.
const Limb& leftArm() {
    static const Limb l{{{152, 20}, {80, -200}, {-20, -450}, {-110, -700}, {-198, -945}},
                        {46, 42, 34, 30, 23}};
    return l;
}
const Limb& rightArm() {
    static const Limb l{{{505, 20}, {570, -150}, {625, -330}, {645, -480}, {660, -620}},
                        {46, 42, 34, 30, 23}};
    return l;
}
// Heights fall all the way from hip to ankle, which legTAtY depends on.
const Limb& leftLeg() {
    static const Limb l{{{252, -1120}, {232, -1600}, {222, -2000}, {214, -2300}, {220, -2760}},
                        {82, 66, 47, 50, 24}};
    return l;
}
const Limb& rightLeg() {
    static const Limb l{{{410, -1120}, {428, -1600}, {440, -2000}, {446, -2300}, {437, -2760}},
                        {82, 66, 47, 50, 24}};
    return l;
}

Pt limbAt(const Limb& l, double t) {
    size_t s;
    double f;
    locate(l, t, &s, &f);
    return {l.c[s].x + (l.c[s + 1].x - l.c[s].x) * f, l.c[s].y + (l.c[s + 1].y - l.c[s].y) * f};
}

double limbWidth(const Limb& l, double t) {
    size_t s;
    double f;
    locate(l, t, &s, &f);
    // Smoothstep between the joints so the limb swells and narrows softly.
    double g = f * f * (3 - 2 * f);
    return l.w[s] + (l.w[s + 1] - l.w[s]) * g;
}

Pt limbNormal(const Limb& l, double t) {
    double e = 0.01;
    // Takes the direction between points 0.01 either side of t, which also softens the turn at a
    // joint; at the ends the clamp leaves a one-sided step. For a limb running downwards the
    // normal points to larger x, so side 1 in limbEdge is the right edge and -1 the left one.
    Pt a = limbAt(l, std::max(0.0, t - e)), b = limbAt(l, std::min(1.0, t + e));
    double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
    // Coinciding points give no direction, so a fixed one avoids a division by zero.
    if (n <= 0) return {1, 0};
    return {-dy / n, dx / n};
}

Pt limbEdge(const Limb& l, double t, int side, double extra) {
    Pt c = limbAt(l, t), n = limbNormal(l, t);
    double w = limbWidth(l, t) + extra;
    return {c.x + side * n.x * w, c.y + side * n.y * w};
}

double legTAtY(const Limb& l, double y) {
    double lo = 0, hi = 1;
    // Bisects on t, which works because y falls along the leg. For y = -2000 on the left leg the
    // result is about 0.537. Heights beyond the leg end up next to 0 or 1.
    for (int i = 0; i < 40; ++i) {
        double mid = (lo + hi) / 2;
        if (limbAt(l, mid).y > y) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2;
}

static double torsoEdge(double y, bool left) {
    const size_t n = sizeof kTorso / sizeof kTorso[0];
    // Heights above the table take the first row and heights below it the last, so callers may
    // pass any y.
    if (y >= kTorso[0].y) return left ? kTorso[0].l : kTorso[0].r;
    for (size_t i = 1; i < n; ++i) {
        if (y >= kTorso[i].y) {
            // Both differences are zero or negative, so f runs from 0 at the upper row to 1 at the
            // lower. At y = -565, midway between -450 and -680, the left edge is 204 and the right
            // 456. Smoothstep flattens the change at each row, so the edge has no kinks there.
            double f = (y - kTorso[i - 1].y) / (kTorso[i].y - kTorso[i - 1].y);
            double g = f * f * (3 - 2 * f);
            double a = left ? kTorso[i - 1].l : kTorso[i - 1].r, b = left ? kTorso[i].l : kTorso[i].r;
            return a + (b - a) * g;
        }
    }
    return left ? kTorso[n - 1].l : kTorso[n - 1].r;
}
double torsoLeft(double y) {
    return torsoEdge(y, true);
}
double torsoRight(double y) {
    return torsoEdge(y, false);
}

void smoothPath(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
    const size_t n = p.size();
    if (n < 2) return;
    // Finds neighbours beyond the ends: a closed path wraps, with the double modulo turning -1
    // into n - 1, and an open one repeats its end points.
    auto at = [&](long i) -> const Pt& {
        if (closed) return p[size_t(((i % long(n)) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    cairo_move_to(cr, p[0].x, p[0].y);
    long segs = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < segs; ++i) {
        const Pt &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
        // A Catmull-Rom spline written as Bezier pieces: each handle is a sixth of the line
        // between the neighbouring points, so the curve passes through all points and keeps its
        // direction from piece to piece.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

void limbPath(cairo_t* cr, const Limb& l, double t0, double t1, double extra, bool roundStart,
              bool roundEnd) {
    // Goes along side 1 from t0 to t1, round the optional end cap, back along side -1 and round
    // the optional start cap. It opens a new sub-path, so callers can collect several limbs before
    // filling.
    const int steps = 16;
    std::vector<Pt> pts;
    for (int i = 0; i <= steps; ++i) pts.push_back(limbEdge(l, t0 + (t1 - t0) * i / steps, 1, extra));
    if (roundEnd) {
        Pt c = limbAt(l, t1), n = limbNormal(l, t1);
        double w = limbWidth(l, t1) + extra;
        Pt d{n.y, -n.x};  // along the limb
        // Swings through half a circle from side 1 to side -1 in steps of 30 degrees; k leaves out
        // 0 and 6 because the edge loops already supply those points.
        for (int k = 1; k < 6; ++k) {
            double a = kPi * k / 6;
            pts.push_back({c.x + w * (n.x * std::cos(a) + d.x * std::sin(a)),
                           c.y + w * (n.y * std::cos(a) + d.y * std::sin(a))});
        }
    }
    for (int i = steps; i >= 0; --i) pts.push_back(limbEdge(l, t0 + (t1 - t0) * i / steps, -1, extra));
    if (roundStart) {
        Pt c = limbAt(l, t0), n = limbNormal(l, t0);
        double w = limbWidth(l, t0) + extra;
        Pt d{-n.y, n.x};  // backwards
        for (int k = 1; k < 6; ++k) {
            double a = kPi * k / 6;
            pts.push_back({c.x - w * (n.x * std::cos(a)) + w * d.x * std::sin(a),
                           c.y - w * (n.y * std::cos(a)) + w * d.y * std::sin(a)});
        }
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void facePath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 327, kChinY);
    cairo_curve_to(cr, 405, 262, 450, 292, 474, 336);
    cairo_curve_to(cr, 505, 390, 521, 470, 521, 560);
    cairo_curve_to(cr, 525, 800, 450, kCrownY, 327, kCrownY);
    cairo_curve_to(cr, 204, kCrownY, 129, 800, 134, 560);
    cairo_curve_to(cr, 134, 470, 150, 390, 180, 336);
    cairo_curve_to(cr, 204, 292, 249, 262, 327, kChinY);
    cairo_close_path(cr);
}

// Five points from the outer corner to the inner one, meant for an open smoothPath. The lift
// raises the middle point fully and its neighbours by 0.6 of it, while the corners stay where
// eyePath puts them without inflation.
std::vector<Pt> upperLid(const Pt& e, bool left, double lift) {
    double s = left ? -1 : 1;  // outer corner direction
    double hw = kEyeHalfW, hh = kEyeHalfH;
    return {{e.x + s * hw, e.y + 4},
            {e.x + s * hw * 0.6, e.y + hh * 0.85 + lift * 0.6},
            {e.x, e.y + hh + lift},
            {e.x - s * hw * 0.55, e.y + hh * 0.8 + lift * 0.6},
            {e.x - s * hw, e.y - 8}};
}

void eyePath(cairo_t* cr, const Pt& e, bool left, double inflate) {
    double s = left ? -1 : 1;
    // Inflation grows both half sizes around the same centre, so the whites (6), the lid line (2)
    // and the opening (0) share one shape.
    double hw = kEyeHalfW + inflate, hh = kEyeHalfH + inflate;
    Pt outer{e.x + s * hw, e.y + 4}, inner{e.x - s * hw, e.y - 8};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, outer.x, outer.y);
    cairo_curve_to(cr, e.x + s * hw * 0.7, e.y + hh * 1.25, e.x - s * hw * 0.6, e.y + hh * 1.2, inner.x,
                   inner.y);
    cairo_curve_to(cr, e.x - s * hw * 0.5, e.y - hh * 0.95, e.x + s * hw * 0.6, e.y - hh * 0.95, outer.x,
                   outer.y);
    cairo_close_path(cr);
}

void lipsPath(cairo_t* cr, double k) {
    const double cx = kLips.x, cy = kLips.y;
    // Maps offsets from the centre of the lips, scaled by k, so the whole mouth grows or shrinks
    // around that centre. At k = 1 the upper edge peaks 28 up at 14 to either side and dips to 20
    // in the middle.
    auto P = [&](double dx, double dy) { return Pt{cx + dx * k, cy + dy * k}; };
    Pt l = P(-66, 2), r = P(66, 2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, l.x, l.y);
    // Upper lip with a cupid's bow.
    Pt a = P(-40, 22), b = P(-14, 28), top = P(0, 20), c = P(14, 28), d = P(40, 22);
    cairo_curve_to(cr, P(-56, 10).x, P(-56, 10).y, a.x, a.y - 2 * k, b.x, b.y);
    cairo_curve_to(cr, P(-6, 30).x, P(-6, 30).y, P(-3, 22).x, top.y, top.x, top.y);
    cairo_curve_to(cr, P(3, 22).x, top.y, P(6, 30).x, P(6, 30).y, c.x, c.y);
    cairo_curve_to(cr, d.x, d.y - 2 * k, P(56, 10).x, P(56, 10).y, r.x, r.y);
    // Lower lip.
    cairo_curve_to(cr, P(48, -24).x, P(48, -24).y, P(20, -34).x, P(20, -34).y, P(0, -34).x, P(0, -34).y);
    cairo_curve_to(cr, P(-20, -34).x, P(-20, -34).y, P(-48, -24).x, P(-48, -24).y, l.x, l.y);
    cairo_close_path(cr);
}

namespace {

void skinFill(cairo_t* cr, const Skin& skin, double lw) {
    fillStroke(cr, skin.base, skin.line, lw);
}

void torsoPath(cairo_t* cr) {
    std::vector<Pt> pts;
    // Left edge from top to bottom, three points for the hips and crotch, then the right edge from
    // bottom to top, which gives smoothPath one closed loop.
    for (const auto& row : kTorso) pts.push_back({row.l, row.y});
    pts.push_back({215, -1245});
    pts.push_back({331, kCrotchY});
    pts.push_back({447, -1245});
    for (int i = int(sizeof kTorso / sizeof kTorso[0]) - 1; i >= 0; --i)
        pts.push_back({kTorso[i].r, kTorso[i].y});
    cairo_new_sub_path(cr);
    smoothPath(cr, pts, true);
}

void footPath(cairo_t* cr, const Pt& f, bool left) {
    double s = left ? -1 : 1;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, f.x - 26, f.y + 80);
    cairo_curve_to(cr, f.x - 30, f.y + 30, f.x - 44 + s * 6, f.y - 20, f.x - 40 + s * 8, f.y - 48);
    cairo_curve_to(cr, f.x - 34, f.y - 66, f.x + 34, f.y - 66, f.x + 40 + s * 8, f.y - 48);
    cairo_curve_to(cr, f.x + 44 + s * 6, f.y - 20, f.x + 30, f.y + 30, f.x + 26, f.y + 80);
    cairo_close_path(cr);
}

void fistPath(cairo_t* cr, const Pt& h, bool left) {
    double s = left ? -1 : 1;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, h.x - 30, h.y + 42);
    cairo_curve_to(cr, h.x - 46, h.y + 20, h.x - 46, h.y - 24, h.x - 28, h.y - 40);
    cairo_curve_to(cr, h.x - 10, h.y - 52, h.x + 16, h.y - 50, h.x + 30, h.y - 38);
    cairo_curve_to(cr, h.x + 46, h.y - 20, h.x + 44, h.y + 24, h.x + 28, h.y + 42);
    cairo_close_path(cr);
    (void)s;
}

}  // namespace

void drawHands(cairo_t* cr, const Skin& skin) {
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        const Limb& arm = left ? leftArm() : rightArm();
        Pt h = left ? kLeftHand : kRightHand;
        // Wrist stub so the hand joins the sleeve or arm, outlined along its sides only.
        limbPath(cr, arm, 0.9, 1.0, 0, false, false);
        fistPath(cr, h, left);
        setColor(cr, skin.base);
        cairo_fill(cr);
        for (int edge = -1; edge <= 1; edge += 2) {
            Pt a = limbEdge(arm, 0.9, edge, 0), b = limbEdge(arm, 1.0, edge, 0);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
        }
        setColor(cr, skin.line);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // The fill used up the path, so the fist is built again for its outline.
        fistPath(cr, h, left);
        setColor(cr, skin.line);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Knuckle lines and the thumb.
        cairo_set_line_width(cr, 3.5);
        setColor(cr, skin.line.withAlpha(0.8));
        // Opposite sign to the other helpers: here s points towards the middle of the body, so the
        // knuckle lines fall on the inner side and the thumb starts on the outer side.
        double s = left ? 1 : -1;
        for (int k = 0; k < 3; ++k) {
            double y = h.y - 20 + k * 16;
            cairo_move_to(cr, h.x + s * 10, y);
            cairo_line_to(cr, h.x + s * 36, y - 2);
        }
        cairo_stroke(cr);
        cairo_move_to(cr, h.x - s * 20, h.y + 30);
        cairo_curve_to(cr, h.x - s * 4, h.y + 14, h.x + s * 8, h.y - 4, h.x + s * 6, h.y - 22);
        cairo_stroke(cr);
    }
}

void drawBody(cairo_t* cr, const Skin& skin) {
    // Parts are painted back to front, so the order matters: the torso lies over the round leg
    // tops, the hands over the arm ends, and the head over the neck and ears.
    const double lw = 6;
    // Legs and feet.
    for (int side = 0; side < 2; ++side) {
        const Limb& leg = side == 0 ? leftLeg() : rightLeg();
        limbPath(cr, leg, 0, 1, 0, true, false);
        skinFill(cr, skin, lw);
        footPath(cr, side == 0 ? kLeftFoot : kRightFoot, side == 0);
        skinFill(cr, skin, lw);
        // Knee hint.
        Pt k = limbAt(leg, legTAtY(leg, -2000));
        cairo_move_to(cr, k.x - 18, k.y + 6);
        cairo_curve_to(cr, k.x - 6, k.y - 8, k.x + 6, k.y - 8, k.x + 18, k.y + 6);
        setColor(cr, skin.line.withAlpha(0.5));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // Torso.
    torsoPath(cr);
    skinFill(cr, skin, lw);
    // Base underwear: bandeau and briefs.
    cairo_save(cr);
    // Clips to the torso so the two plain rectangles end at the body outline; the restore lifts
    // the clip again.
    torsoPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, -380, 700, 190);
    cairo_rectangle(cr, 0, -1400, 700, 420);
    setColor(cr, hex(0xF3C3D3));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // Carries the briefs on to the tops of the legs: 0.07 of the left leg is about 115 units, down
    // to roughly y = -1235.
    limbPath(cr, leftLeg(), 0, 0.07, 0, false, false);
    limbPath(cr, rightLeg(), 0, 0.07, 0, false, false);
    setColor(cr, hex(0xF3C3D3));
    cairo_fill(cr);
    cairo_restore(cr);
    // Navel and collarbones.
    ellipsePath(cr, 331, -760, 6, 10);
    setColor(cr, skin.line.withAlpha(0.6));
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 230, 92);
    cairo_curve_to(cr, 260, 80, 290, 84, 315, 96);
    cairo_move_to(cr, 430, 92);
    cairo_curve_to(cr, 400, 80, 370, 84, 345, 96);
    cairo_stroke(cr);
    // Arms and hands.
    for (int side = 0; side < 2; ++side) {
        const Limb& arm = side == 0 ? leftArm() : rightArm();
        limbPath(cr, arm, 0, 1, 0, true, false);
        skinFill(cr, skin, lw);
    }
    drawHands(cr, skin);
    // Neck with a soft shadow under the chin.
    cairo_new_path(cr);
    cairo_move_to(cr, 276, 330);
    cairo_curve_to(cr, 278, 250, 274, 190, 262, 140);
    cairo_line_to(cr, 398, 140);
    cairo_curve_to(cr, 386, 190, 382, 250, 384, 330);
    cairo_close_path(cr);
    setColor(cr, skin.base);
    cairo_fill(cr);
    // Strokes only the two sides, so no line crosses the neck where it meets the chest and head.
    cairo_move_to(cr, 276, 330);
    cairo_curve_to(cr, 278, 250, 274, 190, 262, 140);
    cairo_move_to(cr, 384, 330);
    cairo_curve_to(cr, 382, 250, 386, 190, 398, 140);
    setColor(cr, skin.line);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    ellipsePath(cr, 330, 262, 70, 30);
    setColor(cr, skin.shade.withAlpha(0.8));
    cairo_fill(cr);
    // Ears.
    for (int side = 0; side < 2; ++side) {
        Pt e = side == 0 ? kLeftEar : kRightEar;
        ellipsePath(cr, e.x, e.y, 30, 58);
        skinFill(cr, skin, 5);
        ellipsePath(cr, e.x + (side == 0 ? 6 : -6), e.y + 4, 14, 32);
        setColor(cr, skin.shade);
        cairo_fill(cr);
    }
    // Head.
    facePath(cr);
    skinFill(cr, skin, lw);
    // Nose.
    cairo_move_to(cr, 336, 560);
    cairo_curve_to(cr, 340, 530, 350, 505, 346, 492);
    cairo_curve_to(cr, 340, 482, 326, 482, 316, 488);
    setColor(cr, skin.line.withAlpha(0.75));
    cairo_set_line_width(cr, 4.5);
    // The round cap is set outside any save, so the eyelid strokes further down use it too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    ellipsePath(cr, 318, 490, 6, 4);
    ellipsePath(cr, 344, 490, 6, 4);
    setColor(cr, skin.line.withAlpha(0.5));
    cairo_fill(cr);
    // Bare mouth (the lips part lies over it).
    lipsPath(cr, 0.95);
    setColor(cr, skin.shade.mix(hex(0xE49A9A), 0.5));
    cairo_fill(cr);
    // Eyelid creases and soft lower lids.
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        Pt e = left ? kLeftEye : kRightEye;
        std::vector<Pt> lid = upperLid(e, left, 14);
        cairo_new_path(cr);
        smoothPath(cr, lid, false);
        setColor(cr, skin.line.withAlpha(0.55));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        eyePath(cr, e, left, 2);
        setColor(cr, skin.shade);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // Eye openings: the whites lie behind the body and show through.
    cairo_save(cr);
    // Erases what this surface already holds inside the eyes, so it must come after the face
    // drawing, and the whites have to be on a layer beneath and not on this surface. The restore
    // brings back the previous operator.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    eyePath(cr, kLeftEye, true, 0);
    eyePath(cr, kRightEye, false, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawEyeWhites(cairo_t* cr) {
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        Pt e = left ? kLeftEye : kRightEye;
        // Six units larger than the opening, so no gap shows at the rim.
        eyePath(cr, e, left, 6);
        gradientV(cr, e.y + kEyeHalfH, e.y - kEyeHalfH, hex(0xE9E1EC), pal::kWhite);
        cairo_fill(cr);
    }
}

void drawFloorShadow(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 316, -2895);
    // Squashes the circle of radius 300 into a flat ellipse that reaches 300 to each side and 0.13
    // * 300 = 39 up and down.
    cairo_scale(cr, 1, 0.13);
    radialSource(cr, 0, 0, 300, pal::kDeepPlum.withAlpha(0.45), pal::kDeepPlum.withAlpha(0));
    cairo_arc(cr, 0, 0, 300, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::fig
