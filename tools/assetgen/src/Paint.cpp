// The shared drawing kit: palette use, shapes, captions and the icons of the interface.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
// Draws on the caller's Cairo context in three layers: path builders add outlines, source setters
// choose a colour or gradient, and the icon, button and card routines combine the two and paint.
// The context is the shared state. A path lasts until a fill, stroke or clip without "preserve"
// consumes it, and source, line width, joins and caps stay set after a routine returns unless it
// saves and restores them. Surface supplies a bitmap with its own context and writes it out as
// PNG.
constexpr double kPi = 3.14159265358979323846;
}

void setColor(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that opposite corners cannot overlap: radius 36
    // on a 100 by 40 box becomes 20, which gives a pill.
    r = std::min({r, w / 2, h / 2});
    // Without a fresh sub-path, cairo_arc would first draw a line from the current point to the
    // start of the arc.
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right; Cairo joins each arc to the next with a
    // straight line, and those lines are the sides.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into a lasting error state. No
    // path is added in this case.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Restoring brings back the old scale but keeps the path, so a later stroke has an even width
    // instead of being stretched with the ellipse.
    cairo_restore(cr);
}

void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth) {
    setColor(cr, fill);
    // The fill goes first because the stroke is centred on the edge; painted the other way round,
    // the fill would hide its inner half. A width of zero or less means no outline.
    if (lineWidth > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, stroke);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// Leaves the path in place for a following stroke or clip, and the caller has to consume it.
void fillPreserve(cairo_t* cr, const Rgb& fill) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
}

void gradientV(cairo_t* cr, double y0, double y1, const Rgb& a, const Rgb& b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    // The gradient's coordinates are fixed in the user space in force at this call, so any
    // translate or scale must come before it.
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_pattern_destroy(p);
}

// Beyond r the outer colour simply continues, since Cairo pads gradients by default; a shape
// larger than the circle is still fully painted.
void radialSource(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Font font,
             const Rgb& fill, const Rgb& outline, double outlineWidth, double maxWidth) {
    cairo_save(cr);
    if (font == Font::Bold) {
        cairo_select_font_face(cr, "Bebas Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    } else {
        cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Shrinks in proportion: text 300 wide at size 40 with maxWidth 150 drops to size 20. It is
    // then measured again, because the centring below needs the extents of the final size.
    if (maxWidth > 0 && ext.width > maxWidth) {
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // The bearing is the offset from the pen position to the ink, so removing it centres the
    // visible ink. With cx 200, width 100 and bearing 4, x is 146 and the ink spans 150 to 250.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0 && outline.a > 0) {
        setColor(cr, outline);
        // Doubled because the fill drawn next covers the inner half of the stroke: an outlineWidth
        // of 3 strokes 6 and leaves 3 showing around the letters.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between the outer and inner radius, starting at the top when y points
        // down. Five points make ten vertices, 36 degrees apart.
        double a = rotation - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? rOuter : rInner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_sub_path(cr);
    // Two mirrored curves run from the bottom tip to the notch and back. At size 100 the tip is 45
    // below cy and the notch 22.5 above it.
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void sparklePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points coincide near the centre, which pulls each side inwards and leaves four
    // thin points.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    // This darker disc sits slightly lower and shows as the coin's thickness. It reaches 1.08 r
    // below cy, so leave room there.
    ellipsePath(cr, cx, cy + r * 0.08, r, r);
    setColor(cr, pal::kDarkGold);
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, r * 0.96, r * 0.96);
    // The gradient's centre lies up and to the left of the coin's, which places the shine there.
    radialSource(cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, pal::kGold.lighter(0.45), pal::kGold);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDarkGold);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, r * 0.7, r * 0.7);
    setColor(cr, pal::kDarkGold.withAlpha(0.6));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    starPath(cr, cx, cy + r * 0.03, r * 0.45, r * 0.2, 5);
    setColor(cr, pal::kWhite.withAlpha(0.9));
    cairo_fill(cr);
}

void drawTrophy(cairo_t* cr, double cx, double cy, double size) {
    // The trophy is designed on a 100-unit grid and scaled as a whole, line widths included: at
    // size 50 the 8-unit handles come out 4 wide.
    double s = size / 100.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Handles.
    cairo_set_line_width(cr, 8);
    setColor(cr, pal::kDarkGold);
    // The handles are full rings drawn before the cup, which then covers their inner parts.
    ellipsePath(cr, -30, -22, 16, 18);
    cairo_stroke(cr);
    ellipsePath(cr, 30, -22, 16, 18);
    cairo_stroke(cr);
    // Cup.
    cairo_new_path(cr);
    cairo_move_to(cr, -32, -42);
    cairo_line_to(cr, 32, -42);
    cairo_curve_to(cr, 32, 0, 18, 12, 0, 14);
    cairo_curve_to(cr, -18, 12, -32, 0, -32, -42);
    cairo_close_path(cr);
    gradientV(cr, -42, 14, pal::kGold.lighter(0.4), pal::kDarkGold);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDarkGold.darker(0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Stem and base.
    cairo_rectangle(cr, -6, 14, 12, 16);
    setColor(cr, pal::kDarkGold);
    cairo_fill(cr);
    roundRect(cr, -24, 28, 48, 14, 4);
    fillStroke(cr, pal::kPlum, pal::kDeepPlum, 2);
    starPath(cr, 0, -20, 12, 5, 5);
    setColor(cr, pal::kWhite.withAlpha(0.85));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawPadlock(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 100.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    // With y down, the arc from pi to 2 pi is the upper half. The right leg continues it and the
    // left leg is a separate sub-path; both end at 0, beneath the body that starts at -4.
    cairo_arc(cr, 0, -12, 24, kPi, 2 * kPi);
    cairo_line_to(cr, 24, 0);
    cairo_move_to(cr, -24, 0);
    cairo_line_to(cr, -24, -12);
    setColor(cr, pal::kGrey.darker(0.35));
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    roundRect(cr, -36, -4, 72, 54, 10);
    gradientV(cr, -4, 50, pal::kGold.lighter(0.3), pal::kDarkGold);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDeepPlum);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, 0, 16, 7, 7);
    setColor(cr, pal::kDeepPlum);
    cairo_fill(cr);
    // The slot starts inside the round hole, which spans 9 to 23, so the two merge into one
    // keyhole. It reuses the colour set above.
    cairo_rectangle(cr, -3, 18, 6, 16);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawGear(cairo_t* cr, double cx, double cy, double size, const Rgb& c) {
    double r = size / 2;
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * kPi / (teeth * 4);
        // Each tooth takes four of the 32 vertices, 11.25 degrees apart: two on the rim, then two
        // at 0.76 r for the gap.
        double rr = (i % 4 < 2) ? r : r * 0.76;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    ellipsePath(cr, cx, cy, r * 0.34, r * 0.34);
    // Rim and hole run in the same direction, so the default winding rule would fill the hole;
    // even-odd leaves it open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    // The fill rule belongs to the context, so it is put back for later drawing.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void drawHouse(cairo_t* cr, double cx, double cy, double size, const Rgb& c) {
    double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + s, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.7, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.7, cy + s * 0.85);
    // The outline turns in here to leave the doorway as a notch, so whatever lies behind the icon
    // shows through it.
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.85);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.7, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.7, cy - s * 0.05);
    cairo_line_to(cr, cx - s, cy - s * 0.05);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void drawArrowLeft(cairo_t* cr, double cx, double cy, double size, const Rgb& c) {
    double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s, cy);
    cairo_line_to(cr, cx - s * 0.05, cy - s * 0.8);
    cairo_line_to(cr, cx - s * 0.05, cy - s * 0.32);
    cairo_line_to(cr, cx + s, cy - s * 0.32);
    cairo_line_to(cr, cx + s, cy + s * 0.32);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.32);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.8);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void drawEye(cairo_t* cr, double cx, double cy, double size, const Rgb& c) {
    double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s, cy);
    // The curve reaches only three quarters of its control height: at size 100 the lids peak about
    // 28 from cy, not 37.5.
    cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.75, cx + s * 0.5, cy - s * 0.75, cx + s, cy);
    cairo_curve_to(cr, cx + s * 0.5, cy + s * 0.75, cx - s * 0.5, cy + s * 0.75, cx - s, cy);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, size * 0.09);
    cairo_stroke(cr);
    // The stroke has consumed the lid outline, so this fill paints the pupil alone, in the same
    // colour.
    ellipsePath(cr, cx, cy, s * 0.34, s * 0.34);
    cairo_fill(cr);
}

void drawPlayTriangle(cairo_t* cr, double cx, double cy, double size, const Rgb& c) {
    double s = size / 2;
    cairo_new_path(cr);
    // The left edge is at -0.6 s, not -s, which keeps the triangle's centre of mass close to cx.
    cairo_move_to(cr, cx - s * 0.6, cy - s);
    cairo_line_to(cr, cx + s, cy);
    cairo_line_to(cr, cx - s * 0.6, cy + s);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void drawCross(cairo_t* cr, double cx, double cy, double size, const Rgb& c, double width) {
    double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s, cy - s);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_move_to(cr, cx + s, cy - s);
    cairo_line_to(cr, cx - s, cy + s);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    // Round caps add half the width beyond each end, so allow for that around the box. The cap
    // style stays set on the context afterwards.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawCheck(cairo_t* cr, double cx, double cy, double size, const Rgb& c, double width) {
    double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s, cy);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.7);
    cairo_line_to(cr, cx + s, cy - s * 0.75);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawGift(cairo_t* cr, double cx, double cy, double size, double lidOpen) {
    double s = size / 100.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Box.
    roundRect(cr, -40, -10, 80, 56, 6);
    gradientV(cr, -10, 46, pal::kHotPink, pal::kRose);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDeepPlum);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, -8, -10, 16, 56);
    setColor(cr, pal::kGold);
    cairo_fill(cr);
    // Lid, lifted and tilted as it opens.
    cairo_save(cr);
    // The lift comes before the tilt, so the lid turns about its own raised origin. At lidOpen 0
    // it spans -26 to -8 and overlaps the box top at -10; at 1 it is 40 units higher and tilted
    // half a radian counter-clockwise.
    cairo_translate(cr, 0, -14 - lidOpen * 40);
    cairo_rotate(cr, -lidOpen * 0.5);
    roundRect(cr, -46, -12, 92, 18, 5);
    gradientV(cr, -12, 6, pal::kPink, pal::kHotPink);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kDeepPlum);
    // The line width is still the 2.5 set for the box, since saving the context carries it over.
    cairo_stroke(cr);
    cairo_rectangle(cr, -8, -12, 16, 18);
    setColor(cr, pal::kGold);
    cairo_fill(cr);
    // Bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -12);
        // Multiplying x by side mirrors one loop into the other.
        cairo_curve_to(cr, side * 10, -38, side * 34, -34, side * 24, -18);
        cairo_curve_to(cr, side * 18, -12, side * 8, -12, 0, -12);
        setColor(cr, pal::kGold);
        cairo_fill_preserve(cr);
        setColor(cr, pal::kDarkGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_restore(cr);
}

void drawPillButton(cairo_t* cr, double x, double y, double w, double h, const Rgb& body) {
    double r = h / 2;
    // The dark slab reaches the full height while the face stops at 0.9 h, so a strip a tenth of
    // the height shows as the lower rim.
    roundRect(cr, x, y + h * 0.06, w, h * 0.94, r);
    setColor(cr, body.darker(0.35));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h * 0.9, r);
    gradientV(cr, y, y + h * 0.9, body.lighter(0.25), body);
    cairo_fill(cr);
    roundRect(cr, x + h * 0.18, y + h * 0.08, w - h * 0.36, h * 0.32, h * 0.16);
    setColor(cr, pal::kWhite.withAlpha(0.35));
    cairo_fill(cr);
}

void drawRoundButton(cairo_t* cr, double cx, double cy, double r, const Rgb& body) {
    // This disc ends 1.03 r below cy and the face at 0.92 r, which leaves a dark crescent under
    // the button.
    ellipsePath(cr, cx, cy + r * 0.06, r, r * 0.97);
    setColor(cr, body.darker(0.35));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy - r * 0.02, r * 0.97, r * 0.94);
    radialSource(cr, cx - r * 0.3, cy - r * 0.4, r * 1.5, body.lighter(0.35), body);
    cairo_fill(cr);
    ellipsePath(cr, cx, cy - r * 0.5, r * 0.6, r * 0.28);
    setColor(cr, pal::kWhite.withAlpha(0.3));
    cairo_fill(cr);
}

void drawPopupCard(cairo_t* cr, double x, double y, double w, double h, const Rgb& band, double bandH) {
    // The shadow ends at the full height and the card 12 earlier, so the shadow shows mainly
    // below.
    roundRect(cr, x + 6, y + 10, w - 12, h - 10, 36);
    setColor(cr, pal::kDeepPlum.withAlpha(0.35));
    cairo_fill(cr);
    roundRect(cr, x, y, w - 6, h - 12, 36);
    setColor(cr, pal::kCream);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kPlum);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    if (bandH > 0) {
        cairo_save(cr);
        roundRect(cr, x, y, w - 6, h - 12, 36);
        // The clip gives the square band the card's rounded top corners. It consumes the path and
        // only the restore lifts it, which is why the outline is built again.
        cairo_clip(cr);
        cairo_rectangle(cr, x, y, w, bandH);
        gradientV(cr, y, y + bandH, band.lighter(0.2), band);
        cairo_fill(cr);
        cairo_restore(cr);
        // The band has painted over the inner half of the border, so the border is stroked a
        // second time.
        roundRect(cr, x, y, w - 6, h - 12, 36);
        setColor(cr, pal::kPlum);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
}

void enterModelSpace(cairo_t* cr, const Window& win) {
    // Points pass through these steps in reverse: subtract the window's centre, divide by scale
    // with y flipped, then move to the picture's centre. In a 200 by 100 window with scale 2 and
    // centre (10, 20), model point (30, 40) lands on pixel (110, 40). Captions drawn afterwards
    // would come out upside down, and only a save by the caller can undo the transform.
    cairo_translate(cr, win.w / 2.0, win.h / 2.0);
    cairo_scale(cr, 1.0 / win.scale, -1.0 / win.scale);
    cairo_translate(cr, -win.cx, -win.cy);
}

Surface::Surface(int w, int h) {
    // On failure Cairo returns an object in an error state, not null, so a bad size shows up later
    // as a false result from writePng.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
}

Surface::~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool Surface::writePng(const std::string& path) const {
    // Completes any pending drawing so that the pixels are up to date before they are encoded.
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace assetgen
