// Fixture for the play scene's way out: a look ready to submit (the preview button shown, as after
// five categories), the preview and submit taps, and game time that the simulated ad service
// follows, so rewarded ads answer as they would in a run.
#pragma once

#include "harness/game/PlayTest.h"

class ResultTest : public PlayTest {
protected:
    // Opens the play scene with the competition counter saved at `counterBefore` (the next
    // competition is counterBefore + 1) and taps preview and then submit. In the guided game
    // the hints are taken as far as the painted lips, where the preview is offered.
    void Submit(int level, bool hintsDone, int counterBefore,
                const std::function<void(eng::KeyValueStore&)>& prepare = {}) {
        Open(level, hintsDone, [&](eng::KeyValueStore& store) {
            store.setInt(key::Winner_Generate, counterBefore);
            if (prepare) prepare(store);
        });
        if (!hintsDone) view->Background->setTag(3);
        view->Preview_Button->setOpacity(255);
        TapNode(view->Preview_Button);
        Advance(1.3);
        ASSERT_TRUE(view->Submit_Button->isVisible());
        coinsBefore = Coin_CNT;
        TapNode(view->Submit_Button);
        submittedAt = h.time();
    }

    // Game time on (each frame step also moves the ad service's clock).
    void Advance(double seconds) { h.frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Runs until `done` holds (at most `limit` seconds); false if it never did.
    bool RunUntil(const std::function<bool()>& done, double limit = 40.0) {
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            if (done()) return true;
            Advance(1.0 / 60.0);
        }
        return done();
    }

    bool DoublePopupUp() const {
        return view->Double_Popup->isVisible() && !view->Double_Popup->isRunningAction() &&
               h.runningSceneName() == "Makeup_Dressup_View";
    }

    // Taps on the double popup's pieces hit them in the popup's own space.
    void TapCheckBox() { TapNode(view->Double_Check); }
    void TapOk() { TapNode(view->Double_OK_Button); }

    int coinsBefore = 0;
    double submittedAt = 0.0;
};
