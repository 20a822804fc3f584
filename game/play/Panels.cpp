// The item panels: for each phase a category panel on the right (a vertical strip of category
// buttons) and an item strip at the bottom (eleven slots). Building, sliding, refilling, the
// highlight of the current choice and the switch that freezes them all (their taps are in
// MakeupTaps.cpp and DressupTaps.cpp).
#include <functional>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "play/PlayKit.h"

namespace {

// Both starts lie one full slide away from the resting place: the bottom panel comes to rest at
// (320, -440 + 500) = (320, 60), the side panel at (1080 - 500, 700) = (580, 700). Change a start
// and its slide together.
constexpr eng::Vec2 kBottomPanelStart{320, -440};
constexpr eng::Vec2 kSidePanelStart{1080, 700};
constexpr eng::Vec2 kBottomSlide{0, 500};
constexpr eng::Vec2 kSideSlide{-500, 0};
constexpr float kSlideSeconds = 0.5f;

// A panel sprite parked at its start, hidden and slid out.
eng::Sprite* addPanel(eng::Node* parent, const char* picture, eng::Vec2 at, int z) {
    auto* panel = addHiddenSprite(parent, picture, at, Item_Scale, z);
    // The node's name is the panel's state: slideSide and slideBottom read it to choose the
    // direction, so it must agree with the start position set here.
    panel->setName(Makeup_Dressup_View::kSlidOut);
    return panel;
}

// Makes a strip that clips to the visible size and hands it to the panel, which owns it from then
// on; the returned pointer only refers to it. The scrollable length is left to the caller, through
// setInnerContainerSize.
eng::ScrollStrip* addStrip(eng::Node* panel, eng::ScrollDirection direction, eng::Size visible,
                           Makeup_Dressup_View* view) {
    auto strip = eng::ScrollStrip::create();
    strip->setDirection(direction);
    strip->setContentSize(visible);
    strip->setPosition(0, 0);
    strip->setScale(Makeup_Dressup_View::stripScale());
    strip->setBounceEnabled(false);
    strip->setScrollBarEnabled(false);
    strip->setClippingEnabled(true);
    // Starting to scroll closes the open text. The listener holds a plain pointer to the view, so
    // the strip must not outlive it.
    strip->addEventListener([view](eng::ScrollStrip*, eng::ScrollEvent event) {
        if (event == eng::ScrollEvent::ScrollingBegan) view->Text_Close();
    });
    return panel->addChild(std::move(strip));
}

}  // namespace

// --- building -----------------------------------------------------------------------------------

void Makeup_Dressup_View::Panel_M_Create() {
    // Builds the makeup panels, hidden and slid out. The slots get their places and thumbnails
    // only when Set_Makeup_ContentSize_Method runs for a category, so they wait parked.
    Makeup_Bottom_Panel = addPanel(this, "MV_Panel.png", kBottomPanelStart, 8);
    const eng::Size bottom = Makeup_Bottom_Panel->getContentSize();
    Makeup_Strip =
        addStrip(Makeup_Bottom_Panel, eng::ScrollDirection::Horizontal, {bottom.width * 0.99f, 200}, this);
    for (int i = 0; i <= kLastItem; ++i) {
        auto slot = eng::Button::create("MV_Bottom_Box.png");
        slot->setZoomScale(0.f);
        // One handler serves all slots; the tag carries the item number, which is also the index
        // into the slot, image and lock arrays.
        slot->setTag(i);
        slot->setPosition(play::kParked);
        slot->addTouchEventListener(
            [this](eng::Button* b, eng::TouchEventType t) { Bottom_M_Panel_Click(b, t); });
        Makeup_Slot[i] = Makeup_Strip->addChild(std::move(slot));
        const eng::Size box = Makeup_Slot[i]->getContentSize();
        Makeup_Item_Image[i] = addSprite(Makeup_Slot[i], "", {box.width / 2, box.height / 2});
        Makeup_Lock[i] =
            addSprite(Makeup_Slot[i], "Coin.png", {box.width / 2 + 50, box.height / 2 - 50}, Item_Scale);
    }

    Makeup_Side_Panel = addPanel(this, "MV_Verticle_Panel.png", kSidePanelStart, 6);
    const eng::Size side = Makeup_Side_Panel->getContentSize();
    Makeup_Side_Strip = addStrip(Makeup_Side_Panel, eng::ScrollDirection::Vertical, {200, side.height}, this);
    for (int c = 1; c <= kMakeupCategories; ++c) {
        auto button = eng::Button::create(stringFormat("MV_M_%d.png", c));
        button->setZoomScale(0.f);
        button->setTag(c);
        // Rows go down in steps of 165: category 1 at y 1100, category 2 at 935.
        button->setPosition(102, 1100 - 165.f * float(c - 1));
        button->addTouchEventListener(
            [this](eng::Button* b, eng::TouchEventType t) { Side_M_Panel_Click(b, t); });
        Makeup_Category_Button[c] = Makeup_Side_Strip->addChild(std::move(button));
        // The popup is a child of the scene, not of the strip, so the strip neither clips nor
        // scrolls it. Its anchor on the right edge makes the picture extend to the left of the
        // point where it is placed.
        Makeup_Category_Popup[c] = addSprite(this, "", play::kParked, 1.f, 8);
        Makeup_Category_Popup[c]->setAnchorPoint({1.f, 0.9f});
    }
    // The inner area is a tenth taller than the visible one, which gives the strip its room to
    // scroll.
    Makeup_Side_Strip->setInnerContainerSize({200, side.height * 1.1f});
}

// Builds the dress-up counterparts of the makeup panels. isDressLevel() is read once here, so the
// row layout and the second button's picture are fixed for as long as these panels live.
void Makeup_Dressup_View::Panel_D_Create() {
    const bool dressLevel = isDressLevel();
    Dress_Bottom_Panel = addPanel(this, "MV_Panel.png", kBottomPanelStart, 8);
    const eng::Size bottom = Dress_Bottom_Panel->getContentSize();
    Dress_Strip =
        addStrip(Dress_Bottom_Panel, eng::ScrollDirection::Horizontal, {bottom.width * 0.99f, 200}, this);
    for (int i = 0; i <= kLastItem; ++i) {
        auto slot = eng::Button::create("MV_Bottom_Box.png");
        slot->setZoomScale(0.f);
        slot->setTag(i);
        // Here the slots start out in a row instead of parked: slot 0 at x -65, slot 1 at 100,
        // slot 10 at 1585.
        slot->setPosition(165.f * float(i) - 65.f, 95);
        slot->addTouchEventListener(
            [this](eng::Button* b, eng::TouchEventType t) { Bottom_D_Panel_Click(b, t); });
        Dress_Slot[i] = Dress_Strip->addChild(std::move(slot));
        const eng::Size box = Dress_Slot[i]->getContentSize();
        Dress_Item_Image[i] = addSprite(Dress_Slot[i], "", {box.width / 2, box.height / 2});
        Dress_Lock[i] =
            addSprite(Dress_Slot[i], "Coin.png", {box.width / 2 + 50, box.height / 2 - 50}, Item_Scale);
    }
    Dress_Strip->setInnerContainerSize({bottom.width * 1.55f, 200});

    Dress_Side_Panel = addPanel(this, "MV_Verticle_Panel.png", kSidePanelStart, 6);
    const eng::Size side = Dress_Side_Panel->getContentSize();
    Dress_Side_Strip = addStrip(Dress_Side_Panel, eng::ScrollDirection::Vertical, {200, side.height}, this);
    // Dress levels have no top: the list starts one row higher.
    const float top = dressLevel ? 1410.f + 165.f : 1410.f;
    for (int d = 1; d <= kDressCategories; ++d) {
        auto button = eng::Button::create(stringFormat("MV_D_%d.png", d));
        button->setZoomScale(0.f);
        button->setTag(d);
        button->setPosition(102, top - 165.f * float(d - 1));
        button->addTouchEventListener(
            [this](eng::Button* b, eng::TouchEventType t) { Side_D_Panel_Click(b, t); });
        Dress_Category_Button[d] = Dress_Side_Strip->addChild(std::move(button));
        Dress_Category_Popup[d] = addSprite(this, "", play::kParked, 1.f, 8);
        Dress_Category_Popup[d]->setAnchorPoint({1.f, 0.9f});
    }
    // With the list raised by 165, button 2 lands at y 1575 - 165 = 1410, where button 1 stands on
    // other levels. Button 1 is hidden but still exists, so loops over all categories need no
    // special case.
    if (dressLevel) {
        play::setPictures(Dress_Category_Button[2], "MV_D_2_1.png");
        Dress_Category_Button[1]->setVisible(false);
    }
    Dress_Side_Strip->setInnerContainerSize({200, side.height * 1.4f});
    // Comes last because it sets pictures on every category button, so all of them must exist by
    // now.
    Side_Panel_Dressup_Selected_Effect();
}

// --- sliding ------------------------------------------------------------------------------------

namespace {

// A category panel: "OUT" slides in, anything else slides out.
void slideSide(eng::Sprite* panel, eng::ScrollStrip* strip) {
    using namespace eng::act;
    // The name changes as the slide starts, so it tells where the panel is heading, not where it
    // is. The moves are relative: a second slide begun before the first has ended would shift the
    // panel's resting place.
    if (panel->getName() == Makeup_Dressup_View::kSlidOut) {
        panel->setName(Makeup_Dressup_View::kSlidIn);
        eng::audio().playEffect("PanelIn.mp3");
        panel->runAction(together(show(), easeBackOut(moveBy(kSlideSeconds, kSideSlide))));
        strip->jumpToTop();
    } else {
        panel->setName(Makeup_Dressup_View::kSlidOut);
        eng::audio().playEffect("PanelOut.mp3");
        panel->runAction(seq(easeBackIn(moveBy(kSlideSeconds, -kSideSlide)), hide()));
    }
}

// An item strip's panel: "OUT" slides in once `fill` has filled it; "IN" slides out unless it
// already shows the current category, and `back` runs once it is out of sight.
void slideBottom(eng::Sprite* panel, eng::ScrollStrip* strip, bool showsCurrent,
                 const std::function<void()>& fill, std::function<void()> back) {
    using namespace eng::act;
    // `fill` runs at once, before the panel is seen; `back` is moved into the action because it
    // runs half a second later, after this call has returned.
    if (panel->getName() == Makeup_Dressup_View::kSlidOut) {
        panel->setName(Makeup_Dressup_View::kSlidIn);
        fill();
        eng::audio().playEffect("PanelIn.mp3");
        panel->runAction(together(show(), easeBackOut(moveBy(kSlideSeconds, kBottomSlide))));
        // Follows `fill`, which sets the new content width, so each category opens at its first
        // item.
        strip->jumpToLeft();
        return;
    }
    // phaseSwitchFlow zeroes both last categories before it calls, so this test never keeps a
    // panel in during a phase switch.
    if (showsCurrent) return;
    panel->setName(Makeup_Dressup_View::kSlidOut);
    eng::audio().playEffect("PanelOut.mp3");
    // The name is already "OUT" when `back` runs, so a repeated call from there takes the slide-in
    // branch and does not loop. A change of category thus takes two slides of 0.5 s.
    panel->runAction(seq(easeBackIn(moveBy(kSlideSeconds, -kBottomSlide)), hide(), call(std::move(back))));
}

}  // namespace

void Makeup_Dressup_View::Side_M_Panel_In_Out() {
    slideSide(Makeup_Side_Panel, Makeup_Side_Strip);
}

void Makeup_Dressup_View::Side_D_Panel_In_Out() {
    slideSide(Dress_Side_Panel, Dress_Side_Strip);
}

// Both lambdas read the category when they run, not when they are made, so a panel that returns is
// filled for the category current at that moment.
void Makeup_Dressup_View::Bottom_M_Panel_In_Out() {
    slideBottom(
        Makeup_Bottom_Panel, Makeup_Strip, Last_Makeup_Category == Makeup_Category,
        [this] {
            Bottom_Panel_Makeup_Selected_Effect();
            // The odd categories offer items 1..10, the even ones 0..10.
            if (Makeup_Category % 2 == 1)
                Set_Makeup_ContentSize_Method(100, 1, 10, 10);
            else
                Set_Makeup_ContentSize_Method(260, 0, 10, 11);
        },
        // Comes back with the new category, unless the makeup phase was left meanwhile.
        [this] {
            // phaseSwitchFlow clears Makeup_Phase before it sends this panel out, so the panel
            // stays away and the dress-up panels can come in.
            if (Makeup_Phase) Bottom_M_Panel_In_Out();
        });
}

void Makeup_Dressup_View::Bottom_D_Panel_In_Out() {
    slideBottom(
        Dress_Bottom_Panel, Dress_Strip, Last_Dress_Category == Dress_Category,
        [this] {
            Bottom_Panel_Dressup_Selected_Effect();
            Set_Dressup_ContentSize_Method(260, 0, 10, 11);
        },
        [this] {
            // The mirror of the makeup case: Makeup_Phase is already true when a phase switch
            // sends this panel out.
            if (!Makeup_Phase) Bottom_D_Panel_In_Out();
        });
}

// Fills the makeup strip for the current category and lays out items first..last. startX is the
// place of slot 1, whichever item comes first: with 260 and first 0, slot 0 stands at 95 and slot
// 1 at 260; with 100 and first 1, slot 1 stands at 100 and slot 10 at 1585.
void Makeup_Dressup_View::Set_Makeup_ContentSize_Method(float startX, int first, int last, int count) {
    const int c = Makeup_Category;
    // A category out of range leaves the strip, and the record of what it shows, untouched.
    if (c < 1 || c > kMakeupCategories) return;
    makeupStripCategory = c;
    // During the guided first game no coin marks are shown; afterwards they appear on items the
    // player does not own.
    const bool locksShown = eng::store().getBool(key::First_Time_Hint);
    for (int i = 0; i <= kLastItem; ++i) {
        // Every slot is parked first, so one that the new category does not offer, such as slot 0
        // in odd categories, cannot linger from the previous category.
        Makeup_Slot[i]->setPosition(play::kParked);
        Makeup_Item_Image[i]->setTexture(stringFormat("%s%d.png", Makeup_Thumb_Prefix[c].c_str(), i));
        Makeup_Lock[i]->setVisible(locksShown);
        if (isItemOwned(true, c, i)) Makeup_Lock[i]->setVisible(false);
    }
    // The range is clamped to the slots that exist, so a wider request cannot run past the arrays.
    for (int i = std::max(first, 0); i <= std::min(last, kLastItem); ++i)
        Makeup_Slot[i]->setPosition(startX + 165.f * float(i - 1), 95);
    // One slot width more than the count leaves space at the end: 10 items get 11 widths, 11 items
    // get 12.
    Makeup_Strip->setInnerContainerSize({Makeup_Slot[1]->getContentSize().width * float(count + 1), 200});
}

// --- highlights ---------------------------------------------------------------------------------

void Makeup_Dressup_View::Side_Panel_Makeup_Selected_Effect() {
    Text_Close();
    putCoinPopupAway();
    // A trophy-locked choice leaves the highlight where it was.
    if (!isMakeupCategoryLocked(Makeup_Category)) {
        // All buttons go back to the plain picture before one is marked, so no earlier highlight
        // has to be remembered.
        for (int c = 1; c <= kMakeupCategories; ++c)
            play::setPictures(Makeup_Category_Button[c], stringFormat("MV_M_%d.png", c));
        if (Makeup_Category >= 1 && Makeup_Category <= kMakeupCategories)
            play::setPictures(Makeup_Category_Button[Makeup_Category],
                              stringFormat("MV_Selected_M_%d.png", Makeup_Category));
    }
    // Runs for a locked category too, where the highlight stayed unchanged.
    Lock_Item();
}

void Makeup_Dressup_View::Side_Panel_Dressup_Selected_Effect() {
    Text_Close();
    putCoinPopupAway();
    if (!isDressCategoryLocked(Dress_Category)) {
        const bool dressLevel = isDressLevel();
        for (int d = 1; d <= kDressCategories; ++d)
            play::setPictures(Dress_Category_Button[d], stringFormat("MV_D_%d.png", d));
        // The loop has just given button 2 its ordinary picture; on dress levels it must be
        // replaced again, even when another category is selected.
        if (dressLevel) play::setPictures(Dress_Category_Button[2], "MV_D_2_1.png");
        if (Dress_Category >= 1 && Dress_Category <= kDressCategories) {
            const std::string selected = dressLevel && Dress_Category == 2
                                             ? std::string("MV_Selected_D_2_1.png")
                                             : stringFormat("MV_Selected_D_%d.png", Dress_Category);
            play::setPictures(Dress_Category_Button[Dress_Category], selected);
        }
    }
    Lock_Item();
}

namespace {

// Expects an array of kLastItem + 1 buttons. A selection outside 0..kLastItem just clears the
// highlight.
void selectSlot(eng::Button* const* slots, int selected) {
    for (int i = 0; i <= Makeup_Dressup_View::kLastItem; ++i)
        play::setPictures(slots[i], "MV_Bottom_Box.png");
    if (selected >= 0 && selected <= Makeup_Dressup_View::kLastItem)
        play::setPictures(slots[selected], "MV_Selected_Icon.png");
}

}  // namespace

void Makeup_Dressup_View::Bottom_Panel_Makeup_Selected_Effect() {
    if (Makeup_Category < 1 || Makeup_Category > kMakeupCategories) return;
    // Each category keeps its own choice, so returning to a category marks the item chosen there.
    selectSlot(Makeup_Slot, Makeup_Selected[Makeup_Category]);
}

void Makeup_Dressup_View::Bottom_Panel_Dressup_Selected_Effect() {
    if (Dress_Category < 1 || Dress_Category > kDressCategories) return;
    selectSlot(Dress_Slot, Dress_Selected[Dress_Category]);
}

// Works in both directions: it freezes the controls or frees them, by the state at the time of the
// call, so it has to be called again after a popup or the hint shade changes. It touches the
// controls of both phases, so both sets of panels must have been built.
void Makeup_Dressup_View::Disable_Scroll_Method() {
    // A visible hint shade freezes the panels only while the hint's dress button has tag -1; with
    // any other tag they accept taps under the shade. An open popup or a visible coin popup
    // freezes them regardless.
    const bool accept = !PopupOpen && !Coin_Popup->isVisible() &&
                        (!Hint_Shade->isVisible() || Hint_Dress_Button->getTag() != -1);
    for (eng::ScrollStrip* strip : {Makeup_Strip, Makeup_Side_Strip, Dress_Strip, Dress_Side_Strip})
        play::setControlEnabled(strip, accept);
    for (int i = 0; i <= kLastItem; ++i) {
        play::setControlEnabled(Makeup_Slot[i], accept);
        play::setControlEnabled(Dress_Slot[i], accept);
    }
    for (int c = 1; c <= kMakeupCategories; ++c) play::setControlEnabled(Makeup_Category_Button[c], accept);
    for (int d = 1; d <= kDressCategories; ++d) play::setControlEnabled(Dress_Category_Button[d], accept);
}
