// The headless world for the effects, hand and overlay tests: the engine harness with generated
// fixture pictures searched first (and no asset pack, so sizes are known), the host Java gate,
// fresh globals, and test scenes that carry an overlay the way the real scenes do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridge/host/HostJava.h"
#include "bridge/host/HostJavaOptions.h"
#include "harness/Harness.h"

class Setting_Panel;

namespace overlay_test {

class OverlayWorld {
public:
    explicit OverlayWorld(const HostJavaOptions& java = {});
    ~OverlayWorld();
    OverlayWorld(const OverlayWorld&) = delete;
    OverlayWorld& operator=(const OverlayWorld&) = delete;

    eng::test::Harness& h() { return *harness_; }
    HostJava& java() { return hostJava(); }

    // Writes a w x h PNG (one flat colour) into the fixture folder.
    void writePicture(const std::string& name, int w, int h);
    // Writes a text file (a particle description) into the fixture folder.
    void writeText(const std::string& name, const std::string& text);
    // The pictures the overlay and the hand name, at sizes like the real ones.
    void writeOverlayPictures();

    // A scene named "OverlayTest" holding a layer that carries a Setting_Panel at z 12;
    // Selected_Level is set first, as the real scenes do at their creation.
    Setting_Panel* runOverlayScene(int selectedLevel);
    // A plain running scene; returns its layer.
    eng::Layer* runEmptyScene();

    void frames(int n) { harness_->frames(n); }
    void advance(double seconds) { harness_->advance(seconds); }
    void tap(eng::Vec2 p) { harness_->tap(p); }
    // Press and release, a frame each.
    void releaseKey(eng::KeyCode k) { harness_->key(k); }
    static eng::Vec2 worldCentre(const eng::Node* n) { return eng::test::Harness::worldCentre(n); }

    size_t logCount(const std::string& text) const { return harness_->logCount(text); }
    void clearLog() { harness_->clearLog(); }
    std::vector<eng::RecordingAudioPlayer::Call> audioCalls() const { return harness_->audioCalls(); }
    // Effects played since the last clearAudio().
    std::vector<std::string> effects() const { return harness_->effectsPlayed(); }
    void clearAudio() { eng::audioLog().clearCalls(); }
    // The Java methods called since the last clearJava(), in order.
    std::vector<std::string> javaMethods() const;
    void clearJava() { eng::hostJavaGate().clearCalls(); }

private:
    std::string dir_;
    std::unique_ptr<eng::test::Harness> harness_;
};

}  // namespace overlay_test
