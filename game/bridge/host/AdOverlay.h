// Placeholders for the simulated ads of the host Java side, drawn over the frame where a real ad
// SDK would draw its views: the top banner strip (its reported height), the box banner, the icon
// at its box, the full-screen interstitial and overlay ads (closed by a tap once a short
// countdown has run), the rewarded video (a countdown, then the reward is paid) and a notice
// for "more apps". While a full-screen ad is up it takes the touches, as a real one would.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "bridge/host/FullScreenAdInput.h"
#include "bridge/host/HostJava.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Input.h"

namespace eng {
class Renderer;
class TextRaster;
class Texture;
}  // namespace eng

class AdOverlay {
public:
    // Seconds a full-screen ad shows before a tap closes it.
    static constexpr double kCloseAfter = FullScreenAdInput::kCloseAfter;
    // Seconds the "more apps" notice stays.
    static constexpr double kNoticeFor = 2.0;
    // Where the box banner (position 1) shows, in design units: a 300 x 250 rectangle centred
    // near the top edge, in the banner's place (the box takes it down). The settings and exit
    // popups that ask for it sit around the middle on every shape, so their controls are well
    // clear of it (a real box takes the taps it covers).
    static eng::Rect boxBannerRect(eng::Size design);
    // Its distance from the top edge, in design units.
    static constexpr float kBoxTopMargin = 24.f;

    // `renderer` draws the placeholders over each frame (renderOverlay).
    AdOverlay(HostJava& java, eng::TextRaster& text, eng::Renderer& renderer, std::string fontFile);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Follows the simulated state at this game time (every frame, drawn or not).
    void update(double gameTime);
    // Draws the placeholders over the frame as of the last update.
    void render(eng::Size design);
    // update() then render().
    void draw(double gameTime, eng::Size design);
    // The draw list of the last draw (design units), for tests.
    const eng::DrawList& drawList() const { return list_; }
    // An input event on its way to the game: true when a full-screen ad takes it (a tap after
    // the countdown, or the back key, closes the ad).
    bool consume(const eng::InputEvent& e) { return input_.consume(e); }
    bool coversScreen() const { return input_.coversScreen(); }
    // Closes interstitial and overlay ads by itself once a tap could close them, as a player
    // would: for runs nobody plays (headless pictures). Rewarded ads still answer by themselves.
    void setAutoClose(bool on) { input_.setAutoClose(on); }

private:
    eng::Texture* textTexture(const std::string& text, float size, eng::Color4B color);
    void label(const std::string& text, float size, eng::Vec2 centre,
               eng::Color4B color = eng::Color4B::white());
    void box(const eng::Rect& r, eng::Color4B fill, eng::Color4B edge, const char* title,
             const std::string& detail);

    HostJava& java_;
    FullScreenAdInput input_;
    eng::TextRaster& text_;
    eng::Renderer& renderer_;
    std::string font_;
    eng::DrawList list_;
    std::map<std::string, std::unique_ptr<eng::Texture>> texts_;
    double now_ = 0.0;
    int seenMoreApps_ = 0;
    double noticeUntil_ = -1.0;
};
