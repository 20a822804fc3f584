// Renderer tests' kit: a GLES 2 context with no display (OffscreenGl.h) and small helpers to
// build draw lists by hand and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "OffscreenGl.h"
#include "Pixels.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"

namespace desktop_test {

// A renderer drawing the 640 × 1136 design frame into a frame of w × h pixels (check ok()).
inline std::unique_ptr<eng::GlRenderer> designRenderer(int w, int h) {
    auto gl = std::make_unique<eng::GlRenderer>();
    gl->setDesignSize({640, 1136});
    gl->setFrameSize(w, h);
    return gl;
}

// A picture from rows of colours, top row first (premultiplied by the caller).
inline std::unique_ptr<eng::Texture> picture(int w, int h, const std::vector<eng::Color4B>& texels,
                                             bool renderTarget = false) {
    auto t = std::make_unique<eng::Texture>();
    t->width = w;
    t->height = h;
    t->renderTarget = renderTarget;
    for (const eng::Color4B& c : texels) t->pixels.insert(t->pixels.end(), {c.r, c.g, c.b, c.a});
    return t;
}

// Appends a quad with corners bl, br, tl, tr (v0 = the picture's top row), as the engine does.
inline void quad(eng::DrawList& list, const eng::Texture* tex, eng::BlendFunc blend, const eng::Vec2 c[4],
                 eng::Color4B color = eng::Color4B::white(), const eng::Rect* clip = nullptr) {
    eng::DrawCommand cmd;
    cmd.texture = tex;
    cmd.blend = blend;
    cmd.firstVertex = static_cast<uint32_t>(list.vertices.size());
    cmd.vertexCount = 6;
    cmd.clip = clip != nullptr;
    if (clip) cmd.clipRect = *clip;
    const eng::Vertex bl{c[0].x, c[0].y, 0, 1, color}, br{c[1].x, c[1].y, 1, 1, color};
    const eng::Vertex tl{c[2].x, c[2].y, 0, 0, color}, tr{c[3].x, c[3].y, 1, 0, color};
    list.vertices.insert(list.vertices.end(), {bl, br, tl, tl, br, tr});
    list.commands.push_back(cmd);
}

// An axis-aligned rectangle as a quad.
inline void rect(eng::DrawList& list, const eng::Texture* tex, eng::Rect r,
                 eng::Color4B color = eng::Color4B::white(),
                 eng::BlendFunc blend = eng::BlendFunc::alphaPremultiplied(),
                 const eng::Rect* clip = nullptr) {
    const eng::Vec2 c[4] = {{r.getMinX(), r.getMinY()},
                            {r.getMaxX(), r.getMinY()},
                            {r.getMinX(), r.getMaxY()},
                            {r.getMaxX(), r.getMaxY()}};
    quad(list, tex, blend, c, color, clip);
}

// One scene pass over every command added since `firstCommand`.
inline void scenePass(eng::DrawList& list, uint32_t firstCommand,
                      eng::TransitionKind kind = eng::TransitionKind::None, bool incoming = false,
                      float progress = 0.f) {
    eng::ScenePass p;
    p.firstCommand = firstCommand;
    p.commandCount = static_cast<uint32_t>(list.commands.size()) - firstCommand;
    p.transition = kind;
    p.incoming = incoming;
    p.progress = progress;
    list.scenes.push_back(p);
}

}  // namespace desktop_test
