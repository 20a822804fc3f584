// Placeholders for the simulated ads of the host Java gate, drawn over the frame where a real ad
// SDK would draw its views: the top banner strip (its reported height), the box banner, the icon
// at its box, the full-screen interstitial and overlay ads (closed by a tap once a short
// countdown has run), the rewarded video (a countdown, then the reward is paid) and a notice
// for "more apps". While a full-screen ad is up it takes the touches, as a real one would.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/java/HostJavaGate.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Input.h"

namespace eng {

class GlRenderer;
class TextRaster;
class Texture;

class AdOverlay {
public:
    // Seconds a full-screen ad shows before a tap closes it.
    static constexpr double kCloseAfter = 3.0;
    // Seconds the "more apps" notice stays.
    static constexpr double kNoticeFor = 2.0;

    AdOverlay(HostJavaGate& gate, TextRaster& text, GlRenderer& renderer, std::string fontFile);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Follows the gate's state at this game time (every frame, drawn or not).
    void update(double gameTime);
    // Draws the placeholders over the frame as of the last update.
    void render(Size design);
    // update() then render().
    void draw(double gameTime, Size design);
    // The draw list of the last draw (design units), for tests.
    const DrawList& drawList() const { return list_; }
    // An input event on its way to the game: true when a full-screen ad takes it (a tap after
    // the countdown, or the back key, closes the ad).
    bool consume(const InputEvent& e);
    bool coversScreen() const { return covering_; }
    // Closes interstitial and overlay ads by itself once a tap could close them, as a player
    // would: for runs nobody plays (headless pictures). Rewarded ads still answer by themselves.
    void setAutoClose(bool on) { autoClose_ = on; }

private:
    Texture* textTexture(const std::string& text, float size, Color4B color);
    void label(const std::string& text, float size, Vec2 centre, Color4B color = Color4B::white());
    void box(const Rect& r, Color4B fill, Color4B edge, const char* title, const std::string& detail);
    bool closable() const;

    HostJavaGate& gate_;
    TextRaster& text_;
    GlRenderer& renderer_;
    std::string font_;
    DrawList list_;
    std::map<std::string, std::unique_ptr<Texture>> texts_;
    HostAdState state_;
    double now_ = 0.0;
    double fullSince_ = -1.0;  // game time the current full-screen ad came up
    int seenMoreApps_ = 0;
    double noticeUntil_ = -1.0;
    bool covering_ = false;
    bool autoClose_ = false;
    std::set<int> takenTouches_;
};

}  // namespace eng
