// Fixture for the menu-scene tests: the real game started headless through AppDelegate, with a
// fresh host stand-in for the Java side, and small helpers to reach a scene's layer, the sounds
// played and the Java calls made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/host/HostJava.h"
#include "harness/Harness.h"
#include "overlay/Setting_Panel.h"

class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(eng::test::HarnessOptions options = {}) : h(options) {
        installHostJava(HostJavaOptions{});
    }

    // Starts the game as a fresh process does (start-up writes its first-run keys and shows the
    // loading screen).
    void launch() {
        ASSERT_TRUE(h.launch(app));
        launched_ = true;
    }

    // Starts the game (once), lets `prepare` adjust the saved progress, then shows the scene made
    // by `make` in place of the running one.
    template <class Make, class Prepare>
    void start(Make make, Prepare prepare) {
        if (!launched_) launch();
        prepare(h.store());
        h.store().flush();
        eng::hostJavaGate().clearCalls();
        h.engine().audio.clearCalls();
        h.runScene(make());
    }
    template <class Make>
    void start(Make make) {
        start(make, [](eng::KeyValueStore&) {});
    }

    // Runs frames until the running scene has `name`, for at most `seconds`.
    bool runUntilScene(const std::string& name, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && h.runningSceneName() != name; ++i) h.frames(1);
        return h.runningSceneName() == name;
    }

    // The layer of class T in the running scene, or null.
    template <class T>
    T* layerOf() const {
        auto* scene = h.runningScene();
        return scene ? scene->getChildOfType<T>() : nullptr;
    }

    size_t effectCount(const std::string& file) const {
        const auto played = h.effectsPlayed();
        return static_cast<size_t>(std::count(played.begin(), played.end(), file));
    }

    size_t javaCount(const std::string& method) const { return eng::hostJavaGate().callsTo(method).size(); }

    // The level selection overlay's two popups, each with how to open and close it and every
    // control on it (call while the level selection runs).
    struct OverlayPopup {
        const char* name;
        std::function<void()> open, close;
        std::vector<const eng::Node*> controls;
    };
    static std::vector<OverlayPopup> levelScreenPopups() {
        return {
            {"settings",
             [] { LS_STN->Open_Setting_Popup(); },
             [] { LS_STN->Close_Setting_Popup(); },
             {LS_STN->soundSwitch, LS_STN->musicSwitch, LS_STN->closeButton}},
            {"exit",
             [] { LS_STN->Open_Exit_Popup(); },
             [] { LS_STN->Close_Exit_Popup(); },
             {LS_STN->yesItem, LS_STN->noItem, LS_STN->moreItem}},
        };
    }

    // The last icon ad the game asked for, in device pixels (origin top-left): left, top, width,
    // height, read from its call's arguments. False (with a test failure) when there was none.
    struct PixelBox {
        int left = 0, top = 0, width = 0, height = 0;
    };
    bool lastIconAd(PixelBox& box) const {
        const auto icons = eng::hostJavaGate().callsTo("showIconAd");
        if (icons.empty()) {
            ADD_FAILURE() << "no icon ad was asked for";
            return false;
        }
        if (std::sscanf(icons.back().args.c_str(), "%d, %d, %d, %d", &box.left, &box.top, &box.width,
                        &box.height) != 4) {
            ADD_FAILURE() << "icon ad arguments '" << icons.back().args << "'";
            return false;
        }
        return true;
    }

    eng::test::Harness h;
    AppDelegate app;
    bool launched_ = false;
};

// The same with another window size.
class TallScreenTest : public MenuTest {
protected:
    TallScreenTest() : MenuTest(frameOptions()) {}
    static eng::test::HarnessOptions frameOptions() {
        eng::test::HarnessOptions o;
        o.frame = {720, 1600};
        return o;
    }
};

// A screen wider than the design frame (4:3).
class WideScreenTest : public MenuTest {
protected:
    WideScreenTest() : MenuTest(frameOptions()) {}
    static eng::test::HarnessOptions frameOptions() {
        eng::test::HarnessOptions o;
        o.frame = {768, 1024};
        return o;
    }
};
