// Simulated ads drawn as labelled placeholders (see AdOverlay.h).
#include "bridge/host/AdOverlay.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/text/TextRaster.h"

using namespace eng;

namespace {

// Premultiplied colour from straight components.
Color4B pm(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 127 before dividing rounds to nearest instead of down: 40 at alpha 235 gives 9527 /
    // 255 = 37, where plain truncation would give 36.
    auto m = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {m(r), m(g), m(b), a};
}

void fill(DrawList& list, const Rect& r, Color4B c) {
    const Vec2 corners[4] = {{r.getMinX(), r.getMinY()},
                             {r.getMaxX(), r.getMinY()},
                             {r.getMinX(), r.getMaxY()},
                             {r.getMaxX(), r.getMaxY()}};
    // With no texture the quad is plain colour. The colour has to be premultiplied already, which
    // is why callers build it with pm().
    list.addQuad(nullptr, BlendFunc::alphaPremultiplied(), corners, 0, 0, 1, 1, c, nullptr);
}

}  // namespace

AdOverlay::AdOverlay(HostJava& java, TextRaster& text, Renderer& renderer, std::string fontFile)
    : java_(java), input_(java), text_(text), renderer_(renderer), font_(std::move(fontFile)) {
    // Starting from the current count keeps requests made before this overlay existed from raising
    // a notice.
    seenMoreApps_ = java_.state().moreAppsCount;
}

AdOverlay::~AdOverlay() {
    // The renderer is told about each texture while it still exists; the map frees them only after
    // this body, so the renderer must outlive the overlay.
    for (auto& [key, tex] : texts_) renderer_.textureDestroyed(*tex);
}

// Returns the cached image of a text, rasterising it on a miss. The texture stays owned by texts_,
// so the pointer is good only as long as its entry.
Texture* AdOverlay::textTexture(const std::string& text, float size, Color4B color) {
    char key[64];
    // Size and colour are part of the key because both are baked into the pixels. White "AD icon"
    // at size 15 is kept under "15.0/ffffffff/AD icon".
    std::snprintf(key, sizeof key, "%.1f/%02x%02x%02x%02x/", size, color.r, color.g, color.b, color.a);
    const std::string k = key + text;
    if (auto it = texts_.find(k); it != texts_.end()) return it->second.get();
    if (texts_.size() > 64) {  // countdowns make new texts every second: keep the cache small
        for (auto& [old, tex] : texts_) renderer_.textureDestroyed(*tex);
        texts_.clear();
    }
    TextImage img = text_.render(font_, size, text, color, Color4B::black(), 0);
    auto tex = std::make_unique<Texture>();
    tex->width = img.width;
    tex->height = img.height;
    tex->pixels = std::move(img.pixels);
    Texture* raw = tex.get();
    texts_[k] = std::move(tex);
    return raw;
}

void AdOverlay::label(const std::string& text, float size, Vec2 centre, Color4B color) {
    Texture* t = textTexture(text, size, color);
    // A text that rasterises to nothing adds no quad.
    if (!t || t->width <= 0 || t->height <= 0) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // Rounding puts the corner on a whole design unit: a 101 wide text centred on 320 starts at
    // 270, not 269.5.
    const float x0 = std::round(centre.x - w * 0.5f), y0 = std::round(centre.y - h * 0.5f);
    const Vec2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};
    // White leaves the texture as it is, since textTexture() has already coloured it.
    list_.addQuad(t, BlendFunc::alphaPremultiplied(), corners, 0, 0, 1, 1, Color4B::white(), nullptr);
}

// Draws in layers: background, four edge strips, then one or two lines of text centred on the
// middle. An empty detail leaves the title alone in the centre.
void AdOverlay::box(const Rect& r, Color4B fillColour, Color4B edge, const char* title,
                    const std::string& detail) {
    fill(list_, r, fillColour);
    // The edge is 4 units thick, or a quarter of the shorter side on tiny boxes, so opposite
    // strips cannot meet: a box 10 high gets 2.5.
    const float e = std::min(4.f, std::min(r.size.width, r.size.height) * 0.25f);
    fill(list_, {r.getMinX(), r.getMinY(), r.size.width, e}, edge);
    fill(list_, {r.getMinX(), r.getMaxY() - e, r.size.width, e}, edge);
    fill(list_, {r.getMinX(), r.getMinY(), e, r.size.height}, edge);
    fill(list_, {r.getMaxX() - e, r.getMinY(), e, r.size.height}, edge);
    // Titles shrink to fit small placeholders such as the icon.
    const float titleSize = std::clamp(r.size.height * 0.3f, 10.f, 28.f);
    if (detail.empty()) {
        label(title, titleSize, {r.getMidX(), r.getMidY()});
    } else {
        // Design y grows upwards, so the title sits above the middle and the detail below. A box
        // 50 high has a title of size 15 centred 9 units up and a detail of size 10.5 centred 9
        // units down.
        label(title, titleSize, {r.getMidX(), r.getMidY() + titleSize * 0.6f});
        label(detail, titleSize * 0.7f, {r.getMidX(), r.getMidY() - titleSize * 0.6f});
    }
}

void AdOverlay::update(double gameTime) {
    now_ = gameTime;
    input_.update(gameTime);
    const int moreApps = input_.state().moreAppsCount;
    // Comparing counts turns several requests between two updates into one notice. A new request
    // while it shows restarts its two seconds.
    if (moreApps != seenMoreApps_) {
        seenMoreApps_ = moreApps;
        noticeUntil_ = gameTime + kNoticeFor;
    }
}

void AdOverlay::draw(double gameTime, Size design) {
    update(gameTime);
    render(design);
}

Rect AdOverlay::boxBannerRect(Size design) {
    // The origin is the lower left corner: on a 640 x 1136 design this gives x 170 and y 862, with
    // the top edge at 1112, 24 below the screen's.
    return {design.width * 0.5f - 150.f, design.height - kBoxTopMargin - 250.f, 300.f, 250.f};
}

// Rebuilds the whole list from the state copied by the last update(), so update() has to run first
// for the picture to be current. Later boxes go over earlier ones: full-screen ads after the
// banners and icon, the notice last.
void AdOverlay::render(Size design) {
    list_.clear();
    const HostAdState& state = input_.state();
    const float W = design.width, H = design.height;
    const Color4B edge = pm(255, 200, 0, 255);
    char detail[96];

    if (state.bannerUp && state.bannerHeight > 0) {
        const float h = static_cast<float>(state.bannerHeight);
        std::snprintf(detail, sizeof detail, "%d units high", state.bannerHeight);
        // Below 40 units there is no room for two lines, so the height is left out.
        box({0, H - h, W, h}, pm(40, 40, 60, 235), edge, "AD  top banner", h >= 40.f ? detail : "");
    }
    if (state.boxShown) {
        std::snprintf(detail, sizeof detail, "position %d", state.boxPosition);
        box(boxBannerRect(design), pm(40, 40, 60, 235), edge, "AD  box banner", detail);
    }
    if (state.iconShown && Engine::instance()) {
        // The icon's box is in device pixels, origin top-left.
        const Vec2 a =
            director().frameToDesign({static_cast<float>(state.iconLeft), static_cast<float>(state.iconTop)});
        const Vec2 b = director().frameToDesign({static_cast<float>(state.iconLeft + state.iconWidth),
                                                 static_cast<float>(state.iconTop + state.iconHeight)});
        // The corners are sorted again because the conversion may turn the y axis round; this
        // keeps the size positive.
        const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        box(r, pm(60, 30, 80, 235), edge, "AD icon", "");
    }

    if (input_.coversScreen()) {
        // Several ads can be up at once; the rewarded one names the box, then the interstitial.
        const char* title = state.rewardedShowing       ? "AD  rewarded video"
                            : state.interstitialShowing ? "AD  interstitial"
                                                        : "AD  overlay";
        std::string line;
        if (state.rewardedShowing && state.rewardedRemaining >= 0.f) {
            // Rounded up, so 2.2 seconds left reads "reward in 3 s".
            std::snprintf(detail, sizeof detail, "reward in %d s",
                          static_cast<int>(std::ceil(std::max(0.f, state.rewardedRemaining))));
            line = detail;
        } else if (input_.closable()) {
            line = state.rewardedShowing ? "no answer: tap to close" : "tap to close";
        } else {
            // This branch is reached only before closable() turns true, so the rounded-up count
            // runs 3, 2, 1.
            std::snprintf(detail, sizeof detail, "closes on a tap in %d s",
                          static_cast<int>(std::ceil(kCloseAfter - input_.shownFor())));
            line = detail;
        }
        box({0, 0, W, H}, pm(20, 20, 30, 245), edge, title, line);
        label("simulated ad", 20.f, {W * 0.5f, H * 0.5f - 90.f}, pm(200, 200, 200, 255));
    }

    if (now_ < noticeUntil_)
        box({W * 0.5f - 200.f, H * 0.5f - 50.f, 400.f, 100.f}, pm(30, 60, 40, 240), edge, "more apps",
            "the store page would open here");

    renderer_.renderOverlay(list_);
}
