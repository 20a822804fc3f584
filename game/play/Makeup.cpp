// Makeup on the model: hair and eyeballs by picture swap; lips, blush, eyelash, eye shadow and
// eyebrow painted with a dragged tool. Painting is a reveal: the canvas holds a snapshot of the
// face as it was, the newly chosen picture lies under it, and the tool's stamps erase the
// snapshot along the stroke so the new makeup shows where the tool has been.
//
// Everything here works in the scene's own space (this layer's coordinates): touches, hit
// areas, stamps and the snapshot, so painting lines up on every screen shape and while the
// display fit squeezes the scene for a banner.
#include <cmath>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "play/PlayKit.h"

namespace {

using namespace eng::act;

// The tool paints this far above the finger, so the finger never hides the brush.
constexpr eng::Vec2 kToolTip{0.f, 200.f};
// Each stamp sits this far from its point on the stroke (the brush tip in the tool picture).
constexpr eng::Vec2 kStampOffset{-5.f, 15.f};
constexpr eng::Vec2 kTrayOut{-454.f, 316.f};
constexpr eng::Vec2 kTrayIn{46.f, 316.f};

bool isPictureSwap(int c) {
    return c == 1 || c == 3;
}

bool isEyeCategory(int c) {
    return c == 5 || c == 6;
}

// Stamp scale by makeup category: finer for eye shadow and eyebrow, a little taller for lips.
eng::Vec2 stampScale(int c) {
    if (c == 6 || c == 7) return {0.6f, 0.6f};
    if (c == 2) return {1.f, 1.13f};
    return {1.f, 1.f};
}

}  // namespace

bool Makeup_Dressup_View::isMakeupCategory(int c) {
    return c >= 1 && c <= kMakeupCategories;
}

std::string Makeup_Dressup_View::makeupPicture(int c, int item) const {
    return stringFormat("%s%d.png", Part_Prefix[Makeup_Part_Index[c]].c_str(), item);
}

eng::Vec2 Makeup_Dressup_View::partInScene(int p) const {
    eng::Node* parent = Part_Sprite[p]->getParent();
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(Part_Sprite[p]->getPosition()) : Part_Sprite[p]->getPosition();
    return convertToNodeSpace(world);
}

bool Makeup_Dressup_View::selectedMakeupOwned() const {
    const int item = Makeup_Selected[Makeup_Category];
    if (item < 0 || item > kLastItem || !Makeup_Lock[item]) return false;
    return !Makeup_Lock[item]->isVisible();
}

void Makeup_Dressup_View::Apply_Makeup_Item() {
    const int c = Makeup_Category;
    if (!isMakeupCategory(c) || Makeup_Selected[c] < 0 || Makeup_Selected[c] > kLastItem) {
        eng::log("makeup: no item %d in category %d; nothing applied",
                 isMakeupCategory(c) ? Makeup_Selected[c] : 0, c);
        return;
    }
    const int p = Makeup_Part_Index[c];
    const int i = Makeup_Selected[c];
    Bottom_Panel_Makeup_Selected_Effect();
    if (isPictureSwap(c)) {
        Makeup_Used[c] = true;
        const std::string picture = makeupPicture(c, i);
        Part_Sprite[p]->setTexture(picture);
        Part_Overlay[p]->setTexture(picture);
        Part_Overlay[p]->setPosition(Part_Position[p]);
        Part_Overlay[p]->setVisible(true);
        Part_Overlay[p]->setTag(1);
        Makeup_Particle_Call();
        // A short input lock: the scene ignores touches while the background runs an action.
        Background->runAction(wait(0.1f));
        return;
    }
    Dummy_Position();
    Tool_Tray->setName(kSlidIn);
    Move_Panel_In_OUT();
}

void Makeup_Dressup_View::Move_Panel_In_OUT() {
    // A trophy-locked category never becomes current: the tray stays with the strip's category.
    if (Category_Popup_Shown) Makeup_Category = Last_Makeup_Category;
    if (Tool_Tray->getName() == kSlidOut) {
        Tool_Tray->runAction(seq(easeBackOut(moveTo(0.5f, kTrayOut)), hide()));
        endPaintingHint();
        return;
    }
    if (Tool_Tray->getName() != kSlidIn) return;
    const int c = Makeup_Category;
    switch (c) {
        case 2:
            Tool_Sprite->setTexture(stringFormat("MV_Lipstick_Move_%d.png", Makeup_Selected[2]));
            break;
        case 4:
            Tool_Sprite->setTexture("MV_Blush_Move.png");
            break;
        case 5:
            Tool_Sprite->setTexture("MV_Eyelash_Move.png");
            break;
        case 6:
            Tool_Sprite->setTexture("MV_Eyeshadow_Move.png");
            break;
        case 7:
            Tool_Sprite->setTexture("MV_Eyebrow_Move.png");
            break;
        default:
            break;
    }
    restToolOnTray();
    Tool_Tray->runAction(seq(show(), easeBackIn(moveTo(0.5f, kTrayIn)), call([this] {
                                 if (eng::store().getBool(key::First_Time_Hint)) Indication_Call();
                             })));
}

void Makeup_Dressup_View::restToolOnTray() {
    // A tool let go in a picture-swap category stays where the finger left it; put it back on
    // the tray before the tray shows again.
    if (Tool_Sprite->isRunningAction()) return;
    const eng::Size tray = Tool_Tray->getContentSize();
    Tool_Sprite->setPosition(tray.width / 2.f, tray.height / 2.f);
    Tool_Sprite->setRotation(0.f);
    Tool_Sprite->setScale(1.f);
    Scale_In_out(Tool_Sprite, 0.f, -1);
}

void Makeup_Dressup_View::endPaintingHint() {
    // A painting hint that was shown but not painted ends with its tray: no shade or outline is
    // left over the next category. The guided first game keeps its own steps.
    if (!eng::store().getBool(key::First_Time_Hint)) return;
    if (Hint_Shade->getTextureFile() != "MDV_Face_Black_Clip_1.png") return;
    Hint_Shade->setVisible(false);
    Hint_Shade->setTexture("Black_Screen.png");
    Lips_Line_Hint->stopAllActions();
    Lips_Line_Hint->setVisible(false);
    if (MDV_Hand) MDV_Hand->HideHand();
}

void Makeup_Dressup_View::toolMoved(eng::Touch* touch) {
    if (!touch) return;
    // Only the finger that picked the tool up drives it.
    if (Tool_Held && touch->getId() != toolTouchId) return;
    const eng::Vec2 now = convertToNodeSpace(touch->getLocation());
    const eng::Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Touch_Point = now;
    if (Character_Layer->isRunningAction()) return;
    if (!Tool_Held) return;

    // The tool follows the finger in the tray's own space.
    const eng::Vec2 moved = Tool_Tray->convertToNodeSpace(touch->getLocation()) -
                            Tool_Tray->convertToNodeSpace(touch->getPreviousLocation());
    Tool_Sprite->setPosition(Tool_Sprite->getPosition() + moved);

    // The hit test comes before the stamps, so the move that starts a painting is revealed too
    // (stamps drawn before the snapshot would be covered by it).
    if (Character_Layer->getName() == kSlidIn && selectedMakeupOwned()) {
        const eng::Vec2 tip = Touch_Point + kToolTip;
        for (int k = 1; k <= kPaintAreas; ++k) {
            eng::Sprite* area = Paint_Area[k];
            if (!area || !area->getBoundingBox().containsPoint(tip)) continue;
            if (area->getTag() != -1) continue;
            if (!Canvas_Dirty) {
                Makeup_Visit();
                Lips_Line_Hint->stopAllActions();
                Lips_Line_Hint->setVisible(false);
            }
            area->setTag(1);
            Canvas_Dirty = true;
            break;
        }
    }
    Move_Smooth(now + kToolTip, before + kToolTip);
}

void Makeup_Dressup_View::Makeup_Visit() {
    const int c = Makeup_Category;
    if (!isMakeupCategory(c) || isPictureSwap(c)) return;
    const int p = Makeup_Part_Index[c];
    const int e = Makeup_Part_Index[5];
    const int s = Makeup_Part_Index[6];
    const bool eyes = isEyeCategory(c);

    Paint_Canvas->setVisible(true);
    // Every other makeup part shows as a scene-level overlay above the canvas; the one being
    // painted goes into the snapshot instead (both eye parts for the eye categories).
    for (int k = 1; k <= kMakeupCategories; ++k) {
        eng::Sprite* overlay = Part_Overlay[Makeup_Part_Index[k]];
        overlay->setVisible(false);
        if (k != c) overlay->setVisible(true);
    }
    if (eyes) {
        Part_Overlay[e]->setVisible(false);
        Part_Overlay[s]->setVisible(false);
    }

    // The snapshot is drawn in the scene's space (the model layer sits at scale 1 on the
    // origin in the close view), so the scene's own scale is left as the display fit set it.
    Paint_Canvas->begin();
    Paint_Canvas->clear();
    Paint_Canvas->drawNode(Body_Sprite[2]);
    Paint_Canvas->drawNode(Body_Sprite[3]);
    if (eyes) {
        Part_Sprite[s]->setVisible(true);
        Part_Sprite[e]->setVisible(true);
        Paint_Canvas->drawNode(Part_Sprite[s]);
        Paint_Canvas->drawNode(Part_Sprite[e]);
    } else {
        Part_Sprite[p]->setVisible(true);
        Paint_Canvas->drawNode(Part_Sprite[p]);
    }
    Paint_Canvas->end();
    ++snapshotCount;

    if (eyes) {
        Part_Sprite[s]->setVisible(false);
        Part_Sprite[e]->setVisible(false);
    } else {
        Part_Sprite[p]->setVisible(false);
    }
    Part_Position[p] = partInScene(p);

    if (eyes) {
        Part_Position[e] = partInScene(e);
        Part_Position[s] = partInScene(s);
        Reveal_Lash_Sprite->setTexture(makeupPicture(5, Makeup_Selected[5]));
        Reveal_Lash_Sprite->setPosition(Part_Position[e]);
        Reveal_Lash_Sprite->setVisible(true);
        Reveal_Sprite->setTexture(makeupPicture(6, Makeup_Selected[6]));
        Reveal_Sprite->setPosition(Part_Position[s]);
        Reveal_Sprite->setVisible(true);
        return;
    }
    Reveal_Lash_Sprite->setVisible(false);
    Reveal_Sprite->setTexture(makeupPicture(c, Makeup_Selected[c]));
    Reveal_Sprite->setPosition(Part_Position[p]);
    Reveal_Sprite->setVisible(true);
}

void Makeup_Dressup_View::Move_Smooth(eng::Vec2 from, eng::Vec2 to) {
    const float d = from.distance(to);
    if (!std::isfinite(d) || d <= 1.f) return;
    const size_t n = static_cast<size_t>(d);
    // The stamps of the last step are reused and the list only grows with the largest single
    // movement, so a long drag allocates nothing per event.
    if (Stroke_Stamps.size() > n) Stroke_Stamps.resize(n);
    while (Stroke_Stamps.size() < n) Stroke_Stamps.push_back(eng::Sprite::create("Dummy.png"));

    const int c = Makeup_Category;
    const eng::Vec2 scale = stampScale(c);
    const eng::Vec2 step = to - from;
    Paint_Canvas->begin();
    for (size_t k = 0; k < n; ++k) {
        eng::Sprite* stamp = Stroke_Stamps[k].get();
        stamp->setPosition(from + step * (static_cast<float>(k) / d) + kStampOffset);
        stamp->setScale(scale.x, scale.y);
        stamp->setBlendFunc(eng::BlendFunc::erase());
        Paint_Canvas->drawNode(stamp);
    }
    Paint_Canvas->end();
}

void Makeup_Dressup_View::Clear_Texture() {
    const int c = Makeup_Category;
    if (!isMakeupCategory(c)) return;
    const int p = Makeup_Part_Index[c];
    const int i = Makeup_Selected[c];
    Makeup_Used[c] = true;
    Paint_Canvas->clear();
    const std::string picture = makeupPicture(c, i);
    Part_Sprite[p]->setTexture(picture);
    Part_Overlay[p]->setTexture(picture);
    // The reveal sprite goes on showing the same picture in the same place until the next
    // snapshot or the far view, so the overlay stays hidden under it.
    Part_Overlay[p]->setPosition(Part_Position[p]);
    Part_Overlay[p]->setVisible(false);
    Part_Overlay[p]->setTag(1);
    Makeup_Particle_Call();
}

void Makeup_Dressup_View::Makeup_Particle_Call() {
    const int c = Makeup_Category;
    if (c == 1) Hair_Back->setTexture(stringFormat("MV_Hair_Back_%d.png", Makeup_Selected[1]));

    auto burst = [this](int file, float scale, eng::Vec2 at) {
        Particle_Use(this, Particle_File[file], scale, play::sparkleSound(), 0.f, at, 9);
    };
    switch (c) {
        case 1:
            burst(1, 1.f, {346, 928});
            break;
        case 2:
            burst(8, 0.45f, Part_Overlay[5]->getPosition());
            break;
        case 3:
            burst(7, 0.6f, {223, 600});
            burst(7, 0.6f, {428, 605});
            break;
        case 4:
            burst(9, 0.6f, {210, 486});
            burst(9, 0.6f, {439, 475});
            break;
        case 5:
        case 6:
            burst(9, 0.7f, {226, 631});
            burst(9, 0.7f, {435, 631});
            break;
        case 7:
            burst(4, 0.45f, {211, 685});
            burst(4, 0.45f, {430, 685});
            break;
        default:
            break;
    }
    previewCheck();
}
