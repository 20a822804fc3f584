// Small flat-style drawing kit over Cairo: the palette, shapes, icons and captions that every
// picture of the pack shares, so the art stays consistent.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "Geometry.h"

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgb lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Rgb darker(double t) const { return mix({0, 0, 0, a}, t); }
};

constexpr Rgb hex(uint32_t v, double a = 1) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, a};
}

// The small palette: pinks, plums, teal, gold, cream.
namespace pal {
inline constexpr Rgb kPink = hex(0xF7A1C4);
inline constexpr Rgb kHotPink = hex(0xE8559A);
inline constexpr Rgb kRose = hex(0xC93D78);
inline constexpr Rgb kPlum = hex(0x7B2F6B);
inline constexpr Rgb kDeepPlum = hex(0x4A1D45);
inline constexpr Rgb kTeal = hex(0x2BB3A8);
inline constexpr Rgb kDarkTeal = hex(0x1B7F79);
inline constexpr Rgb kGold = hex(0xF6C445);
inline constexpr Rgb kDarkGold = hex(0xD89A1E);
inline constexpr Rgb kCream = hex(0xFFF3E2);
inline constexpr Rgb kWhite = hex(0xFFFFFF);
inline constexpr Rgb kInk = hex(0x3C1733);
inline constexpr Rgb kGrey = hex(0xB8AEB6);
inline constexpr Rgb kSkin = hex(0xF9D2BA);
inline constexpr Rgb kSkinShade = hex(0xEDB397);
inline constexpr Rgb kSkinLine = hex(0xB5746A);
}  // namespace pal

enum class Font { Bold, Round };

void setColor(cairo_t* cr, const Rgb& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth);
void fillPreserve(cairo_t* cr, const Rgb& fill);
// Vertical linear gradient from y0 (colour a) to y1 (colour b) as the source.
void gradientV(cairo_t* cr, double y0, double y1, const Rgb& a, const Rgb& b);
void radialSource(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer);

// Centred caption, optionally outlined, shrunk to fit maxWidth when given (> 0).
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Font font,
             const Rgb& fill, const Rgb& outline = {0, 0, 0, 0}, double outlineWidth = 0,
             double maxWidth = 0);

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void sparklePath(cairo_t* cr, double cx, double cy, double r);

// Icons, drawn centred on (cx, cy) within a box of the given size.
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawTrophy(cairo_t* cr, double cx, double cy, double size);
void drawPadlock(cairo_t* cr, double cx, double cy, double size);
void drawGear(cairo_t* cr, double cx, double cy, double size, const Rgb& c);
void drawHouse(cairo_t* cr, double cx, double cy, double size, const Rgb& c);
void drawArrowLeft(cairo_t* cr, double cx, double cy, double size, const Rgb& c);
void drawEye(cairo_t* cr, double cx, double cy, double size, const Rgb& c);
void drawPlayTriangle(cairo_t* cr, double cx, double cy, double size, const Rgb& c);
void drawCross(cairo_t* cr, double cx, double cy, double size, const Rgb& c, double width);
void drawCheck(cairo_t* cr, double cx, double cy, double size, const Rgb& c, double width);
void drawGift(cairo_t* cr, double cx, double cy, double size, double lidOpen);

// Glossy pill button: body colour, darker rim and a soft top highlight.
void drawPillButton(cairo_t* cr, double x, double y, double w, double h, const Rgb& body);
// Round button face.
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, const Rgb& body);
// Cream popup card with a coloured header band.
void drawPopupCard(cairo_t* cr, double x, double y, double w, double h, const Rgb& band, double bandH);

// Applies the model-space transform of a picture window: afterwards (x, y) in model units, y up.
void enterModelSpace(cairo_t* cr, const Window& win);

// A transparent ARGB surface of the given size with a context on it.
struct Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Surface(int w, int h);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool writePng(const std::string& path) const;
};

}  // namespace assetgen
