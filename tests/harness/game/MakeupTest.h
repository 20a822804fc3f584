// Fixture for the makeup-phase tests: the play scene opened after the guided game with every
// category open, and the player's steps as taps and drags on the real controls: switch phase,
// choose a category and an item, pick the tool up, paint over points of the face, let go.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "harness/game/PlayTest.h"

class MakeupTest : public PlayTest {
protected:
    using PlayTest::PlayTest;

    // The tool paints this far above the finger.
    static constexpr eng::Vec2 kTip{0.f, 200.f};

    // After the guided game, `trophies` collected, every makeup item owned unless `owned` says
    // otherwise (given the category and item).
    void OpenMakeup(
        int level = 1, int trophies = 300,
        const std::function<bool(int, int)>& owned = [](int, int) { return true; },
        const std::function<void(eng::KeyValueStore&)>& more = {}) {
        Collected_Trophy = trophies;
        Open(level, true, [&](eng::KeyValueStore& store) {
            store.setInt(key::TROPHY_STORE, trophies);
            for (int c = 1; c <= Makeup_Dressup_View::kMakeupCategories; ++c)
                for (int i = 0; i <= Makeup_Dressup_View::kLastItem; ++i)
                    store.setInt(itemUnlockKey(true, c, i, level), owned(c, i) ? 1 : 0);
            if (more) more(store);
        });
    }

    // Taps the phase button and waits until the other phase's panels are in and still.
    void SwitchPhase() {
        TapNode(view->Phase_Button);
        h.advance(2.0);
    }
    void ChooseCategory(int c) {
        TapInStrip(view->Makeup_Category_Button[c]);
        h.advance(1.2);
    }
    // Taps slot `item` of the makeup strip; the tray (if any) is in and still afterwards.
    void ChooseItem(int item) {
        TapInStrip(view->Makeup_Slot[item]);
        h.advance(0.8);
    }
    // The makeup phase with category `c` and item `item` chosen.
    void Prepare(int c, int item) {
        SwitchPhase();
        if (c != 1) ChooseCategory(c);
        ChooseItem(item);
    }
    // Presses on the tray, which picks the tool up (the finger stays down).
    void PickUpTool() { h.press(TrayCentre()); }
    eng::Vec2 TrayCentre() const { return eng::test::Harness::worldCentre(view->Tool_Tray); }
    // Moves the held finger so that the tool's tip passes through each point (scene space of the
    // design frame), one move event per point.
    void PaintThrough(std::initializer_list<eng::Vec2> tips) {
        for (eng::Vec2 tip : tips) h.move(FingerFor(tip));
    }
    // Where the finger goes for the tip to be at `tip` in the scene's own space.
    eng::Vec2 FingerFor(eng::Vec2 tip) const { return view->convertToWorldSpace(tip - kTip); }
    // Lifts the finger where it is.
    void LetGo() { h.release(view->convertToWorldSpace(view->Touch_Point)); }
    // The paint areas of the current category that the tool has touched.
    int TouchedAreas() const {
        int n = 0;
        for (int k = 1; k <= Makeup_Dressup_View::kPaintAreas; ++k) n += view->Paint_Area[k]->getTag() == 1;
        return n;
    }
    // Centre of paint area k in the scene's space.
    eng::Vec2 Area(int k) const { return view->Paint_Area[k]->getPosition(); }
};
