// Picture routines for clothes and accessories on the model, and for every strip picture
// (thumbnail): a small render of the same model-space art on the slot's face.
#include <algorithm>
#include <cmath>

#include "Drawers.h"
#include "Figure.h"
#include "Makeup.h"
#include "Wardrobe.h"

namespace assetgen {
namespace {

// Draws clothes, accessories and strip thumbnails, and offers two composed drawings: the category
// art and the fully dressed look. Full-size pictures enter their window in model space and draw
// directly. Thumbnails go through thumb, which measures the art with inkBox, frames it with fit
// and paints it with a shadow on slotFace. The boxes passed between these helpers are in model
// units with y growing upwards, so y0 is the lower edge. A box needs a width and height above
// zero, because fit divides by both.
struct Box {
    double x0, y0, x1, y1;
};

// The closure leaves the model-space transform in place when it returns; drawPicture saves and
// restores the context around the call.
template <typename Fn>
DrawFn windowed(Window win, Fn fn) {
    return [win, fn](cairo_t* cr, const Entry& e) {
        enterModelSpace(cr, win);
        fn(cr, e);
    };
}

// The face is inset by 2 pixels on each side, so a 136-pixel slot is covered from 2 to 134, while
// the gradient runs over the full height.
void slotFace(cairo_t* cr, double size) {
    roundRect(cr, 2, 2, size - 4, size - 4, 26);
    gradientV(cr, 0, size, pal::kWhite, pal::kCream);
    cairo_fill(cr);
}

// Works in plain pixels with no fit applied. On a 136-pixel slot the centre is 68 and the radius
// 40.8.
void noneMark(cairo_t* cr, double size) {
    double c = size / 2, r = size * 0.3;
    ellipsePath(cr, c, c, r, r);
    setColor(cr, pal::kGrey);
    cairo_set_line_width(cr, size * 0.07);
    cairo_stroke(cr);
    // 0.7 is close to the cosine of 45 degrees, so the ends of the slash land on the ring: 28.56
    // across and 28.56 down is about 40.4 from the centre.
    cairo_move_to(cr, c - r * 0.7, c + r * 0.7);
    cairo_line_to(cr, c + r * 0.7, c - r * 0.7);
    cairo_stroke(cr);
}

// Maps a model-space box into the thumbnail with a margin, keeping proportions.
void fit(cairo_t* cr, double size, const Box& b) {
    // The tighter direction sets the scale. For the lips box, 162 by 136 units, on 136 pixels the
    // margin is 10.88, leaving 114.24; 114.24 / 162 = 0.705 is below 114.24 / 136 = 0.84, so the
    // width decides.
    double m = size * 0.08;
    double s = std::min((size - 2 * m) / (b.x1 - b.x0), (size - 2 * m) / (b.y1 - b.y0));
    // Cairo applies the last call to the points first: the box centre moves to the origin, is
    // scaled and then goes to the middle of the square. The negative y scale turns model y, which
    // grows upwards, into pixel y, which grows downwards.
    cairo_translate(cr, size / 2, size / 2);
    cairo_scale(cr, s, -s);
    cairo_translate(cr, -(b.x0 + b.x1) / 2, -(b.y0 + b.y1) / 2);
}

// The part of `box` that the art actually covers (found on a small test render), squared up
// a little so thin items do not blow up; the whole box when the art is empty.
template <typename Fn>
Box inkBox(const Box& box, Fn draw) {
    // The probe size does not depend on the thumbnail size. It limits precision: with the 162-unit
    // lips box, one probe pixel is about one model unit.
    const int n = 200;
    Surface probe(n, n);
    cairo_save(probe.cr);
    fit(probe.cr, n, box);
    draw(probe.cr);
    cairo_restore(probe.cr);
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(probe.surface);
    const unsigned char* px = cairo_image_surface_get_data(probe.surface);
    int stride = cairo_image_surface_get_stride(probe.surface);
    // Starts inside out, so the first covered pixel sets all four limits; x1 still at -1 means
    // nothing was found.
    int x0 = n, y0 = n, x1 = -1, y1 = -1;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Byte 3 of a pixel is alpha in Cairo's ARGB32 layout on little-endian machines.
            // Needing more than 24 of 255 keeps faint soft edges from widening the frame.
            if (px[y * stride + x * 4 + 3] > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return box;
    // Back from probe pixels to model units (the probe used the same fit as the thumbnail).
    double m = n * 0.08;
    // Repeats the margin and scale formula of fit. Change both together, or the measured box no
    // longer lies over the art.
    double s = std::min((n - 2 * m) / (box.x1 - box.x0), (n - 2 * m) / (box.y1 - box.y0));
    double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // Probe pixel 100 maps back to the box centre. The y version subtracts, undoing the flip made
    // by fit.
    auto mx = [&](double p) { return cx + (p - n / 2.0) / s; };
    auto my = [&](double p) { return cy - (p - n / 2.0) / s; };
    // Adds one probe pixel of room on each side, so even a single covered pixel gives a box with
    // some width and height. The largest row y1 is the lowest model y, hence the swap.
    Box t{mx(x0 - 1), my(y1 + 1), mx(x1 + 1), my(y0 - 1)};
    // Keep the frame from getting much taller than wide (or the reverse).
    double w = t.x1 - t.x0, h = t.y1 - t.y0;
    if (h > 1.6 * w) {
        // Widens evenly about the centre until the ratio is 1.6. A box 400 high and 100 wide grows
        // by (250 - 100) / 2 = 75 on each side and ends 250 wide.
        double grow = (h / 1.6 - w) / 2;
        t.x0 -= grow, t.x1 += grow;
    } else if (w > 1.6 * h) {
        double grow = (w / 1.6 - h) / 2;
        t.y0 -= grow, t.y1 += grow;
    }
    return t;
}

// The drawing routine runs twice per thumbnail, once on the probe and once for the picture, so it
// must give the same art both times. Items below firstItem leave the picture fully transparent,
// without even the slot face.
template <typename Fn>
DrawFn thumb(Box box, int firstItem, Fn fn) {
    return [box, firstItem, fn](cairo_t* cr, const Entry& e) {
        // Only the width is read, so thumbnails must be square; the manifest makes them 136 by
        // 136.
        double size = e.width;
        // Clothes carry the level in n1 and the item in n2; a negative n2 marks a single-number
        // family, where n1 is the item.
        int item = e.n2 >= 0 ? e.n2 : e.n1;
        if (item < firstItem) return;  // never offered: left clear
        slotFace(cr, size);
        // The crossed circle stands for "nothing worn". Lips are left out because their item 0 is
        // the natural colour, and clothes because their item 0 is a plain garment; clothes are
        // recognised by n2 not being negative.
        if (item == 0 && firstItem == 0 && e.n2 < 0 && e.family.find("Lips") == std::string::npos) {
            noneMark(cr, size);
            return;
        }
        // Art with a soft drop shadow, framed on its own extent within the box.
        Box tight = inkBox(box, [&](cairo_t* c2) { fn(c2, e); });
        // The art is collected in a group so that its outline can serve as the shadow's mask
        // before the art itself is painted.
        cairo_push_group(cr);
        cairo_save(cr);
        fit(cr, size, tight);
        fn(cr, e);
        cairo_restore(cr);
        cairo_pattern_t* art = cairo_pop_group(cr);
        cairo_save(cr);
        // The offset is in pixels, 2 right and 4 down, since the scaling from fit is already
        // undone. The shadow is painted first so the art covers it.
        cairo_translate(cr, 2, 4);
        setColor(cr, pal::kDeepPlum.withAlpha(0.25));
        cairo_mask(cr, art);
        cairo_restore(cr);
        cairo_set_source(cr, art);
        cairo_paint(cr);
        // The context holds its own reference to the source, so this releases the one handed over
        // by cairo_pop_group.
        cairo_pattern_destroy(art);
    };
}

// Paints a skin-coloured eye shape as backing for eye makeup. The whites go on top of it, unlike
// in drawLook, where they go behind the body. An iris of 0 or less leaves the eyeballs out.
void eyeBase(cairo_t* cr, int iris) {
    fig::eyePath(cr, fig::kLeftEye, true, 4);
    fillStroke(cr, pal::kSkin, pal::kSkinLine, 5);
    fig::drawEyeWhites(cr);
    if (iris > 0) makeup::drawEyeballs(cr, iris);
}

}  // namespace

void drawCategoryArt(cairo_t* cr, bool makeupSide, int c, bool dressLevel, double size) {
    // Frames the art with a fixed, hand-chosen box instead of measuring it with inkBox, and
    // restores the caller's transform and clip afterwards.
    auto draw = [&](Box b, auto fn) {
        cairo_save(cr);
        fit(cr, size, b);
        fn();
        cairo_restore(cr);
    };
    if (makeupSide) {
        switch (c) {
            case 1:
                // Hair needs three layers: the back half, then the face, then the front half over
                // the forehead.
                draw({70, 230, 590, 1080}, [&] {
                    makeup::drawHairBack(cr, 2);
                    fig::facePath(cr);
                    fillStroke(cr, pal::kSkin, pal::kSkinLine, 6);
                    makeup::drawHairFront(cr, 2);
                });
                break;
            case 2:
                draw({250, 330, 412, 486}, [&] { makeup::drawLips(cr, 1); });
                break;
            case 3:
                draw({150, 545, 300, 670}, [&] { eyeBase(cr, 4); });
                break;
            case 4:
                draw({120, 410, 300, 575}, [&] {
                    ellipsePath(cr, fig::kLeftCheek.x, fig::kLeftCheek.y, 78, 70);
                    fillStroke(cr, pal::kSkin, pal::kSkinLine, 4);
                    makeup::drawBlush(cr, 1);
                    makeup::drawBlush(cr, 4);
                });
                break;
            case 5:
                draw({140, 555, 310, 700}, [&] {
                    eyeBase(cr, 1);
                    makeup::drawEyelashes(cr, 3);
                });
                break;
            case 6:
                draw({150, 550, 300, 690}, [&] {
                    eyeBase(cr, 1);
                    makeup::drawEyeShadow(cr, 4);
                    makeup::drawEyelashes(cr, 1);
                });
                break;
            // Serves category 7 and any number not listed above.
            default:
                draw({150, 630, 300, 740}, [&] { makeup::drawEyebrows(cr, 2); });
                break;
        }
        return;
    }
    switch (c) {
        case 1:
            draw({-140, -820, 800, 200}, [&] { wardrobe::drawTop(cr, 1, 3); });
            break;
        case 2:
            if (dressLevel) {
                draw({-80, -2800, 740, 220}, [&] { wardrobe::drawDress(cr, 5, 1); });
            } else {
                draw({40, -2000, 620, -600}, [&] { wardrobe::drawBottom(cr, 3, 2); });
            }
            break;
        case 3:
            draw({160, -2925, 270, -2730}, [&] { wardrobe::drawShoes(cr, 2); });
            break;
        case 4:
            draw({-360, -1240, -130, -970}, [&] { wardrobe::drawPurse(cr, 1); });
            break;
        case 5:
            draw({150, 950, 510, 1120}, [&] { wardrobe::drawHeadItem(cr, 8); });
            break;
        case 6:
            draw({240, -30, 420, 170}, [&] { wardrobe::drawNecklace(cr, 2); });
            break;
        case 7:
            draw({60, 400, 185, 530}, [&] {
                // Keeps only art left of x 330, the model's centre line, so one side's earring is
                // shown. The restore in draw lifts the clip.
                cairo_rectangle(cr, -100, 0, 430, 1000);
                cairo_clip(cr);
                wardrobe::drawEarrings(cr, 3);
            });
            break;
        case 8:
            draw({120, 520, 540, 700}, [&] { wardrobe::drawGoggles(cr, 3); });
            break;
        // Serves category 9 and any number not listed above.
        default:
            draw({400, -2480, 525, -2360}, [&] { wardrobe::drawTattoo(cr, 1); });
            break;
    }
}

// Paints from back to front, so the order of the calls decides what covers what. The caller must
// have set up model space already; the item numbers are passed on without a range check.
void drawLook(cairo_t* cr, const Look& k) {
    makeup::drawHairBack(cr, k.hair);
    fig::drawBody(cr, fig::Skin{});
    // The body clears its eye openings; the whites go in behind them.
    cairo_save(cr);
    // Destination-over paints beneath what is already there, so the whites show only through clear
    // or translucent places. The restore brings the normal operator back; without it the later
    // layers would slip behind the body too.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    fig::drawEyeWhites(cr);
    cairo_restore(cr);
    makeup::drawEyeShadow(cr, k.shadow);
    makeup::drawBlush(cr, k.blush);
    makeup::drawLips(cr, k.lips);
    makeup::drawEyebrows(cr, k.brows);
    makeup::drawEyeballs(cr, k.eyes);
    // A dress replaces top and bottom. Item 0 is a valid plain dress, so only a negative number
    // means none.
    if (k.dress >= 0) {
        wardrobe::drawDress(cr, k.level, k.dress);
    } else {
        // The bottom goes first so that the top overlaps it at the waist.
        wardrobe::drawBottom(cr, k.level, k.bottom);
        wardrobe::drawTop(cr, k.level, k.top);
    }
    wardrobe::drawShoes(cr, k.shoes);
    // Hands come after the clothes so sleeves and skirts do not hide them, and before the purse,
    // which lies over the hand.
    fig::drawHands(cr, fig::Skin{});
    wardrobe::drawPurse(cr, k.purse);
    makeup::drawEyelashes(cr, k.lashes);
    wardrobe::drawNecklace(cr, k.necklace);
    // Front hair covers the face makeup and necklace drawn so far; earrings and the head item must
    // follow it to stay visible.
    makeup::drawHairFront(cr, k.hair);
    wardrobe::drawEarrings(cr, k.earrings);
    wardrobe::drawHeadItem(cr, k.head);
}

void addWardrobeDrawers(DrawerMap& m) {
    m["MV_Top_%d_%d.png"] =
        windowed(win::kTop, [](cairo_t* cr, const Entry& e) { wardrobe::drawTop(cr, e.n1, e.n2); });
    m["MV_Bottom_%d_%d.png"] =
        windowed(win::kBottom, [](cairo_t* cr, const Entry& e) { wardrobe::drawBottom(cr, e.n1, e.n2); });
    m["MV_Dress_Use_%d_%d.png"] =
        windowed(win::kDress, [](cairo_t* cr, const Entry& e) { wardrobe::drawDress(cr, e.n1, e.n2); });
    m["MV_Shoes_%d.png"] =
        windowed(win::kShoes, [](cairo_t* cr, const Entry& e) { wardrobe::drawShoes(cr, e.n1); });
    // The window depends on the item number, so it is worked out at each call instead of being
    // fixed by windowed.
    m["MV_Purse_%d.png"] = [](cairo_t* cr, const Entry& e) {
        enterModelSpace(cr, purseWindow(e.n1));
        wardrobe::drawPurse(cr, e.n1);
    };
    m["MV_Head_Item_%d.png"] =
        windowed(win::kHeadItem, [](cairo_t* cr, const Entry& e) { wardrobe::drawHeadItem(cr, e.n1); });
    // The key has to be spelled just like the family in the manifest, or the lookup in drawPicture
    // fails.
    m["MV_Nacklash_%d.png"] =
        windowed(win::kNecklace, [](cairo_t* cr, const Entry& e) { wardrobe::drawNecklace(cr, e.n1); });
    m["MV_Earring_%d.png"] =
        windowed(win::kEarring, [](cairo_t* cr, const Entry& e) { wardrobe::drawEarrings(cr, e.n1); });
    m["MV_Goggles_%d.png"] =
        windowed(win::kGoggles, [](cairo_t* cr, const Entry& e) { wardrobe::drawGoggles(cr, e.n1); });
    m["MV_Tattoo_%d.png"] =
        windowed(win::kTattoo, [](cairo_t* cr, const Entry& e) { wardrobe::drawTattoo(cr, e.n1); });

    // Strip pictures.
    m["MV_Hair_Thumb_%d.png"] = thumb({20, -420, 640, 1090}, 1, [](cairo_t* cr, const Entry& e) {
        makeup::drawHairBack(cr, e.n1);
        fig::facePath(cr);
        fillStroke(cr, pal::kSkin, pal::kSkinLine, 6);
        makeup::drawHairFront(cr, e.n1);
    });
    // Starting at 0 with the lips exception in thumb means slot 0 shows the natural lips, not the
    // crossed circle.
    m["MV_Lips_Thumb_%d.png"] =
        thumb({250, 340, 412, 476}, 0, [](cairo_t* cr, const Entry& e) { makeup::drawLips(cr, e.n1); });
    m["MV_Eyeball_Thumb_%d.png"] =
        thumb({150, 550, 300, 665}, 1, [](cairo_t* cr, const Entry& e) { eyeBase(cr, e.n1); });
    m["MV_Eyelash_Thumb_%d.png"] = thumb({140, 560, 310, 690}, 1, [](cairo_t* cr, const Entry& e) {
        // The iris stays at 1 in each picture, so only the lashes differ along the strip.
        eyeBase(cr, 1);
        makeup::drawEyelashes(cr, e.n1);
    });
    m["MV_Eyebrow_Thumb_%d.png"] =
        thumb({150, 640, 300, 730}, 1, [](cairo_t* cr, const Entry& e) { makeup::drawEyebrows(cr, e.n1); });
    m["MV_EyeShadow_Thumb_%d.png"] = thumb({150, 555, 300, 690}, 0, [](cairo_t* cr, const Entry& e) {
        eyeBase(cr, 1);
        makeup::drawEyeShadow(cr, e.n1);
        makeup::drawEyelashes(cr, 1);
    });
    m["MV_Blush_Thumb_%d.png"] = thumb({130, 420, 290, 565}, 0, [](cairo_t* cr, const Entry& e) {
        ellipsePath(cr, fig::kLeftCheek.x, fig::kLeftCheek.y, 78, 70);
        fillStroke(cr, pal::kSkin, pal::kSkinLine, 4);
        makeup::drawBlush(cr, e.n1);
    });
    m["MV_Top_Thumb_%d_%d.png"] = thumb(
        {-140, -820, 800, 200}, 0, [](cairo_t* cr, const Entry& e) { wardrobe::drawTop(cr, e.n1, e.n2); });
    m["MV_Bottom_Thumb_%d_%d.png"] = thumb(
        {40, -2820, 620, -600}, 0, [](cairo_t* cr, const Entry& e) { wardrobe::drawBottom(cr, e.n1, e.n2); });
    m["MV_Dress_Thumb_%d_%d.png"] = thumb(
        {-80, -2800, 740, 220}, 0, [](cairo_t* cr, const Entry& e) { wardrobe::drawDress(cr, e.n1, e.n2); });
    m["MV_Shoes_Thumb_%d.png"] = thumb({150, -2930, 510, -2720}, 0,
                                       [](cairo_t* cr, const Entry& e) { wardrobe::drawShoes(cr, e.n1); });
    m["MV_Purse_Thumb_%d.png"] = [](cairo_t* cr, const Entry& e) {
        // Keeps the table index within 1 to 10. Item 0 borrows position 1, which does no harm
        // because thumb draws the crossed circle before the box is used.
        int i = e.n1 >= 1 && e.n1 <= 10 ? e.n1 : 1;
        const auto& p = kPursePosition[i];
        bool left = p[0] < 330;
        const fig::Pt hand = left ? fig::kLeftHand : fig::kRightHand;
        // The box reaches 110 units to each side of the purse and at least 30 above the hand on
        // its side, leaving room for what lies between purse and hand.
        Box b{p[0] - 110, p[1] - 100, p[0] + 110, std::max(p[1] + 100, hand.y + 30)};
        // The box differs per item, so the thumbnail closure is built here and run at once.
        thumb(b, 0, [](cairo_t* c2, const Entry& e2) { wardrobe::drawPurse(c2, e2.n1); })(cr, e);
    };
    m["MV_Head_Item_Thumb_%d.png"] =
        thumb({0, 680, 660, 1120}, 0, [](cairo_t* cr, const Entry& e) { wardrobe::drawHeadItem(cr, e.n1); });
    m["MV_Nacklash_Thumb_%d.png"] =
        thumb({230, -40, 430, 170}, 0, [](cairo_t* cr, const Entry& e) { wardrobe::drawNecklace(cr, e.n1); });
    m["MV_Earring_Thumb_%d.png"] = thumb({50, 360, 190, 540}, 0, [](cairo_t* cr, const Entry& e) {
        cairo_save(cr);
        cairo_rectangle(cr, -100, 0, 430, 1000);
        cairo_clip(cr);
        wardrobe::drawEarrings(cr, e.n1);
        cairo_restore(cr);
    });
    m["MV_Goggles_Thumb_%d.png"] =
        thumb({120, 510, 540, 710}, 0, [](cairo_t* cr, const Entry& e) { wardrobe::drawGoggles(cr, e.n1); });
    m["MV_Tattoo_Thumb_%d.png"] = thumb({392, -2490, 532, -2350}, 0, [](cairo_t* cr, const Entry& e) {
        // The skin disc, radius 70 around (462, -2420), fills the box exactly, from 392 to 532
        // across. As inkBox then measures the disc, tattoos of different sizes keep the same
        // framing.
        ellipsePath(cr, 462, -2420, 70, 70);
        setColor(cr, pal::kSkin);
        cairo_fill(cr);
        wardrobe::drawTattoo(cr, e.n1);
    });
}

}  // namespace assetgen
