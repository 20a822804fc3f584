// The model's figure in model space (the model layer's coordinates, y up): body outline, limbs,
// face features and the helpers that clothes and makeup use to follow the body.
#pragma once

#include <cairo.h>

#include <vector>

#include "Paint.h"

namespace assetgen::fig {

struct Pt {
    double x = 0, y = 0;
};

// A limb as a centre line with half widths; t runs 0..1 along its length.
struct Limb {
    std::vector<Pt> c;
    std::vector<double> w;
};

struct Skin {
    Rgb base = pal::kSkin, shade = pal::kSkinShade, line = pal::kSkinLine;
};

// Face features.
inline constexpr double kMidX = 329.5;  // the face's mirror line
inline constexpr Pt kLeftEye{224, 608}, kRightEye{435, 608};
inline constexpr double kEyeHalfW = 62, kEyeHalfH = 35;
inline constexpr Pt kLips{331, 408};
inline constexpr Pt kLeftCheek{208, 492}, kRightCheek{447, 482};
inline constexpr Pt kLeftEar{120, 566}, kRightEar{535, 566};
inline constexpr Pt kLeftLobe{121, 518}, kRightLobe{529, 517};
inline constexpr double kCrownY = 985, kChinY = 262, kHairlineY = 790;
inline constexpr Pt kLeftHand{-218, -995}, kRightHand{668, -668};
inline constexpr Pt kLeftFoot{214, -2832}, kRightFoot{444, -2832};
inline constexpr double kNeckBaseY = 150, kWaistY = -680, kHipY = -1010, kCrotchY = -1290;

const Limb& leftArm();
const Limb& rightArm();
const Limb& leftLeg();
const Limb& rightLeg();

Pt limbAt(const Limb& l, double t);
double limbWidth(const Limb& l, double t);
// Unit normal to the left of the direction of travel at t.
Pt limbNormal(const Limb& l, double t);
// Edge point: side +1 is along the normal, -1 opposite; `extra` widens the limb.
Pt limbEdge(const Limb& l, double t, int side, double extra);
// The t along a leg at which the centre line reaches height y.
double legTAtY(const Limb& l, double y);

// Torso edges at a height (interpolated from the body outline).
double torsoLeft(double y);
double torsoRight(double y);

// Smooth path through points (Catmull-Rom as Bezier curves).
void smoothPath(cairo_t* cr, const std::vector<Pt>& pts, bool closed);
// Closed tube around a limb between t0 and t1, widened by extra, round or flat ends.
void limbPath(cairo_t* cr, const Limb& l, double t0, double t1, double extra, bool roundStart, bool roundEnd);

void facePath(cairo_t* cr);
void eyePath(cairo_t* cr, const Pt& eye, bool left, double inflate);
// Upper lid curve of an eye as points from the outer corner to the inner corner.
std::vector<Pt> upperLid(const Pt& eye, bool left, double lift);
void lipsPath(cairo_t* cr, double scale);

// The whole body (legs, torso, arms, hands, neck, ears, head and face) with clear eye openings.
void drawBody(cairo_t* cr, const Skin& skin);
void drawEyeWhites(cairo_t* cr);
void drawHands(cairo_t* cr, const Skin& skin);
void drawFloorShadow(cairo_t* cr);

}  // namespace assetgen::fig
