// Small drawing helpers shared by the accessory pictures (colours per item, outlined fills,
// gems, hearts, stars), in model space like the rest of the wardrobe.
#pragma once

#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "Geometry.h"
#include "Wardrobe.h"

namespace assetgen::wardrobe::kit {

using fig::Pt;
inline constexpr double kPi = 3.14159265358979323846;

// Clamps the index, so a negative item gives white and anything above 10 gives the last colour.
inline Rgb itemColor(int item) {
    static const uint32_t k[] = {0xFFFFFF, 0xE8559A, 0x2BB3A8, 0xF6C445, 0x7B2F6B, 0xFF7F66,
                                 0x2A1E2E, 0xC9A6E8, 0xE0E0EA, 0xC93D78, 0x1F8A5B};
    return hex(k[std::clamp(item, 0, 10)]);
}

inline void outlined(cairo_t* cr, const Rgb& c, double lw = 4) {
    fillStroke(cr, c, c.darker(0.45), lw);
}

// Builds a kite whose side corners sit at y + 0.2r, so with y pointing up the part above them is
// shorter than the part below; r = 10 gives a shape 16 wide and 20 high.
inline void gem(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + r);
    cairo_line_to(cr, x + r * 0.8, y + r * 0.2);
    cairo_line_to(cr, x, y - r);
    cairo_line_to(cr, x - r * 0.8, y + r * 0.2);
    cairo_close_path(cr);
    outlined(cr, c, 2.5);
    ellipsePath(cr, x - r * 0.2, y + r * 0.3, r * 0.2, r * 0.2);
    setColor(cr, pal::kWhite.withAlpha(0.8));
    cairo_fill(cr);
}

// Only adds to the path and leaves colour and filling to the caller. Cairo keeps path points
// already transformed, so the restore undoes the mirroring without moving the heart.
inline void flippedHeart(cairo_t* cr, double x, double y, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, -1);
    heartPath(cr, 0, 0, size);
    cairo_restore(cr);
}

inline void star(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    starPath(cr, x, y, r, r * 0.45, 5, kPi);
    outlined(cr, c, 2.5);
}

}  // namespace assetgen::wardrobe::kit
