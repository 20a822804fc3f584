// First-time hints: closing the locked-category messages, and the painting hint of a makeup
// category shown once per installation. The guided game's steps live in the handlers that
// trigger them (creation, the panels, the touch chain).
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"

void Makeup_Dressup_View::Text_Close() {
    // Every category reads as open until Lock_Item marks it again.
    for (int j = 1; j <= kDressCategories; ++j) {
        if (Dress_Category_Button[j]) Dress_Category_Button[j]->setName("0");
        if (Dress_Category_Popup[j]) Dress_Category_Popup[j]->setScale(0.f);
        if (j <= kMakeupCategories) {
            if (Makeup_Category_Button[j]) Makeup_Category_Button[j]->setName("0");
            if (Makeup_Category_Popup[j]) Makeup_Category_Popup[j]->setScale(0.f);
        }
    }
}

// The painting hint of the category whose tray has just come in: a shade with the face clear,
// the dotted outline of the area to paint, and the hand sliding from the tray to it.
void Makeup_Dressup_View::Indication_Call() {
    if (MDV_Hand) MDV_Hand->HideHand();
    const int c = Makeup_Category;
    auto& store = eng::store();
    const std::string hintKey = firstTimeHintKey(c);
    // Shown once per category per installation: only exactly 1.0 counts as shown.
    if (store.getFloat(hintKey) == 1.f) return;
    store.setFloat(hintKey, 1.f);
    store.flush();

    using namespace eng::act;
    Hint_Shade->setTexture("MDV_Face_Black_Clip_1.png");
    Hint_Shade->setVisible(true);
    Lips_Line_Hint->setScale(1.f);
    Lips_Line_Hint->setVisible(true);
    Lips_Line_Hint->stopAllActions();
    Lips_Line_Hint->runAction(repeat(blink(1.f, 2), static_cast<unsigned>(-1)));

    struct Outline {
        const char* picture;
        int part;
        float scale;
        eng::Vec2 handTo;
    };
    Outline outline{};
    switch (c) {
        case 4:
            outline = {"Blush_Dotline.png", 8, 0.85f, {223, 492}};
            break;
        case 5:
            outline = {"Eyelash_Dotline.png", 6, 0.85f, {221, 580}};
            break;
        case 6:
            outline = {"Eyelash_Dotline.png", 6, 0.85f, {239, 639}};
            break;
        case 7:
            outline = {"Eyebrow_Dotline.png", 4, 1.f, {216, 679}};
            break;
        default:
            // The lips have no outline of their own after the guided game: no hint, but the
            // key is written all the same.
            Hint_Shade->setVisible(false);
            Hint_Shade->setTexture("Black_Screen.png");
            Lips_Line_Hint->stopAllActions();
            Lips_Line_Hint->setVisible(false);
            return;
    }
    Lips_Line_Hint->setTexture(outline.picture);
    Lips_Line_Hint->setPosition(Part_Overlay[outline.part]->getPosition());
    Lips_Line_Hint->setScale(outline.scale);
    if (MDV_Hand) MDV_Hand->OneWayMove({62, 340}, outline.handTo, -50, 0.f, 0.7f, -1);
}
