// Contact sheets of the pack and the composited model, drawn from the pack's own files.
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Manifest.h"
#include "Paint.h"

namespace assetgen {
namespace {

// Renders pictures for checking the pack by eye, reading PNG files from its directory.
// writeContactSheet lays out the manifest's pictures in a captioned grid, while
// writeModelComposite draws whole screens: modelSprites turns an Outfit into a sorted list of
// sprites, drawScreen sets up the view and drawPlaced paints each one. Files are loaded anew for
// each drawing and released with their Png. A picture that cannot be loaded leaves a null surface,
// which has to be tested before asking for its width or height; most drawing simply skips it, and
// the contact sheet marks it with a cross.
struct Png {
    cairo_surface_t* s = nullptr;
    explicit Png(const std::string& path) {
        s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
    }
    ~Png() {
        if (s) cairo_surface_destroy(s);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
};

// Paints a light and dark board of 10-pixel squares, so that transparent parts of a picture can be
// told from white ones. Squares at the right and bottom edges are cut to stay inside w x h.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (double yy = 0; yy < h; yy += 10) {
        for (double xx = 0; xx < w; xx += 10) {
            bool dark = (int(xx / 10) + int(yy / 10)) % 2;
            cairo_rectangle(cr, x + xx, y + yy, std::min(10.0, w - xx), std::min(10.0, h - yy));
            cairo_set_source_rgb(cr, dark ? 0.82 : 0.92, dark ? 0.82 : 0.92, dark ? 0.86 : 0.95);
            cairo_fill(cr);
        }
    }
}

// Page 1 keeps the given name and later pages get a number before the extension: "sheet.png"
// becomes "sheet-2.png". A name without ".png" has it appended from page 2 on.
std::string pageName(const std::string& file, int page) {
    if (page == 1) return file;
    auto dot = file.rfind(".png");
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    return stem + "-" + std::to_string(page) + ".png";
}

// One sprite of the model layer: picture, model-space position, node scale, z and arrival order.
struct Placed {
    std::string file;
    double x, y, scale;
    // A lower z is painted first; `order` settles ties, the earlier arrival going underneath.
    int z, order;
};

// Expects a context whose y axis points up, with (x, y) as the centre of the picture. A file that
// does not load is left out without an error.
void drawPlaced(cairo_t* cr, const std::string& dir, const Placed& p) {
    Png img(dir + "/" + p.file);
    if (!img.s) return;
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    // Image rows run downwards while the context's y points up, so the negative y scale turns the
    // picture upright again. The shift by half its size comes after, in the picture's own pixels,
    // and so centres it at any scale.
    cairo_scale(cr, p.scale, -p.scale);
    cairo_translate(cr, -img.w() / 2.0, -img.h() / 2.0);
    cairo_set_source_surface(cr, img.s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Item numbers that go into the file names. For tattoo, goggles, purse, head, shoes, necklace,
// earring, blush and shadow, 0 means nothing is worn; for the others 0 is an item like any other,
// so lips 0 draws "MV_Lips_0.png". writeModelComposite fills this by position, so reordering or
// inserting a field changes its outfits.
struct Outfit {
    int level, top, bottom, dress, hair, eyes, eyebrow, lips, lashes, shadow, blush, earring, necklace, shoes,
        head, purse, goggles, tattoo;
};

// Lists the sprites of one outfit, back to front. Calls to `add` may come in any z order because
// the list is sorted at the end, but their sequence matters between sprites of equal z.
std::vector<Placed> modelSprites(const Outfit& o) {
    std::vector<Placed> v;
    int order = 0;
    auto add = [&](const std::string& f, double x, double y, double s, int z) {
        v.push_back({f, x, y, s, z, order++});
    };
    auto n = [](const char* pre, int i) { return std::string(pre) + std::to_string(i) + ".png"; };
    // Placed as the game places them, from its table.
    auto body = [&](const std::string& f, int layer, int z) {
        add(f, model::kBodyPlace[layer].x, model::kBodyPlace[layer].y, model::kBodyScale, z);
    };
    // `p` is the index into kPartPlace, which supplies both position and z. Indices up to 2, the
    // bottom and the top, are drawn at the body's scale and the others at the part scale.
    auto part = [&](const std::string& f, int p) {
        const model::PartPlace& at = model::kPartPlace[p];
        add(f, at.at.x, at.at.y, p <= 2 ? model::kBodyScale : model::kPartScale, at.z);
    };
    // The back hair has the lowest z of the fixed layers, behind the body at -1. The front hand at
    // 2 covers whatever has a lower z.
    add(n("MV_Hair_Back_", o.hair), model::kHairBackPlace.x, model::kHairBackPlace.y, model::kPartScale, -4);
    body("MV_Shadow.png", 1, -3);
    body("MV_White_Part.png", 2, -2);
    body("MV_Body.png", 3, -1);
    body("MV_Hand_Front.png", 4, 2);
    bool dressLevel = isDressLevel(o.level);
    // Each purse has its own position, so only its z comes from the part table. The row is looked
    // up even when no purse is worn; the clamp keeps the index within 0 to 10.
    const auto& pp = kPursePosition[std::clamp(o.purse, 0, 10)];
    if (o.tattoo > 0) part(n("MV_Tattoo_", o.tattoo), 16);
    if (o.goggles > 0) part(n("MV_Goggles_", o.goggles), 15);
    if (o.purse > 0) add(n("MV_Purse_", o.purse), pp[0], pp[1], model::kPartScale, model::kPartPlace[14].z);
    if (o.head > 0) part(n("MV_Head_Item_", o.head), 13);
    if (o.shoes > 0) part(n("MV_Shoes_", o.shoes), 12);
    if (o.necklace > 0) part(n("MV_Nacklash_", o.necklace), 11);
    if (o.earring > 0) part(n("MV_Earring_", o.earring), 10);
    part(n("MV_Hair_", o.hair), 9);
    if (o.blush > 0) part(n("MV_Blush_", o.blush), 8);
    if (o.shadow > 0) part(n("MV_EyeShadow_", o.shadow), 7);
    part(n("MV_Eyelash_", o.lashes), 6);
    part(n("MV_Lips_", o.lips), 5);
    part(n("MV_Eyebrow_", o.eyebrow), 4);
    part(n("MV_Eyeball_", o.eyes), 3);
    std::string lv = std::to_string(o.level) + "_";
    // A dress takes the place of both bottom and top, and uses the z of slot 2, the bottom's.
    if (dressLevel) {
        add("MV_Dress_Use_" + lv + std::to_string(o.dress) + ".png", model::kDressPlace.x,
            model::kDressPlace.y, model::kBodyScale, model::kPartPlace[2].z);
    } else {
        part("MV_Bottom_" + lv + std::to_string(o.bottom) + ".png", 2);
        part("MV_Top_" + lv + std::to_string(o.top) + ".png", 1);
    }
    // Painting follows this order. If a bottom and a top share a z, the top was added later and so
    // covers the bottom.
    std::stable_sort(v.begin(), v.end(), [](const Placed& a, const Placed& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
    return v;
}

// Draws one screen (640 x 1136 design units) at (ox, oy) of the output with the model layer
// at view `view`; `marks` shows the face's paint areas and sparkle points.
void drawScreen(cairo_t* cr, const std::string& dir, double ox, double oy, const View& view, const Outfit& o,
                bool marks) {
    cairo_save(cr);
    // Keeps the background and a zoomed model inside their own screen; in the composite they would
    // otherwise spill over the neighbours.
    cairo_rectangle(cr, ox, oy, 640, 1136);
    cairo_clip(cr);
    Png bg(dir + "/MV_BG_" + std::to_string(o.level) + ".png");
    if (bg.s) {
        // Drawn before the axis is flipped, so the picture needs no flip of its own. Its centre
        // goes to the middle of the screen, (320, 568).
        cairo_set_source_surface(cr, bg.s, ox + 320 - bg.w() / 2.0, oy + 568 - bg.h() / 2.0);
        cairo_paint(cr);
    }
    // Design space (y up) into the output.
    cairo_translate(cr, ox, oy + 1136);
    cairo_scale(cr, 1, -1);
    cairo_save(cr);
    // Zooms about the middle of the screen, then shifts by the view's offset: a model point x
    // lands at px + 320 + s * (x - 320). The point (320, 568) therefore moves by (px, py) alone,
    // whatever the scale.
    cairo_translate(cr, view.px + 320, view.py + 568);
    cairo_scale(cr, view.s, view.s);
    cairo_translate(cr, -320, -568);
    for (const auto& p : modelSprites(o)) drawPlaced(cr, dir, p);
    cairo_restore(cr);
    if (marks) {
        // These are screen positions, used after the view transform has been undone. They do not
        // follow the model when the view changes, so they fit only the view they were measured in;
        // the callers ask for them with kMakeupView.
        const double pts[][2] = {{284, 418}, {328, 424}, {379, 425}, {332, 400}, {163, 553}, {228, 542},
                                 {191, 497}, {280, 507}, {370, 544}, {453, 551}, {497, 504}, {426, 490},
                                 {179, 624}, {224, 639}, {259, 618}, {390, 623}, {435, 640}, {473, 616},
                                 {158, 686}, {209, 686}, {266, 671}, {377, 670}, {438, 688}, {507, 705},
                                 {223, 600}, {428, 605}, {210, 486}, {439, 475}, {226, 631}, {435, 631},
                                 {211, 685}, {430, 685}, {346, 928}};
        for (const auto& q : pts) {
            cairo_move_to(cr, q[0] - 6, q[1]);
            cairo_line_to(cr, q[0] + 6, q[1]);
            cairo_move_to(cr, q[0], q[1] - 6);
            cairo_line_to(cr, q[0], q[1] + 6);
        }
        cairo_set_source_rgba(cr, 0, 0.9, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A picture centred at (x, y) of design space (y up) at a scale, as a sprite is drawn.
void sprite(cairo_t* cr, const std::string& dir, const std::string& file, double x, double y, double scale) {
    // drawPlaced does not read z or order, so zeros will do.
    drawPlaced(cr, dir, Placed{file, x, y, scale, 0, 0});
}

// The dress-up screen as the layout places the pack: backdrop, model in the far view, the
// category panel, the item strip with its slots and strip pictures, counters and buttons.
void drawPlayMock(cairo_t* cr, const std::string& dir, const Outfit& o) {
    drawScreen(cr, dir, 0, 0, kFarView, o, false);
    cairo_save(cr);
    // drawScreen restored the context on its way out, so the y-up design space has to be set up
    // again for the interface.
    cairo_translate(cr, 0, 1136);
    cairo_scale(cr, 1, -1);
    // Category panel slid in to (580, 700) at 0.6; its strip scrolled to the top.
    Png panel(dir + "/MV_Verticle_Panel.png");
    if (panel.s) {
        sprite(cr, dir, "MV_Verticle_Panel.png", 580, 700, 0.6);
        // The scrolled content is 1.4 times as high as the panel. Shifting it by the difference, a
        // negative number, brings its top edge to the panel's top.
        double area = panel.h() * 1.4, offset = panel.h() - area;
        for (int d = 1; d <= 9; ++d) {
            double py = 1410 - 165 * (d - 1) + offset;
            // Skips buttons whose centre falls outside the panel. In a panel 1100 high the offset
            // is -440: button 1 sits at 970, button 6 at 145, and button 7 at -20 is left out.
            if (py < 0 || py > panel.h()) continue;
            std::string f = d == 1   ? "MV_Selected_D_1.png"
                            : d == 7 ? "MV_Lock_D_7.png"
                                     : "MV_D_" + std::to_string(d) + ".png";
            // From panel pixels, counted from its lower left corner, to the screen: the distance
            // from the panel's centre is scaled by 0.6 and added to where that centre was drawn.
            // At height 1100, py 970 gives 700 + 0.6 * 420 = 952.
            sprite(cr, dir, f, 580 + 0.6 * (102 - panel.w() / 2.0), 700 + 0.6 * (py - panel.h() / 2.0), 0.6);
        }
    }
    // Item strip slid in to (320, 60) at 0.6 with the tops of the level.
    Png strip(dir + "/MV_Panel.png");
    if (strip.s) {
        sprite(cr, dir, "MV_Panel.png", 320, 60, 0.6);
        for (int i = 0; i <= 10; ++i) {
            double px = 165 * i - 65, py = 95;
            // Slots advance by 165, so once one starts beyond the right edge the rest do too. Slot
            // 0 is centred at -65, left of the strip's edge.
            if (px > strip.w()) break;
            double x = 320 + 0.6 * (px - strip.w() / 2.0), y = 60 + 0.6 * (py - strip.h() / 2.0);
            sprite(cr, dir, i == o.top ? "MV_Selected_Icon.png" : "MV_Bottom_Box.png", x, y, 0.6);
            sprite(cr, dir, "MV_Top_Thumb_" + std::to_string(o.level) + "_" + std::to_string(i) + ".png", x,
                   y, 0.6);
            // Puts a coin on items 3, 5, 7 and 9, 30 units right of and below the slot's centre.
            if (i % 2 == 1 && i > 1) sprite(cr, dir, "Coin.png", x + 0.6 * 50, y - 0.6 * 50, 0.36);
        }
    }
    sprite(cr, dir, "LS_Coin_Panel.png", 522, 1070, 0.6);
    sprite(cr, dir, "BT_Preview.png", 84, 1002, 0.6);
    sprite(cr, dir, "MV_Makeup.png", 580, 230, 0.6);
    sprite(cr, dir, "BT_SETTING.png", 50, 1080, 0.6);
    sprite(cr, dir, "BT_Back_Button.png", 125, 1080, 0.6);
    cairo_restore(cr);
}

}  // namespace

// Writes as many pages as the pictures need, named by pageName. A missing picture does not make it
// fail; only a page that cannot be written does, and the pages before it stay on disk.
bool writeContactSheet(const std::string& dir, const std::string& file, std::string* error) {
    std::vector<const Entry*> pics;
    for (const auto& e : manifest()) {
        // The pointers lead into the manifest's own vector, which must not change while the sheets
        // are drawn.
        if (e.kind == Kind::Picture) pics.push_back(&e);
    }
    const int cols = 12, rows = 10, cw = 170, ch = 190;
    // Rounds up: 250 pictures give (250 + 119) / 120 = 3 pages. With no pictures there are no
    // pages, and the call succeeds without writing a file.
    int pages = int((pics.size() + cols * rows - 1) / (cols * rows));
    for (int page = 1; page <= pages; ++page) {
        Surface out(cols * cw, rows * ch);
        cairo_set_source_rgb(out.cr, 1, 1, 1);
        cairo_paint(out.cr);
        for (int k = 0; k < cols * rows; ++k) {
            size_t idx = size_t((page - 1) * cols * rows + k);
            if (idx >= pics.size()) break;
            const Entry& e = *pics[idx];
            // A cell is 170 x 190 with a 5-pixel margin: a 160-pixel square for the picture, then
            // two caption lines. Picture 13 of a page, counted from 0, starts at (175, 195).
            double x = (k % cols) * cw + 5, y = (k / cols) * ch + 5;
            checker(out.cr, x, y, cw - 10, cw - 10);
            Png img(dir + "/" + e.name);
            if (img.s) {
                // The tighter side decides, so the proportions are kept, and small pictures are
                // enlarged too. A 320 x 80 picture gets 0.5 and is drawn 160 x 40, centred with 60
                // pixels free above and below.
                double s = std::min((cw - 10.0) / img.w(), (cw - 10.0) / img.h());
                cairo_save(out.cr);
                cairo_translate(out.cr, x + (cw - 10 - img.w() * s) / 2, y + (cw - 10 - img.h() * s) / 2);
                cairo_scale(out.cr, s, s);
                cairo_set_source_surface(out.cr, img.s, 0, 0);
                cairo_paint(out.cr);
                cairo_restore(out.cr);
            } else {
                drawCross(out.cr, x + cw / 2.0 - 5, y + cw / 2.0 - 5, 60, hex(0xFF0000), 6);
            }
            cairo_select_font_face(out.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(out.cr, 10);
            cairo_set_source_rgb(out.cr, 0.1, 0.1, 0.1);
            cairo_move_to(out.cr, x, y + cw + 2);
            cairo_show_text(out.cr, e.name.c_str());
            cairo_move_to(out.cr, x, y + cw + 14);
            // The size shown is the one the manifest states, not the one of the loaded file.
            cairo_show_text(out.cr, (std::to_string(e.width) + "x" + std::to_string(e.height)).c_str());
        }
        if (!out.writePng(pageName(file, page))) {
            *error = "cannot write " + pageName(file, page);
            return false;
        }
    }
    return true;
}

// Writes three files: the row of five screens under the given name, then the makeup view as page 2
// and the dress-up screen as page 3. It stops at the first one that fails, leaving those already
// written.
bool writeModelComposite(const std::string& dir, const std::string& file, std::string* error) {
    // Missing sprites are skipped silently later on, so a wrong directory would yield empty
    // screens and still succeed. Loading the body first turns that into an error.
    Png probe(dir + "/MV_Body.png");
    if (!probe.s) {
        *error = "no MV_Body.png in " + dir;
        return false;
    }
    const Outfit dressed{1, 3, 2, 0, 4, 4, 2, 1, 3, 1, 1, 3, 2, 2, 1, 3, 0, 1};
    const Outfit gown{5, 0, 0, 2, 7, 6, 3, 6, 5, 4, 4, 2, 6, 9, 8, 1, 0, 0};
    const Outfit plain{1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Five screens of 640 with four gaps of 15 between them, which is why each one starts 655
    // after the last: 2620 + 640 = 3260.
    Surface out(640 * 5 + 60, 1136);
    cairo_set_source_rgb(out.cr, 1, 1, 1);
    cairo_paint(out.cr);
    drawScreen(out.cr, dir, 0, 0, kFarView, plain, false);
    drawScreen(out.cr, dir, 655, 0, kFarView, dressed, false);
    drawScreen(out.cr, dir, 1310, 0, kFarView, gown, false);
    drawScreen(out.cr, dir, 1965, 0, kDressView, dressed, false);
    drawScreen(out.cr, dir, 2620, 0, kMakeupView, dressed, true);
    if (!out.writePng(file)) {
        *error = "cannot write " + file;
        return false;
    }
    // The makeup close view again on its own, at full size, to check the face closely.
    Surface close(640, 1136);
    drawScreen(close.cr, dir, 0, 0, kMakeupView, dressed, true);
    if (!close.writePng(pageName(file, 2))) {
        *error = "cannot write " + pageName(file, 2);
        return false;
    }
    Surface play(640, 1136);
    drawPlayMock(play.cr, dir, dressed);
    if (!play.writePng(pageName(file, 3))) {
        *error = "cannot write " + pageName(file, 3);
        return false;
    }
    return true;
}

}  // namespace assetgen
