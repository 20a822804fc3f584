// Picture routines for the body layers, the makeup parts and the painting outlines: each is a
// window onto model space (see Geometry.h), so every part lands on the body by construction.
#include "Drawers.h"
#include "Figure.h"
#include "Makeup.h"

namespace assetgen {
namespace {

// Registers a routine for the body layers, the numbered makeup parts and the painting outlines in
// the shared drawer map. addModelDrawers stores one closure per family, and drawPicture later
// finds it by the entry's family string, so the keys must match the manifest's strings character
// for character. Each closure first calls enterModelSpace with its window and then runs the
// drawing lambda, which works in model coordinates and, for numbered families, takes the item
// number from n1.
template <typename Fn>
DrawFn windowed(Window win, Fn fn) {
    // Window and routine are captured by value because the closure outlives this call inside the
    // map.
    return [win, fn](cairo_t* cr, const Entry& e) {
        enterModelSpace(cr, win);
        fn(cr, e);
    };
}

}  // namespace

void addModelDrawers(DrawerMap& m) {
    m["MV_Body.png"] =
        windowed(win::kBody, [](cairo_t* cr, const Entry&) { fig::drawBody(cr, fig::Skin{}); });
    m["MV_White_Part.png"] = windowed(win::kWhite, [](cairo_t* cr, const Entry&) { fig::drawEyeWhites(cr); });
    // Uses the body's window, so both pictures share size and framing and the hands can be laid
    // over the clothes without an offset.
    m["MV_Hand_Front.png"] =
        windowed(win::kBody, [](cairo_t* cr, const Entry&) { fig::drawHands(cr, fig::Skin{}); });
    m["MV_Shadow.png"] = windowed(win::kShadow, [](cairo_t* cr, const Entry&) { fig::drawFloorShadow(cr); });
    m["MV_Hair_%d.png"] =
        windowed(win::kHair, [](cairo_t* cr, const Entry& e) { makeup::drawHairFront(cr, e.n1); });
    // The back half shares the front half's window, so the two halves of a style line up around
    // the body.
    m["MV_Hair_Back_%d.png"] =
        windowed(win::kHair, [](cairo_t* cr, const Entry& e) { makeup::drawHairBack(cr, e.n1); });
    m["MV_Lips_%d.png"] =
        windowed(win::kLips, [](cairo_t* cr, const Entry& e) { makeup::drawLips(cr, e.n1); });
    m["MV_Eyeball_%d.png"] =
        windowed(win::kEyeball, [](cairo_t* cr, const Entry& e) { makeup::drawEyeballs(cr, e.n1); });
    m["MV_Eyelash_%d.png"] =
        windowed(win::kEyelash, [](cairo_t* cr, const Entry& e) { makeup::drawEyelashes(cr, e.n1); });
    m["MV_Eyebrow_%d.png"] =
        windowed(win::kEyebrow, [](cairo_t* cr, const Entry& e) { makeup::drawEyebrows(cr, e.n1); });
    m["MV_EyeShadow_%d.png"] =
        windowed(win::kEyeShadow, [](cairo_t* cr, const Entry& e) { makeup::drawEyeShadow(cr, e.n1); });
    m["MV_Blush_%d.png"] =
        windowed(win::kBlush, [](cairo_t* cr, const Entry& e) { makeup::drawBlush(cr, e.n1); });
    m["MDV_Lips_Line_Indication.png"] =
        windowed(win::kLipsDots, [](cairo_t* cr, const Entry&) { makeup::drawLipsOutline(cr); });
    m["Blush_Dotline.png"] =
        windowed(win::kBlushDots, [](cairo_t* cr, const Entry&) { makeup::drawBlushOutline(cr); });
    m["Eyelash_Dotline.png"] =
        windowed(win::kEyelashDots, [](cairo_t* cr, const Entry&) { makeup::drawEyelidOutline(cr); });
    m["Eyebrow_Dotline.png"] =
        windowed(win::kEyebrowDots, [](cairo_t* cr, const Entry&) { makeup::drawBrowOutline(cr); });
}

}  // namespace assetgen
