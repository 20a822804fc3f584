// A small headless world for the effects, hand and overlay tests: one Engine with an in-memory
// store, generated fixture pictures in a temp folder, the host Java gate, a 1/60 s clock, and
// helpers to tap, release keys and run test scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/java/HostJavaOptions.h"
#include "engine/math/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Input.h"

class Setting_Panel;

namespace overlay_test {

class OverlayWorld {
  public:
    explicit OverlayWorld(const eng::HostJavaOptions& java = {});
    ~OverlayWorld();
    OverlayWorld(const OverlayWorld&) = delete;
    OverlayWorld& operator=(const OverlayWorld&) = delete;

    // Writes a w x h PNG (one flat colour) into the fixture folder.
    void writePicture(const std::string& name, int w, int h);
    // Writes a text file (a particle description) into the fixture folder.
    void writeText(const std::string& name, const std::string& text);
    // The pictures the overlay and the hand name, at sizes like the real ones.
    void writeOverlayPictures();
    const std::string& fixtureDir() const { return dir_; }

    // Runs `scene` as the first scene and steps one frame so it is running.
    void run(eng::Ref<eng::Scene> scene);
    // A scene named "OverlayTest" holding a layer that carries a Setting_Panel at z 12; Selected_Level
    // is set first, as the real scenes do at their creation.
    Setting_Panel* runOverlayScene(int selectedLevel);
    // A plain running scene; returns its layer.
    eng::Layer* runEmptyScene();

    void frames(int n);
    // Whole frames covering `seconds` of game time (rounded to the nearest frame).
    void advance(double seconds);
    // Touch down at a design point; lifted on the next frame.
    void tap(eng::Vec2 p);
    void releaseKey(eng::KeyCode k);
    // The world centre of a node (its anchor point seen from the world, which is the centre for
    // sprites and menu items).
    static eng::Vec2 worldCentre(const eng::Node* n);

    std::vector<std::string> logLinesContaining(const std::string& text) const;
    std::vector<eng::RecordingAudioPlayer::Call> audioCalls() const { return eng::audioLog().calls(); }
    // Effects played since the last clearAudio().
    std::vector<std::string> effects() const { return eng::audioLog().effectsPlayed(); }
    void clearAudio() { eng::audioLog().clearCalls(); }

  private:
    std::string dir_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace overlay_test
