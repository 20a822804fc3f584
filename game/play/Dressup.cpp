// Dress-up: default part pictures, the item strip of the current category, putting an item on
// the model (the thumbnail flies onto the body, the part changes, sparkles burst), and the two
// zoom toggles of the model layer.
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Effects.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Random.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "play/ModelGeometry.h"
#include "play/PlayKit.h"

namespace {

// Far view of the model, the makeup and the dress-up close views.
constexpr float kFarScale = static_cast<float>(model::kFarView.scale);
constexpr eng::Vec2 kFarPlace = model::kFarView.at.vec();
constexpr float kMakeupCloseScale = static_cast<float>(model::kMakeupView.scale);
constexpr eng::Vec2 kMakeupClosePlace = model::kMakeupView.at.vec();
constexpr float kDressCloseScale = static_cast<float>(model::kDressView.scale);
constexpr eng::Vec2 kDressClosePlace = model::kDressView.at.vec();
// The two ear points where earrings sparkle.
constexpr eng::Vec2 kEarPoints[2] = {{136, 652}, {442, 650}};

}  // namespace

// Puts the starting picture on part p, on both the body sprite and its overlay, so the two agree
// whichever is visible. Parts 1 and 2 depend on Level_Categories: with a value of 3 the name is
// the part's prefix followed by "3_0.png". A part outside the listed cases returns early and keeps
// its pictures and tag.
void Makeup_Dressup_View::Dress_Item_Texture(int p) {
    std::string picture;
    switch (p) {
        case 1:
        case 2:
            picture = stringFormat("%s%d_%d.png", Part_Prefix[p].c_str(), Level_Categories, 0);
            break;
        case 3:
        case 4:
        case 6:
        case 9:
            picture = stringFormat("%s%d.png", Part_Prefix[p].c_str(), 1);
            break;
        case 5:
            picture = stringFormat("%s%d.png", Part_Prefix[p].c_str(), 0);
            break;
        default:
            return;
    }
    Part_Sprite[p]->setTexture(picture);
    Part_Overlay[p]->setTexture(picture);
    Part_Overlay[p]->setTag(1);
}

// Refills the one shared row of slots for the current category. Every slot gets a thumbnail, but
// only those from first to last, clamped to 0..kLastItem, are laid out, 165 apart. With x = 100,
// slot 1 stands at 100, slot 2 at 265 and slot 0 at -65.
void Makeup_Dressup_View::Set_Dressup_ContentSize_Method(float x, int first, int last, int count) {
    const int c = Dress_Category;
    if (c < 1 || c > kDressCategories) return;
    dressStripCategory = c;
    const bool locksShown = eng::store().getBool(key::First_Time_Hint);
    for (int i = 0; i <= kLastItem; ++i) {
        // Parking every slot first clears the layout of the previous category; a slot outside the
        // new range stays parked.
        Dress_Slot[i]->setPosition(play::kParked);
        // Locks stay hidden until First_Time_Hint is stored; after that the ownership test below
        // hides the lock of an owned item. Bottom_D_Panel_Click reads this visibility as the lock
        // state.
        Dress_Lock[i]->setVisible(locksShown);
        Dress_Item_Image[i]->setTexture(dressThumbTexture(c, i));
        if (isItemOwned(false, c, i)) Dress_Lock[i]->setVisible(false);
    }
    for (int j = std::max(first, 0); j <= std::min(last, kLastItem); ++j)
        Dress_Slot[j]->setPosition(x + 165.f * float(j - 1), 95);
    Dress_Strip->setInnerContainerSize({float(count + 1) * Dress_Slot[1]->getContentSize().width, 200});
}

void Makeup_Dressup_View::Apply_Dressup_Item() {
    // Read once: the delayed steps act on the item chosen now, whatever changes meanwhile.
    const int c = Dress_Category;
    if (c < 1 || c > kDressCategories) return;
    const int s = Dress_Selected[c];
    const int p = Dress_Part_Index[c];
    if (s < 0 || s > kLastItem) return;

    Bottom_Panel_Dressup_Selected_Effect();
    Dress_Used[c] = true;
    Dress_Texture_Name = dressUseTexture(c, s);
    const std::string texture = Dress_Texture_Name;

    eng::Button* slot = Dress_Slot[s];
    // The slot's position is relative to its own parent, so it goes through world space into this
    // layer's space, where the flying sprite lives.
    const eng::Vec2 start = convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    // The purse moves to the hand that holds the chosen one; item 0 has no such place and keeps
    // the purse where it is.
    if (c == 4) {
        if (s >= 1) Part_Sprite[p]->setPosition(Purse_Position[s]);
        Part_Sprite[p]->setVisible(false);
    }
    // Taken after the purse has moved, so the flight ends at the new hand. Converting through
    // Character_Layer also allows for its current zoom.
    const eng::Vec2 end =
        convertToNodeSpace(Character_Layer->convertToWorldSpace(Part_Sprite[p]->getPosition()));

    auto flying = eng::Sprite::create(texture);
    // Categories 1 and 2 start at 0.07 and grow to 0.1955 in flight; the others start at 0.22 and
    // shrink slightly to the same size.
    flying->setScale(c == 1 || c == 2 ? 0.07f : 0.22f);
    flying->setPosition(start - eng::Vec2(25, 25));
    // The scene owns the sprite from here on; the raw pointer serves only to start the sequence,
    // whose removeSelf ends the sprite's life.
    eng::Sprite* flyer = addChild(std::move(flying), 8);

    Part_Overlay[p]->setPosition(Part_Position[p]);
    Part_Overlay[p]->setTag(1);

    using namespace eng::act;
    // Input stays locked while the item flies.
    Background->runAction(wait(0.35f));
    auto land = [this, p, texture] {
        Part_Sprite[p]->setTexture(texture);
        Part_Overlay[p]->setTexture(texture);
        Part_Sprite[p]->setVisible(true);
    };
    // Item 0 lands without sparkles. Category 7 bursts at both ears instead of the landing point,
    // and categories 1 and 2 burst 40 above it.
    auto burst = [this, c, s, end] {
        if (s == 0) return;
        if (c == 7) {
            for (const eng::Vec2& ear : kEarPoints)
                Particle_Use(this, Particle_File[c], 1.f, play::sparkleSound(), 0.f, ear, 1);
            return;
        }
        const eng::Vec2 at = c == 1 || c == 2 ? end + eng::Vec2(0, 40) : end;
        Particle_Use(this, Particle_File[c], 1.f, play::sparkleSound(), 0.f, at, 1);
    };
    // The 0.25 s flight and the 0.1 s pause add up to the 0.35 s wait on Background, which
    // Side_D_Panel_Click checks before it accepts a tap.
    flyer->runAction(seq(together(scaleTo(0.25f, 0.1955f), moveTo(0.25f, end)), hide(), call(land),
                         wait(0.1f), call(burst), removeSelf()));

    previewCheck();
}

// Counts categories used, not items applied: three makeup and two dress-up categories make 5,
// while a second item in a used category adds nothing. Callers set their used flag first. Full
// opacity marks the work as already done.
void Makeup_Dressup_View::previewCheck() {
    if (Preview_Button->getOpacity() == 255) return;
    int used = 0;
    for (int c = 1; c <= kMakeupCategories; ++c) used += Makeup_Used[c] ? 1 : 0;
    for (int d = 1; d <= kDressCategories; ++d) used += Dress_Used[d] ? 1 : 0;
    if (used == 5) Preview_Button->setOpacity(255);
}

void Makeup_Dressup_View::Zoom_In_Out() {
    using namespace eng::act;
    // One branch only, chosen by the name on entry.
    if (Character_Layer->getName() != kSlidOut) {
        Out_Character_Action();
        Character_Layer->setName(kSlidOut);
        eng::audio().playEffect("PanelOut.mp3");
        Character_Layer->runAction(together(scaleTo(0.7f, kFarScale), moveTo(0.7f, kFarPlace)));
    } else {
        Character_Layer->setName(kSlidIn);
        eng::audio().playEffect("PanelIn.mp3");
        Character_Layer->setVisible(true);
        // Tag 1 is what Dressup_Zoom leaves after moving to its close view; the move to the makeup
        // view then takes the shorter time.
        const float seconds = Character_Layer->getTag() == 1 ? 0.25f : 0.7f;
        Character_Layer->runAction(
            seq(together(scaleTo(seconds, kMakeupCloseScale), moveTo(seconds, kMakeupClosePlace)),
                call([this] { In_Character_Action(); })));
    }
}

// A toggle on the layer's name: kSlidOut on entry leads to the close view, anything else to the
// far one. A caller can therefore force a direction by setting the name first, as
// Side_D_Panel_Click does.
void Makeup_Dressup_View::Dressup_Zoom() {
    using namespace eng::act;
    if (Character_Layer->getName() != kSlidOut) {
        Character_Layer->setName(kSlidOut);
        Character_Layer->setTag(2);
        eng::audio().playEffect("PanelOut.mp3");
        Character_Layer->runAction(together(scaleTo(0.7f, kFarScale), moveTo(0.7f, kFarPlace)));
    } else {
        Character_Layer->setName(kSlidIn);
        Character_Layer->setTag(1);
        eng::audio().playEffect("PanelIn.mp3");
        Character_Layer->runAction(together(scaleTo(0.7f, kDressCloseScale), moveTo(0.7f, kDressClosePlace)));
    }
}
