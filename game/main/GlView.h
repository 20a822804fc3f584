// What the window and the headless pictures share: an SDL surface (window or offscreen) with the
// GLES 2 renderer wired to it, and the face of the ad placeholders' texts.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"

// Placeholder texts use a plain system face; the game's own fonts are display faces.
inline std::string placeholderFont() {
    constexpr const char* kSystemFont = ROUGELINE_SYSTEM_FONT;
    std::error_code ec;
    return std::filesystem::exists(kSystemFont, ec) ? kSystemFont : "MilkyNice-Clean.ttf";
}

// The renderer goes before the platform, whose GL context it lives in.
struct GlView {
    eng::SdlPlatform platform;
    std::unique_ptr<eng::GlRenderer> gl;

    bool open(const eng::SdlOptions& options) {
        if (!platform.open(options)) return false;
        gl = std::make_unique<eng::GlRenderer>();
        if (!gl->ok()) {
            eng::log("desktop: the renderer cannot start");
            gl.reset();
            return false;
        }
        platform.setRenderer(gl.get());
        return true;
    }
    ~GlView() {
        platform.setRenderer(nullptr);
        gl.reset();
    }
};
