// Each part picture, drawn where the game puts it (from the game's own model table, as a sprite
// centred on its part's place at the part's node scale), lands on the body: its art covers the
// feature it is made for, and most of the art of a part worn on the skin lies over the body.
// A picture drawn away from its part's place in the game, or a part moved in the game's table
// while its picture stays, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/assets/Decoders.h"
#include "play/ModelGeometry.h"

namespace {

std::string pack(const std::string& name) {
    return std::string(ROUGELINE_ASSET_DIR) + "/" + name;
}

// A picture as the game shows it inside the model layer.
struct Placed {
    packtest::Image image;
    model::Point at;
    double scale;

    // Alpha at a model point (0 off the picture).
    int alphaAt(double x, double y) const {
        const double px = image.width / 2.0 + (x - at.x) / scale;
        const double py = image.height / 2.0 - (y - at.y) / scale;
        if (px < 0 || py < 0) return 0;
        return image.alpha(static_cast<int>(px), static_cast<int>(py));
    }
    // The strongest alpha within `r` units of a model point.
    int strongestNear(model::Point p, double r) const {
        int a = alphaAt(p.x, p.y);
        for (double dy = -r; dy <= r; dy += 2)
            for (double dx = -r; dx <= r; dx += 2)
                if (dx * dx + dy * dy <= r * r) a = std::max(a, alphaAt(p.x + dx, p.y + dy));
        return a;
    }
};

Placed place(const std::string& file, model::Point at, double scale) {
    auto img = packtest::loadPng(pack(file));
    EXPECT_TRUE(img.has_value()) << file;
    return Placed{img ? *img : packtest::Image{}, at, scale};
}

// Share of the part's art (alpha over half) that lies over the body's art: the skin picture
// with the eye whites behind its eye openings.
double shareOnBody(const Placed& part, const Placed& body, const Placed& whites) {
    long art = 0, on = 0;
    for (int j = 0; j < part.image.height; j += 2) {
        for (int i = 0; i < part.image.width; i += 2) {
            if (part.image.alpha(i, j) <= 128) continue;
            ++art;
            const double x = part.at.x + (i + 0.5 - part.image.width / 2.0) * part.scale;
            const double y = part.at.y - (j + 0.5 - part.image.height / 2.0) * part.scale;
            if (body.alphaAt(x, y) > 128 || whites.alphaAt(x, y) > 128) ++on;
        }
    }
    return art ? double(on) / double(art) : 0.0;
}

struct PartCase {
    const char* format;  // item pictures 1..10
    int part;            // the game's part number (14: the purse, placed by item)
    bool dress;          // a dress level's dress, at the dress's place
    // Feature points of the figure (model space) the art must cover, within `radius` units.
    std::vector<model::Point> features;
    double radius;
    double minShareOnBody;  // 0: the part hangs off the body (hair ends, hats, purses, earrings)
};

}  // namespace

TEST(ModelFit, EveryPartLandsOnItsFeatureOfTheBody) {
    const Placed body = place("MV_Body.png", model::kBodyPlace[3], model::kBodyScale);
    const Placed whites = place("MV_White_Part.png", model::kBodyPlace[2], model::kBodyScale);
    const PartCase cases[] = {
        {"MV_Eyeball_%d.png", 3, false, {{228, 606}, {439, 606}}, 0, 0.95},
        {"MV_Eyebrow_%d.png", 4, false, {{225, 692}}, 22, 0.95},
        {"MV_Lips_%d.png", 5, false, {{331, 395}}, 0, 0.95},
        {"MV_Eyelash_%d.png", 6, false, {{224, 643}}, 0, 0.9},
        {"MV_EyeShadow_%d.png", 7, false, {{230, 655}}, 0, 0.95},
        {"MV_Blush_%d.png", 8, false, {{208, 492}, {447, 482}}, 0, 0.95},
        {"MV_Hair_%d.png", 9, false, {{330, 985}}, 0, 0.3},
        {"MV_Earring_%d.png", 10, false, {{121, 518}, {529, 517}}, 40, 0},
        {"MV_Nacklash_%d.png", 11, false, {{330, 100}}, 90, 0.95},
        {"MV_Shoes_%d.png", 12, false, {{214, -2880}}, 0, 0.5},
        {"MV_Head_Item_%d.png", 13, false, {{330, 985}}, 120, 0},
        {"MV_Purse_%d.png", 14, false, {}, 0, 0},
        {"MV_Goggles_%d.png", 15, false, {{224, 606}}, 0, 0.9},
        {"MV_Tattoo_%d.png", 16, false, {{462, -2420}}, 30, 0.8},
        {"MV_Top_1_%d.png", 1, false, {{331, -300}}, 0, 0.75},
        {"MV_Bottom_1_%d.png", 2, false, {{331, -900}}, 0, 0.5},
        {"MV_Dress_Use_2_%d.png", 2, true, {{331, -300}, {331, -1200}}, 0, 0.5},
    };
    for (const PartCase& c : cases) {
        for (int item = 1; item <= 10; ++item) {
            char file[64];
            std::snprintf(file, sizeof file, c.format, item);
            const model::Point at = c.dress        ? model::kDressPlace
                                    : c.part == 14 ? model::kPursePlace[item]
                                                   : model::kPartPlace[c.part].at;
            const Placed p = place(file, at, c.part <= 2 ? model::kBodyScale : model::kPartScale);
            // A purse hangs from its hand: its art is at its own place.
            std::vector<model::Point> features = c.features;
            if (c.part == 14) features.push_back(at);
            for (const model::Point& f : features) {
                EXPECT_GT(p.strongestNear(f, c.radius), 100)
                    << file << ": no art at (" << f.x << ", " << f.y << ") where the game shows it";
            }
            if (c.minShareOnBody > 0) {
                EXPECT_GE(shareOnBody(p, body, whites), c.minShareOnBody)
                    << file << ": its art is off the body where the game shows it";
            }
        }
    }
}
