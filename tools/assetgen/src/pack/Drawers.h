// The table from a manifest family ("MV_Hair_%d.png" or a literal name) to the routine that
// draws its pictures. Each art module adds its own families.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Manifest.h"
#include "Paint.h"

namespace assetgen {

using DrawFn = std::function<void(cairo_t*, const Entry&)>;
using DrawerMap = std::unordered_map<std::string, DrawFn>;

void addModelDrawers(DrawerMap& map);      // body, makeup parts, hair
void addWardrobeDrawers(DrawerMap& map);   // tops, bottoms, dresses, accessories, thumbnails
void addInterfaceButtons(DrawerMap& map);  // buttons, switches, bars, category buttons, tools
void addInterfacePopups(DrawerMap& map);   // panels, popups, banners, titles, effects
void addSceneryDrawers(DrawerMap& map);    // backgrounds, cards, level path, avatars

// All drawers; built once.
const DrawerMap& drawers();

// Draws one picture entry into a new surface and writes it; false with a message on failure.
bool renderPicture(const Entry& e, const std::string& path, std::string* error);
// The entry drawn losslessly, as straight RGBA (top row first): what the pack's file is
// measured against.
bool drawPicture(const Entry& e, std::vector<uint8_t>* rgba, std::string* error);

}  // namespace assetgen

namespace assetgen {

// Category artwork (the same model-space art as the items), fitted into a square of `size`
// pixels at the current origin. `makeup` picks the makeup (1..7) or dress-up (1..9) numbering;
// dress-up category 2 shows a dress when `dressLevel` is set.
void drawCategoryArt(cairo_t* cr, bool makeup, int category, bool dressLevel, double size);

// The dressed model composited in model space (body, hair, makeup and clothes of one look),
// used by the loading-screen character and the avatars.
struct Look {
    int level = 1, top = 0, bottom = 0, dress = -1, hair = 1, eyes = 1, lips = 0, lashes = 1, brows = 1,
        shadow = 0, blush = 0, earrings = 0, necklace = 0, head = 0, shoes = 0, purse = 0;
};
void drawLook(cairo_t* cr, const Look& look);

}  // namespace assetgen
