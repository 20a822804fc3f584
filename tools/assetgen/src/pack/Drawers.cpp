// Dispatch from manifest entries to their drawing routines.
#include "Drawers.h"

#include "PackPng.h"
#include "Paint.h"

namespace assetgen {

// Turns a manifest entry into pixels or a PNG file. The family map is filled on the first call and
// shared afterwards; drawPicture looks up the entry's family in it, runs the routine on a fresh
// surface and returns straight RGBA, which renderPicture passes to writePackPng. Failures come
// back as false with a message in error.
const DrawerMap& drawers() {
    static const DrawerMap map = [] {
        DrawerMap m;
        addModelDrawers(m);
        addWardrobeDrawers(m);
        addInterfaceButtons(m);
        addInterfacePopups(m);
        addSceneryDrawers(m);
        return m;
    }();
    return map;
}

bool drawPicture(const Entry& e, std::vector<uint8_t>* rgba, std::string* error) {
    const auto& map = drawers();
    auto it = map.find(e.family);
    if (it == map.end()) {
        *error = "no drawing routine for " + e.family;
        return false;
    }
    Surface s(e.width, e.height);
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
        *error = "cannot make a " + std::to_string(e.width) + "x" + std::to_string(e.height) + " surface";
        return false;
    }
    cairo_save(s.cr);
    it->second(s.cr, e);
    cairo_restore(s.cr);
    // A Cairo context keeps its first error, so one check here covers the whole routine.
    if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS) {
        *error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(s.cr));
        return false;
    }
    // Pending drawing must reach memory before the pixels are read.
    cairo_surface_flush(s.surface);
    *rgba = unpremultiplyArgb32(cairo_image_surface_get_data(s.surface), e.width, e.height,
                                cairo_image_surface_get_stride(s.surface));
    return true;
}

bool renderPicture(const Entry& e, const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    if (!drawPicture(e, &rgba, error)) return false;
    return writePackPng(rgba, e.width, e.height, path, nullptr, error);
}

}  // namespace assetgen
