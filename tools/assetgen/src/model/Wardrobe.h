// Clothes and accessories drawn in model space, one look per level category and item number.
#pragma once

#include <cairo.h>

namespace assetgen::wardrobe {

void drawTop(cairo_t* cr, int level, int item);
void drawBottom(cairo_t* cr, int level, int item);
void drawDress(cairo_t* cr, int level, int item);

void drawShoes(cairo_t* cr, int item);
void drawPurse(cairo_t* cr, int item);  // at the item's purse position
void drawHeadItem(cairo_t* cr, int item);
void drawNecklace(cairo_t* cr, int item);
void drawEarrings(cairo_t* cr, int item);
void drawGoggles(cairo_t* cr, int item);
void drawTattoo(cairo_t* cr, int item);

}  // namespace assetgen::wardrobe
