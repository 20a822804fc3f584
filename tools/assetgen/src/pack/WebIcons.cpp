// The browser build's app icons (see the header).
#include "WebIcons.h"

#include <cairo.h>

#include <cmath>

#include "PackPng.h"
#include "Paint.h"

namespace assetgen {
namespace {

// The icon on a unit square: a plum tile, a cream disc and a rose lipstick leaning on it.
// `inset` is the share of each side kept clear (a maskable icon is cut to a circle or a squircle).
void drawIcon(cairo_t* cr, double size, double inset, bool fullBleed) {
    cairo_scale(cr, size, size);
    if (fullBleed) {
        cairo_rectangle(cr, 0, 0, 1, 1);
    } else {
        roundRect(cr, 0, 0, 1, 1, 0.18);
    }
    gradientV(cr, 0, 1, pal::kPlum, pal::kDeepPlum);
    cairo_fill(cr);
    const double s = 1 - 2 * inset;
    cairo_translate(cr, inset, inset);
    cairo_scale(cr, s, s);
    ellipsePath(cr, 0.5, 0.5, 0.36, 0.36);
    setColor(cr, pal::kCream);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.52);
    cairo_rotate(cr, -0.5);
    // Case, collar and the slanted bullet.
    roundRect(cr, -0.1, 0.02, 0.2, 0.26, 0.03);
    fillStroke(cr, pal::kGold, pal::kDarkGold, 0.015);
    cairo_rectangle(cr, -0.075, -0.06, 0.15, 0.09);
    fillStroke(cr, pal::kDarkGold, pal::kDarkGold, 0.01);
    cairo_move_to(cr, -0.06, -0.06);
    cairo_line_to(cr, -0.06, -0.2);
    cairo_curve_to(cr, -0.06, -0.28, 0.06, -0.32, 0.06, -0.26);
    cairo_line_to(cr, 0.06, -0.06);
    cairo_close_path(cr);
    fillStroke(cr, pal::kRose, pal::kPlum, 0.012);
    cairo_restore(cr);
}

bool writeIcon(const std::string& path, int size, double inset, bool fullBleed, std::string* error) {
    Surface s(size, size);
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
        *error = "cannot make a surface for " + path;
        return false;
    }
    cairo_save(s.cr);
    drawIcon(s.cr, size, inset, fullBleed);
    cairo_restore(s.cr);
    cairo_surface_flush(s.surface);
    const auto rgba = unpremultiplyArgb32(cairo_image_surface_get_data(s.surface), size, size,
                                          cairo_image_surface_get_stride(s.surface));
    return writePackPng(rgba, size, size, path, nullptr, error);
}

}  // namespace

bool writeWebIcons(const std::string& dir, std::string* error) {
    return writeIcon(dir + "/icon-192.png", 192, 0.04, false, error) &&
           writeIcon(dir + "/icon-512.png", 512, 0.04, false, error) &&
           // The maskable form keeps its art inside the middle 80 %.
           writeIcon(dir + "/icon-maskable-512.png", 512, 0.14, true, error);
}

}  // namespace assetgen
