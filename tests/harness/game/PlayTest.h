// Fixture for the play-scene tests: the real game started headless (start-up and the loading
// screen's seeding of the item keys), then the play scene built directly for a chosen level
// category and saved progress, with helpers to reach its layer and let its timed steps run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/host/HostJava.h"
#include "engine/scene/Widget.h"
#include "harness/Harness.h"
#include "play/Makeup_Dressup_View.h"

class PlayTest : public ::testing::Test {
protected:
    explicit PlayTest(eng::test::HarnessOptions options = {}) : h(options) {
        installHostJava(HostJavaOptions{});
    }

    // Builds the play scene on level category `level` after `prepare` has adjusted the saved
    // progress ("First_Time_Hint" is set first when `hintsDone`), and lets it open: after
    // `settle` seconds the entry effect and the opening input lock are over.
    void Open(int level, bool hintsDone, const std::function<void(eng::KeyValueStore&)>& prepare = {},
              double settle = 2.0) {
        if (!launched_) {
            ASSERT_TRUE(h.launch(app));
            h.advance(1.0);  // the loading screen seeds the item keys
            launched_ = true;
        }
        auto& store = h.store();
        store.setBool(key::First_Time_Hint, hintsDone);
        if (prepare) prepare(store);
        store.flush();
        Level_Categories = level;
        // As the level selection does on the real road before every game.
        Collected_Trophy = store.getInt(key::TROPHY_STORE);
        Coin_CNT = store.getInt(key::COIN_STORE);
        eng::hostJavaGate().clearCalls();
        h.engine().audio.clearCalls();
        h.runScene(Makeup_Dressup_View::createScene());
        view = View();
        ASSERT_NE(view, nullptr);
        h.advance(settle);
    }

    Makeup_Dressup_View* View() const {
        auto* scene = h.runningScene();
        return scene ? scene->getChildOfType<Makeup_Dressup_View>() : nullptr;
    }

    size_t EffectCount(const std::string& file) const {
        const auto played = h.effectsPlayed();
        return static_cast<size_t>(std::count(played.begin(), played.end(), file));
    }
    size_t JavaCount(const std::string& method) const { return eng::hostJavaGate().callsTo(method).size(); }

    // A tap on a node, wherever it sits in the tree.
    void TapNode(const eng::Node* node) { h.tap(eng::test::Harness::worldCentre(node)); }

    // Scrolls the strip that holds `node` (a category button or an item slot) so that the node
    // is well inside the strip's visible box, then taps it as a finger would.
    void TapInStrip(eng::Node* node) {
        auto* inner = node->getParent();
        auto* strip = inner ? dynamic_cast<eng::ScrollStrip*>(inner->getParent()) : nullptr;
        if (strip) {
            const eng::Vec2 at = strip->convertToNodeSpace(eng::test::Harness::worldCentre(node));
            const eng::Size visible = strip->getContentSize();
            const float margin = 90.f;
            eng::Vec2 shift;
            if (at.x < margin) shift.x = margin - at.x;
            if (at.x > visible.width - margin) shift.x = visible.width - margin - at.x;
            if (at.y < margin) shift.y = margin - at.y;
            if (at.y > visible.height - margin) shift.y = visible.height - margin - at.y;
            strip->setInnerContainerPosition(strip->getInnerContainerPosition() + shift);
        }
        TapNode(node);
    }
    void TapDressCategory(int d) { TapInStrip(view->Dress_Category_Button[d]); }
    void TapDressItem(int i) { TapInStrip(view->Dress_Slot[i]); }

    // Puts item `item` of dress-up category `d` on the model the way a tap does, without the
    // panels (for categories whose buttons are trophy-locked in the saved progress).
    void ApplyDressItem(int d, int item) {
        view->Dress_Category = d;
        view->Dress_Selected[d] = item;
        view->Apply_Dressup_Item();
    }

    eng::test::Harness h;
    AppDelegate app;
    Makeup_Dressup_View* view = nullptr;
    bool launched_ = false;
};
