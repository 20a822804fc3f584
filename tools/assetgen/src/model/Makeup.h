// Makeup parts drawn in model space: lips, eyeballs, eyelashes, eyebrows, eye shadow, blush and
// hair (front and back), one look per item number. Shared by the part pictures, thumbnails,
// avatars and the loading-screen character.
#pragma once

#include <cairo.h>

#include "Paint.h"

namespace assetgen::makeup {

Rgb lipColor(int item);
Rgb irisColor(int item);
Rgb shadowColor(int item);
Rgb blushColor(int item);
Rgb hairColor(int item);

void drawLips(cairo_t* cr, int item);
void drawEyeballs(cairo_t* cr, int item);
void drawEyelashes(cairo_t* cr, int item);
void drawEyebrows(cairo_t* cr, int item);
void drawEyeShadow(cairo_t* cr, int item);
void drawBlush(cairo_t* cr, int item);
void drawHairFront(cairo_t* cr, int item);
void drawHairBack(cairo_t* cr, int item);

// Dotted "paint here" outlines.
void drawLipsOutline(cairo_t* cr);
void drawBlushOutline(cairo_t* cr);
void drawEyelidOutline(cairo_t* cr);
void drawBrowOutline(cairo_t* cr);

}  // namespace assetgen::makeup
