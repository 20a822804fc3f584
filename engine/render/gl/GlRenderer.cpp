// GLES 2 renderer: textures, render targets, draw commands, canvas passes, presenting and
// read-back.
// Transition composition lives in GlTransitions.cpp.
#include "engine/render/gl/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

bool readsFrameAlpha(const DrawList& list) {
    const auto dst = [](BlendFactor f) {
        return f == BlendFactor::DstAlpha || f == BlendFactor::OneMinusDstAlpha;
    };
    return std::any_of(list.commands.begin(), list.commands.end(),
                       [&](const DrawCommand& c) { return dst(c.blend.src) || dst(c.blend.dst); });
}

// A copy of the scene part of a list (the canvas passes have run).
void copyScenes(const DrawList& from, DrawList& to) {
    to.vertices.assign(from.vertices.begin(), from.vertices.end());
    to.commands.assign(from.commands.begin(), from.commands.end());
    to.scenes.assign(from.scenes.begin(), from.scenes.end());
}

// Carries out draw lists with GLES 2. renderFrame uploads the vertices, runs the canvas passes and
// draws the scenes into the offscreen frame_; present then copies that to the window and readFrame
// reads it back. Textures reach GL through textureFor, which creates or refreshes them when they
// are first needed. The bound texture, buffer, blend, scissor and uv transform are mirrored in
// members to skip repeated GL calls, so code that changes one of these must update its mirror too.
// A current GL context is needed throughout.
static_assert(sizeof(Vertex) == 20, "the vertex layout below assumes packed 2+2 floats and 4 bytes");

const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec4 uXform;
uniform vec4 uUvXform;
uniform vec4 uShade;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos * uXform.xy + uXform.zw, 0.0, 1.0);
    vUv = aUv * uUvXform.xy + uUvXform.zw;
    vColor = aColor * uShade;
}
)";

// Texture and vertex colour are both premultiplied, so a plain product stays premultiplied.
const char* kFragmentShader = R"(
precision mediump float;
varying vec2 vUv;
varying vec4 vColor;
uniform sampler2D uTex;
void main() {
    gl_FragColor = texture2D(uTex, vUv) * vColor;
}
)";

// Fixed attribute slots: the constructor binds the shader names to them and useBuffer points them
// at the vertex fields.
constexpr GLuint kPos = 0, kUv = 1, kColor = 2;

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint okay = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okay);
    if (!okay) {
        char msg[512] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log("renderer: shader does not compile: %s", msg);
        // 0 is never a valid shader name, so the constructor can take it as failure.
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value outside the enum.
    return GL_ONE;
}

// Rows of a w × h RGBA8 picture in reverse order (GL reads bottom row first).
void flipRows(std::vector<uint8_t>& rgba, int w, int h) {
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With h = 5 rows 0 and 4, then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(h - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// The fades whose outgoing scene vanishes tile by tile over the whole incoming one.
bool isTileFade(TransitionKind kind) {
    return kind == TransitionKind::FadeUp || kind == TransitionKind::FadeTilesTR ||
           kind == TransitionKind::FadeTilesBL;
}

}  // namespace

GlRenderer::GlRenderer() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, kPos, "aPos");
    glBindAttribLocation(program_, kUv, "aUv");
    glBindAttribLocation(program_, kColor, "aColor");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        log("renderer: shader program does not link");
        return;
    }
    glUseProgram(program_);
    uXform_ = glGetUniformLocation(program_, "uXform");
    uUvXform_ = glGetUniformLocation(program_, "uUvXform");
    glUniform4f(uUvXform_, 1.f, 1.f, 0.f, 0.f);
    uShade_ = glGetUniformLocation(program_, "uShade");
    glUniform4f(uShade_, 1.f, 1.f, 1.f, 1.f);
    shade_ = 1.f;
    uTex_ = glGetUniformLocation(program_, "uTex");
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);

    GLuint buffers[2];
    glGenBuffers(2, buffers);
    listVbo_ = buffers[0];
    quadVbo_ = buffers[1];
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);

    // Untextured commands sample a white pixel, so one program serves every draw.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = createTexture(1, 1, white);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Mesa's software rasterisers bin each framebuffer's drawing into a scene of its own, and
    // start another scene while the last one is still being rasterised. A scene left idle keeps
    // the textures and bins of what it drew until it is picked again, which after a transition
    // or a canvas pass may be never: pictures let go of long ago stay in memory. Waiting for the
    // drawing to finish before switching framebuffers keeps them on the scenes used every frame.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    finishAtSwitch_ = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
    ok_ = glGetError() == GL_NO_ERROR;
    if (!ok_) log("renderer: GL set-up failed");
}

GlRenderer::~GlRenderer() {
    releaseTarget(frame_);
    releaseTarget(sceneOut_);
    releaseTarget(sceneIn_);
    for (DrawnCopy& d : copies_) releaseCopy(d);
    for (const auto& [name, version] : versions_) glDeleteTextures(1, &name);
    if (white_) glDeleteTextures(1, &white_);
    if (listVbo_) glDeleteBuffers(1, &listVbo_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (program_) glDeleteProgram(program_);
}

void GlRenderer::setFrameSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    fitFrameTarget(width, height);
}

void GlRenderer::setWindowSize(int width, int height) {
    width = std::max(0, width), height = std::max(0, height);
    if (width == windowW_ && height == windowH_) return;
    windowW_ = width, windowH_ = height;
    if (windowW_ > 0) {
        GLint bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_ALPHA_BITS, &bits);
        windowAlpha_ = bits >= 8;
        if (bound_.w > 0) glBindFramebuffer(GL_FRAMEBUFFER, bound_.fbo);
    }
    if (haveFrame()) fitFrameTarget(frame_.w, frame_.h);
}

void GlRenderer::fitFrameTarget(int width, int height) {
    // Straight into the window saves a full-screen buffer and a full-screen copy a frame.
    const bool direct = width == windowW_ && height == windowH_ && !needsAlpha_;
    if (haveFrame() && frame_.w == width && frame_.h == height && direct == direct_) return;
    if (direct) {
        releaseTarget(frame_);  // fbo 0: the window's framebuffer
        frame_.w = width;
        frame_.h = height;
    } else {
        ensureTarget(frame_, width, height);
    }
    direct_ = direct;
    backHolds_ = false;
    ++frameTargets_;
}

// --- textures --------------------------------------------------------------------------------

GLuint GlRenderer::createTexture(int w, int h, const uint8_t* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The bind above bypassed the cache, so the mirror is brought up to date. The new texture
    // stays bound on return.
    boundTexture_ = t;
    // Linear, clamped, no mipmaps: valid for any size on GLES 2 and WebGL 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With null pixels GL only allocates storage and its contents are undefined, so render targets
    // must be cleared before use.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return t;
}

void GlRenderer::textureCreated(Texture& tex) {
    if (stream_ && stream_->tex == &tex) {
        // Read for a copy: a picture handed over whole is stored as usual (and copied from);
        // one that comes band by band gets a strip its bands pass through.
        if (tex.staging || !tex.pixels.empty()) {
            stream_->whole = true;
            textureFor(&tex);
            return;
        }
        stream_->strip = createTexture(tex.storedWidth(), 1, nullptr);  // each band sizes it anew
        tex.handle = stream_->strip;
        return;
    }
    // New pixels for a picture the frame shows: the next frame is drawn, list or no list. A
    // picture asked back while it is drawn comes back as it was.
    if (!drawing_ && shownScene_.shows(tex.serial)) shownScene_.invalidate();
    if (tex.renderTarget &&
        std::none_of(canvases_.begin(), canvases_.end(), [&](const CanvasUse& u) { return u.tex == &tex; }))
        canvases_.push_back({&tex, frames_});
    textureFor(&tex);
}

void GlRenderer::textureRows(Texture& tex, int y, int rows, const uint8_t* pixels) {
    if (!tex.handle || !pixels || rows <= 0 || y < 0 || y + rows > tex.storedHeight()) return;
    if (stream_ && stream_->tex == &tex && !stream_->whole) {
        streamRows(*stream_, y, rows, pixels);
        return;
    }
    if (!drawing_ && shownScene_.shows(tex.serial)) shownScene_.invalidate();
    const auto name = static_cast<GLuint>(tex.handle);
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, tex.storedWidth(), rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlRenderer::textureDestroyed(Texture& tex) {
    if (stream_ && stream_->tex == &tex) {
        // Its file let it down mid-read: what was copied so far is not the picture.
        stream_->failed = true;
        dropStrip(*stream_);
        deleteGlTexture(tex);
        return;
    }
    if (shownScene_.shows(tex.serial)) shownScene_.invalidate();
    std::erase_if(canvases_, [&](const CanvasUse& u) { return u.tex == &tex; });
    // A kept list never draws a picture that is gone.
    for (DrawList* kept : {&lastList_, &lastOverlay_})
        for (DrawCommand& c : kept->commands)
            if (c.texture == &tex) c.vertexCount = 0;
    releaseGlCopy(tex);
}

void GlRenderer::releaseGlCopy(Texture& tex) {
    if (tex.handle2) {
        auto fbo = static_cast<GLuint>(tex.handle2);
        glDeleteFramebuffers(1, &fbo);
        tex.handle2 = 0;
    }
    for (auto it = copies_.begin(); it != copies_.end();)
        if (it->serial == tex.serial) {
            releaseCopy(*it);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    deleteGlTexture(tex);
}

void GlRenderer::deleteGlTexture(Texture& tex) {
    if (tex.handle) {
        auto name = static_cast<GLuint>(tex.handle);
        versions_.erase(name);
        if (boundTexture_ == name) boundTexture_ = ~0u;
        glDeleteTextures(1, &name);
    }
    tex.handle = 0;
}

// The GL texture of `tex`, created or refreshed when its pixels are new. The engine owns the
// Texture; the renderer only keeps its GL names in the handle fields.
GLuint GlRenderer::textureFor(const Texture* ctex) {
    if (!ctex) return white_;
    auto* tex = const_cast<Texture*>(ctex);
    if (tex->evicted) {
        if (!pictureSource_) return 0;
        pictureSource_->restore(*tex);  // back in by the usual upload, the picture as it was
    }
    if (tex->width <= 0 || tex->height <= 0) return 0;
    if (tex->renderTarget)
        for (CanvasUse& u : canvases_)
            if (u.tex == tex) u.used = frames_;
    auto name = static_cast<GLuint>(tex->handle);
    auto it = name ? versions_.find(name) : versions_.end();
    const bool hasPixels = tex->pixels.size() >= static_cast<size_t>(tex->storedWidth()) *
                                                     static_cast<size_t>(tex->storedHeight()) * 4;
    // A picture just decoded comes in its decoder's buffer, so no copy is made for the upload.
    const uint8_t* source = hasPixels ? tex->pixels.data() : tex->staging;
    if (it == versions_.end()) {
        name = createTexture(tex->storedWidth(), tex->storedHeight(), source);
        tex->handle = name;
        versions_[name] = tex->version;
        releasePixels(*tex);
        if (tex->renderTarget) {
            ++canvasDraws_;
            // A fresh canvas starts transparent; drawing then goes on where it was.
            const Target saved = bound_;
            bindTarget(canvasTarget(*tex));
            clearBound(0, 0, 0, 0);
            if (saved.w > 0) bindTarget(saved);
        }
    } else if (it->second != tex->version && !tex->renderTarget) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     hasPixels ? tex->pixels.data() : nullptr);
        it->second = tex->version;
        releasePixels(*tex);
    }
    return name;
}

void GlRenderer::releasePixels(Texture& tex) const {
    // The GL copy is the one drawn; holding both would double the pictures' memory.
    if (!keepPixels_ && !tex.renderTarget) std::vector<uint8_t>().swap(tex.pixels);
}

// --- targets ---------------------------------------------------------------------------------

bool GlRenderer::ensureTarget(Target& t, int w, int h) {
    if (t.fbo && t.w == w && t.h == h) return true;
    // The size differs or there is no framebuffer yet. Releasing also resets the target's units,
    // so callers must set those again before bindTarget.
    releaseTarget(t);
    t.texture = createTexture(w, h, nullptr);
    glGenFramebuffers(1, &t.fbo);
    // This bind does not go through bound_, so callers use bindTarget before they draw.
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    t.w = w;
    t.h = h;
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) log("renderer: offscreen target %d x %d is not usable", w, h);
    return complete;
}

void GlRenderer::clearBound(float r, float g, float b, float a) {
    if (scissorOn_) glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::releaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) {
        if (boundTexture_ == t.texture) boundTexture_ = ~0u;
        glDeleteTextures(1, &t.texture);
    }
    // Clears the names, so a second release does nothing and ensureTarget sees that it must build
    // anew.
    t = Target{};
}

GlRenderer::Target GlRenderer::canvasTarget(const Texture& ctex) {
    auto& tex = const_cast<Texture&>(ctex);
    Target t;
    t.w = tex.width;
    t.h = tex.height;
    t.unitsW = static_cast<float>(tex.width);
    t.unitsH = static_cast<float>(tex.height);
    // Canvases are drawn upside down in GL terms, which puts their top row first in memory, as in
    // decoded pictures. Both kinds can then be sampled with the same uv convention.
    t.flipY = true;
    t.texture = static_cast<GLuint>(tex.handle);
    // The framebuffer is made once and kept in handle2. This needs the GL texture, so textureFor
    // must have run before; otherwise fbo stays 0.
    if (!tex.handle2 && tex.handle) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log("renderer: canvas %d x %d cannot be drawn into", tex.width, tex.height);
        tex.handle2 = fbo;
    }
    t.fbo = static_cast<GLuint>(tex.handle2);
    return t;
}

void GlRenderer::bindTarget(const Target& t) {
    if (finishAtSwitch_ && bound_.fbo != t.fbo) glFinish();
    bound_ = t;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.w, t.h);
    const float sx = 2.f / t.unitsW, sy = 2.f / t.unitsH;
    if (t.flipY)
        glUniform4f(uXform_, sx, -sy, -1.f, 1.f);
    else
        glUniform4f(uXform_, sx, sy, -1.f, -1.f);
}

// --- drawing ---------------------------------------------------------------------------------

void GlRenderer::useBuffer(GLuint vbo) {
    if (boundVbo_ == vbo) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Attribute pointers remember the buffer bound when they are set, so they are set again after
    // each change of buffer. Colour bytes are normalised: 255 arrives in the shader as 1.0.
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    boundVbo_ = vbo;
}

void GlRenderer::uploadVertices(const DrawList& list) {
    // 0 matches no generated buffer, so useBuffer cannot return early: the buffer is bound and its
    // pointers are set on each upload. glBufferData below writes to whichever buffer is bound.
    boundVbo_ = 0;
    useBuffer(listVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
}

void GlRenderer::applyBlend(BlendFunc b) {
    // Until the first call the GL blend function is not known to match blend_, so blendKnown_
    // forces it to be set once.
    if (blendKnown_ && b == blend_) return;
    glBlendFunc(glFactor(b.src), glFactor(b.dst));
    blend_ = b;
    blendKnown_ = true;
}

// Clip rectangles are in the target's units; the scissor box is in its pixels.
void GlRenderer::setScissor(const DrawCommand& c, const Target& t) {
    if (!c.clip) {
        if (scissorOn_) glDisable(GL_SCISSOR_TEST);
        scissorOn_ = false;
        return;
    }
    // Pixels per unit: a frame 1920 pixels wide showing 960 units gives 2, so a clip from 10 to
    // 20.25 becomes pixels 20 to 41. Edges are rounded rather than widths, so clips that share an
    // edge meet without a gap.
    const float sx = static_cast<float>(t.w) / t.unitsW, sy = static_cast<float>(t.h) / t.unitsH;
    int x0 = static_cast<int>(std::lround(c.clipRect.getMinX() * sx));
    int x1 = static_cast<int>(std::lround(c.clipRect.getMaxX() * sx));
    int y0 = static_cast<int>(std::lround(c.clipRect.getMinY() * sy));
    int y1 = static_cast<int>(std::lround(c.clipRect.getMaxY() * sy));
    if (t.flipY) {
        // The scissor box counts rows from GL's bottom, so a flipped target mirrors the range.
        // With a height of 100, rows 10..30 become 70..90, and y0 stays the smaller one.
        const int top = t.h - y1, bottom = t.h - y0;
        y0 = top;
        y1 = bottom;
    }
    if (!scissorOn_) glEnable(GL_SCISSOR_TEST);
    scissorOn_ = true;
    // GL rejects a negative width or height; an inverted clip becomes an empty box and hides the
    // drawing.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlRenderer::setBlending(bool on) {
    if (on == blendOn_) return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blendOn_ = on;
}

void GlRenderer::setScissorBox(const PixelBox& b) {
    if (!scissorOn_) glEnable(GL_SCISSOR_TEST);
    scissorOn_ = true;
    glScissor(b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0));
}

void GlRenderer::drawCommands(const DrawList& list, uint32_t first, uint32_t count, const Target& t,
                              const FramePlan* plan) {
    const uint32_t end = std::min<uint32_t>(first + count, static_cast<uint32_t>(list.commands.size()));
    for (uint32_t i = first; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.vertexCount == 0 || c.firstVertex + c.vertexCount > list.vertices.size()) continue;
        const DrawMode mode = plan && i < plan->modes.size() ? plan->modes[i] : DrawMode::Blended;
        if (mode == DrawMode::Hidden || mode == DrawMode::Folded) continue;
        if (plan && drawFromCopy(list, i, t, *plan)) continue;
        for (DrawnCopy& d : copies_)
            if (c.texture && d.serial == c.texture->serial) {
                // Drawn as listed too: it is needed as it is (and was asked back, if let go).
                d.drawnDirectly = true;
                if (auto it = askedBack_.find(d.serial); it != askedBack_.end())
                    it->second = frames_;
                else if (c.texture->evicted)
                    askedBack_.emplace(d.serial, frames_);
            }
        const GLuint tex = textureFor(c.texture);
        if (!tex) {
            // An empty picture draws nothing; one that could not be asked back is tried again
            // at the next frame, which is therefore drawn.
            if (c.texture && c.texture->evicted) shownScene_.invalidate();
            continue;
        }
        if (tex != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture_ = tex;
        }
        setBlending(mode != DrawMode::Opaque);
        if (mode != DrawMode::Opaque) applyBlend(c.blend);
        setUvTransform(c.texture);
        useBuffer(listVbo_);
        const uint32_t pieces = plan && i < plan->pieceCount.size() ? plan->pieceCount[i] : 0;
        if (pieces > 0) {
            // Each piece its own scissor box: they share no pixel, so nothing blends twice.
            for (uint32_t k = 0; k < pieces; ++k) {
                setPieceShade(*plan, plan->pieceFirst[i] + k);
                setScissorBox(plan->pieces[plan->pieceFirst[i] + k]);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex),
                             static_cast<GLsizei>(c.vertexCount));
            }
            setShade(1.f);
            continue;
        }
        if (plan && i < plan->cut.size() && plan->cut[i])
            setScissorBox(plan->boxes[i]);
        else
            setScissor(c, t);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
    }
}

// --- copies at the drawn size ----------------------------------------------------------------

namespace {

// Pictures at least this large whose copy at their drawn size takes at most kCopyMaxShare of
// the bytes the picture itself holds (drawn at 0.8 or less, or reaching well past the frame, as
// a background with bleed or the level path does) get one; the copies together take no more
// than kCopyBudget.
constexpr size_t kCopyMinTexels = size_t(512) * 512;
constexpr double kCopyMaxShare = 0.64;
constexpr size_t kCopyBudget = size_t(24) << 20;
constexpr size_t kMaxCopies = 48;
// A half-precision texture coordinate tells this many texels apart and no more, so a copy
// larger than that a side is held in tiles.
constexpr int kCopyTileSide = 1024;

size_t bytesOf(const PixelBox& b) {
    return size_t(b.x1 - b.x0) * size_t(b.y1 - b.y0) * 4;
}

// `box` cut into as few even tiles as keep each at most kCopyTileSide a side.
std::vector<PixelBox> tilesOf(const PixelBox& box) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    const int nx = (w + kCopyTileSide - 1) / kCopyTileSide, ny = (h + kCopyTileSide - 1) / kCopyTileSide;
    std::vector<PixelBox> tiles;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            tiles.push_back({box.x0 + w * i / nx, box.y0 + h * j / ny, box.x0 + w * (i + 1) / nx,
                             box.y0 + h * (j + 1) / ny});
    return tiles;
}

bool sameCorner(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
}

}  // namespace

void GlRenderer::setDrawnSizeCopies(bool on) {
    drawnCopies_ = on;
    if (on) return;
    for (DrawnCopy& d : copies_) releaseCopy(d);
    copies_.clear();
}

bool GlRenderer::DrawnCopy::shows(const Texture& tex, const Vertex* q, const Target& t) const {
    return serial == tex.serial && version == tex.version && std::memcmp(quad, q, sizeof quad) == 0 &&
           targetW == t.w && targetH == t.h && unitsW == t.unitsW && unitsH == t.unitsH;
}

void GlRenderer::releaseCopy(DrawnCopy& d) {
    for (DrawnCopy::Tile& tile : d.tiles) releaseTarget(tile.target);
    d.tiles.clear();
}

size_t GlRenderer::drawnCopyBytes() const {
    size_t bytes = 0;
    for (const DrawnCopy& d : copies_)
        if (!d.tiles.empty()) bytes += bytesOf(d.box);
    return bytes;
}

size_t GlRenderer::drawnCopies() const {
    return size_t(
        std::count_if(copies_.begin(), copies_.end(), [](const DrawnCopy& d) { return !d.tiles.empty(); }));
}

const GlRenderer::DrawnCopy* GlRenderer::servingCopy(const DrawList& list, const DrawCommand& c,
                                                     const Target& t) const {
    if (!c.texture || c.vertexCount != 6 || c.firstVertex + 6 > list.vertices.size()) return nullptr;
    const Vertex* q = &list.vertices[c.firstVertex];
    for (const DrawnCopy& d : copies_)
        if (!d.tiles.empty() && d.shows(*c.texture, q, t)) return &d;
    return nullptr;
}

bool GlRenderer::readsIntoCopy(const Texture& tex) const {
    return tex.evicted && pictureSource_ && !askedBack_.count(tex.serial);
}

bool GlRenderer::copyShape(const DrawList& list, const DrawCommand& c, const Target& t, PixelBox& box,
                           bool& covers) const {
    const Texture* tex = c.texture;
    if (!drawnCopies_ || !planning_ || !tex || tex->renderTarget || c.vertexCount != 6 ||
        c.firstVertex + 6 > list.vertices.size() || t.flipY || t.unitsW <= 0.f || t.unitsH <= 0.f ||
        size_t(tex->width) * size_t(tex->height) < kCopyMinTexels)
        return false;
    const Vertex* q = &list.vertices[c.firstVertex];
    const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
    // Upright, and the picture laid along its axes: then the copy is the quad's own pixels.
    if (!sameCorner(q[2], q[3]) || !sameCorner(q[1], q[4]) || bl.x != tl.x || br.x != tr.x || bl.y != br.y ||
        tl.y != tr.y || bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v)
        return false;
    const float sx = float(t.w) / t.unitsW, sy = float(t.h) / t.unitsH;
    const float qx0 = std::min(bl.x, br.x) * sx, qx1 = std::max(bl.x, br.x) * sx;
    const float qy0 = std::min(bl.y, tl.y) * sy, qy1 = std::max(bl.y, tl.y) * sy;
    if (!(qx1 > qx0 && qy1 > qy0)) return false;  // empty, or not a number
    // Clamped to the target before it becomes a whole number: a quad may reach far past it.
    const auto below = [](float v, int hi) { return int(std::floor(std::clamp(v, 0.f, float(hi)))); };
    const auto above = [](float v, int hi) { return int(std::ceil(std::clamp(v, 0.f, float(hi)))); };
    box = {below(qx0, t.w), below(qy0, t.h), above(qx1, t.w), above(qy1, t.h)};
    const size_t held = size_t(tex->storedWidth()) * size_t(tex->storedHeight()) * 4;
    if (box.empty() || double(bytesOf(box)) > kCopyMaxShare * double(held)) return false;
    covers = qx0 <= float(box.x0) && qx1 >= float(box.x1) && qy0 <= float(box.y0) && qy1 >= float(box.y1);
    return true;
}

bool GlRenderer::drawFromCopy(const DrawList& list, uint32_t index, const Target& t, const FramePlan& plan) {
    const DrawCommand& c = list.commands[index];
    auto* tex = const_cast<Texture*>(c.texture);
    // Opaque draws only: the copy holds the very values the frame would (both RGBA8, written
    // unblended). A blended draw from a copy would blend the rounded fragment, and the frame
    // then differs by up to two levels.
    PixelBox box;
    bool covers = false;
    if (plan.modes[index] != DrawMode::Opaque || !copyShape(list, c, t, box, covers)) return false;
    const Vertex* q = &list.vertices[c.firstVertex];
    const float sx = float(t.w) / t.unitsW, sy = float(t.h) / t.unitsH;

    // One copy per place a picture is drawn (two models share their parts' pictures); a copy not
    // yet drawn from this frame is taken over by a quad that moved.
    const auto keyedAs = [&](const DrawnCopy& d) { return d.shows(*tex, q, t); };
    auto it = std::find_if(copies_.begin(), copies_.end(), keyedAs);
    if (it == copies_.end())
        it = std::find_if(copies_.begin(), copies_.end(),
                          [&](const DrawnCopy& d) { return d.serial == tex->serial && d.seen != frames_; });
    bool fresh = false;  // first seen here
    if (it == copies_.end()) {
        if (copies_.size() >= kMaxCopies) return false;
        it = copies_.insert(copies_.end(), DrawnCopy{});
        it->serial = tex->serial;
        fresh = true;
    }
    DrawnCopy& d = *it;
    d.source = tex;
    if (!keyedAs(d)) {
        // Moved, resized or new pixels: the copy no longer shows it.
        releaseCopy(d);
        d.version = tex->version;
        std::memcpy(d.quad, q, sizeof d.quad);
        d.targetW = t.w, d.targetH = t.h, d.unitsW = t.unitsW, d.unitsH = t.unitsH;
        d.box = box;
        d.covers = covers;
        d.keyed = frames_;
    }
    d.seen = frames_;
    if (d.tiles.empty()) {
        // Only a quad still since the frame before is worth a copy, or one first seen here whose
        // picture is not held: made as the picture is read, band by band, it is never held whole.
        const bool stream = fresh && readsIntoCopy(*tex);
        if ((d.keyed == frames_ && !stream) || drawnCopyBytes() + bytesOf(box) > kCopyBudget) {
            d.drawnDirectly = true;
            return false;
        }
        if (!(stream ? streamCopy(list, c, t, d) : makeCopy(list, c, t, d))) {
            releaseCopy(d);
            d.drawnDirectly = true;
            return false;
        }
    }
    // The copy one texel a pixel. Where the quad covered a pixel the copy is opaque (it replaces
    // the pixel as the picture would), elsewhere transparent: blended over unless it covers its
    // whole box.
    setBlending(!d.covers);
    if (!d.covers) applyBlend(BlendFunc::alphaPremultiplied());
    setUvTransform(nullptr);
    useBuffer(quadVbo_);
    const uint32_t pieces = index < plan.pieceCount.size() ? plan.pieceCount[index] : 0;
    for (const DrawnCopy::Tile& tile : d.tiles) {
        if (tile.target.texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, tile.target.texture);
            boundTexture_ = tile.target.texture;
        }
        const float x0 = float(tile.box.x0) / sx, x1 = float(tile.box.x1) / sx, y0 = float(tile.box.y0) / sy,
                    y1 = float(tile.box.y1) / sy;
        const Color4B w = Color4B::white();
        const Vertex verts[6] = {{x0, y0, 0, 0, w}, {x1, y0, 1, 0, w}, {x0, y1, 0, 1, w},
                                 {x0, y1, 0, 1, w}, {x1, y0, 1, 0, w}, {x1, y1, 1, 1, w}};
        glBufferData(GL_ARRAY_BUFFER, sizeof verts, verts, GL_STREAM_DRAW);
        if (pieces > 0) {
            for (uint32_t k = 0; k < pieces; ++k) {
                setPieceShade(plan, plan.pieceFirst[index] + k);
                setScissorBox(plan.pieces[plan.pieceFirst[index] + k]);
                glDrawArrays(GL_TRIANGLES, 0, 6);
            }
            continue;
        }
        if (index < plan.cut.size() && plan.cut[index])
            setScissorBox(plan.boxes[index]);
        else
            setScissor(c, t);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    if (pieces > 0) setShade(1.f);
    return true;
}

bool GlRenderer::makeTiles(DrawnCopy& d) {
    for (const PixelBox& box : tilesOf(d.box)) {
        d.tiles.push_back({Target{}, box});
        Target& copy = d.tiles.back().target;
        if (!ensureTarget(copy, box.x1 - box.x0, box.y1 - box.y0)) return false;
        glBindTexture(GL_TEXTURE_2D, copy.texture);
        boundTexture_ = copy.texture;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return true;
}

void GlRenderer::bindTile(const DrawnCopy::Tile& tile, const Target& t) {
    // The quad as the target would rasterise it, with the target's own transform and viewport
    // size, the viewport moved by whole pixels so that the tile lands on the copy (bound as a
    // target is, so that a software rasteriser finishes the one before).
    bindTarget(tile.target);
    glViewport(-tile.box.x0, -tile.box.y0, t.w, t.h);
    glUniform4f(uXform_, 2.f / t.unitsW, 2.f / t.unitsH, -1.f, -1.f);
}

bool GlRenderer::makeCopy(const DrawList& list, const DrawCommand& c, const Target& t, DrawnCopy& d) {
    const GLuint source = textureFor(c.texture);
    if (!source || (d.tiles.empty() && !makeTiles(d))) return false;
    for (const DrawnCopy::Tile& tile : d.tiles) {
        bindTile(tile, t);
        clearBound(0, 0, 0, 0);
        glBindTexture(GL_TEXTURE_2D, source);
        boundTexture_ = source;
        setBlending(false);
        setUvTransform(c.texture);
        useBuffer(listVbo_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), 6);
    }
    bindTarget(t);
    return true;
}

bool GlRenderer::streamCopy(const DrawList& list, const DrawCommand& c, const Target& t, DrawnCopy& d) {
    auto& tex = *const_cast<Texture*>(c.texture);
    if (!makeTiles(d)) return false;
    for (const DrawnCopy::Tile& tile : d.tiles) {
        bindTarget(tile.target);
        clearBound(0, 0, 0, 0);
    }
    CopyStream stream;
    stream.tex = &tex;
    stream.list = &list;
    stream.command = &c;
    stream.target = t;
    stream.copy = &d;
    stream.drawn.assign(size_t(d.box.y1 - d.box.y0), false);
    stream_ = &stream;
    pictureSource_->restore(tex);
    stream_ = nullptr;
    dropStrip(stream);
    if (stream.whole) return makeCopy(list, c, t, d);  // it came whole after all: copied from it
    bindTarget(t);
    tex.evicted = true;  // its copy holds all that shows of it
    return !stream.failed && std::all_of(stream.drawn.begin(), stream.drawn.end(), [](bool b) { return b; });
}

void GlRenderer::dropStrip(CopyStream& s) {
    if (!s.strip) return;
    if (boundTexture_ == s.strip) boundTexture_ = ~0u;
    if (s.tex->handle == s.strip) s.tex->handle = 0;
    glDeleteTextures(1, &s.strip);
    s.strip = 0;
}

void GlRenderer::streamRows(CopyStream& s, int y, int rows, const uint8_t* pixels) {
    Texture& tex = *s.tex;
    const DrawnCopy& d = *s.copy;
    const int w = tex.storedWidth();
    const size_t rowBytes = size_t(w) * 4;
    if (s.need.empty()) {
        // The picture rows each copy row samples (two, filtered), kept within the stored part as
        // drawing it would clamp them.
        const Vertex* q = &s.list->vertices[s.command->firstVertex];
        const Vertex &bl = q[0], &tl = q[2];
        const double sy = double(s.target.h) / s.target.unitsH;
        const int first = tex.storeY, last = tex.storeY + tex.storedHeight() - 1;
        for (int p = d.box.y0; p < d.box.y1; ++p) {
            const double yu = (p + 0.5) / sy;
            const double v = bl.v + (yu - bl.y) * (double(tl.v) - bl.v) / (double(tl.y) - bl.y);
            const double ty = v * tex.height - 0.5;
            const int lo = int(std::floor(ty - 0.05)), hi = int(std::floor(ty + 0.05)) + 1;
            s.need.push_back({std::clamp(lo, first, last), std::clamp(hi, first, last)});
        }
    }
    // The strip: the rows carried over from the band before, then these.
    const int n = s.carried + rows, s0 = tex.storeY + y - s.carried;
    std::vector<uint8_t>& strip = s.rows;
    strip.resize(size_t(n) * rowBytes);
    std::copy(s.carry.begin(), s.carry.end(), strip.begin());
    std::copy_n(pixels, size_t(rows) * rowBytes, strip.begin() + ptrdiff_t(s.carry.size()));
    glBindTexture(GL_TEXTURE_2D, s.strip);
    boundTexture_ = s.strip;
    // Exactly the strip's rows: at the stored part's first and last row its edge is the part's.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());

    // The copy rows whose samples all lie in the strip, drawn once each, run by run.
    const int saveY = tex.storeY, saveH = tex.storeH;
    tex.storeY = s0, tex.storeH = n;
    setBlending(false);
    setUvTransform(&tex);
    tex.storeY = saveY, tex.storeH = saveH;
    for (size_t k = 0; k < s.drawn.size();) {
        const auto inStrip = [&](size_t r) {
            return !s.drawn[r] && s.need[r].first >= s0 && s.need[r].second < s0 + n;
        };
        if (!inStrip(k)) {
            ++k;
            continue;
        }
        size_t e = k;
        while (e < s.drawn.size() && inStrip(e)) s.drawn[e++] = true;
        const int p0 = d.box.y0 + int(k), p1 = d.box.y0 + int(e);
        for (const DrawnCopy::Tile& tile : d.tiles) {
            const int a = std::max(p0, tile.box.y0), b = std::min(p1, tile.box.y1);
            if (a >= b) continue;
            bindTile(tile, s.target);
            setScissorBox({0, a - tile.box.y0, tile.box.x1 - tile.box.x0, b - tile.box.y0});
            glBindTexture(GL_TEXTURE_2D, s.strip);
            boundTexture_ = s.strip;
            useBuffer(listVbo_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(s.command->firstVertex), 6);
        }
        k = e;
    }
    // A copy row samples two neighbouring rows: the last few go on with the next band.
    constexpr int kCarry = 3;
    s.carried = std::min(kCarry, n);
    s.carry.assign(strip.end() - ptrdiff_t(size_t(s.carried) * rowBytes), strip.end());
}

void GlRenderer::releaseIdleCanvases() {
    constexpr uint64_t kIdleFrames = 60;
    for (const CanvasUse& u : canvases_) {
        Texture& tex = *u.tex;
        // drawnBox width 0: known to be transparent everywhere (negative: anything anywhere).
        if (!tex.handle || tex.drawnBox[2] != 0 || frames_ - u.used <= kIdleFrames) continue;
        releaseGlCopy(tex);
    }
}

void GlRenderer::settleCopies() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->seen == frames_) {
            ++it;
            continue;
        }
        releaseCopy(*it);
        it = copies_.erase(it);
    }
    for (const DrawnCopy& c : copies_) {
        Texture* tex = c.source;
        const bool onlyCopies = std::none_of(copies_.begin(), copies_.end(), [&](const DrawnCopy& d) {
            return d.serial == c.serial && (d.drawnDirectly || d.tiles.empty());
        });
        const auto back = askedBack_.find(c.serial);
        const bool restored = back != askedBack_.end() && frames_ - back->second <= kAskedBackFrames;
        // Drawn only through its copies: the picture's own GL copy can go, and comes back from
        // its file (the texture cache's restore) when a quad moves. Once back, it stays.
        if (onlyCopies && !restored && tex && tex->handle && !tex->evicted && !tex->name.empty() &&
            pictureSource_ && !keepPixels_ && tex->pixels.empty()) {
            deleteGlTexture(*tex);  // its copies serve on
            tex->evicted = true;
        }
    }
    for (DrawnCopy& d : copies_) d.drawnDirectly = false;
    for (auto it = askedBack_.begin(); it != askedBack_.end();)
        it = frames_ - it->second > kAskedBackFrames ? askedBack_.erase(it) : std::next(it);
}

void GlRenderer::setUvTransform(const Texture* tex) {
    // Picture coordinates of the whole picture onto the stored box (identity for the rest).
    float u[4] = {1.f, 1.f, 0.f, 0.f};
    if (tex && tex->storeW > 0 && tex->storeH > 0) {
        // Example: a picture 100 wide with only columns 20 to 70 stored has storeX = 20 and storeW
        // = 50. The scale is 2 and the offset -0.4, so u = 0.2 maps to 0 and u = 0.7 to 1.
        u[0] = float(tex->width) / float(tex->storeW);
        u[1] = float(tex->height) / float(tex->storeH);
        u[2] = -float(tex->storeX) / float(tex->storeW);
        u[3] = -float(tex->storeY) / float(tex->storeH);
    }
    // uvXform_ repeats what the shader uniform holds, so a run of similar textures costs no GL
    // call.
    if (std::equal(u, u + 4, uvXform_)) return;
    std::copy(u, u + 4, uvXform_);
    glUniform4f(uUvXform_, u[0], u[1], u[2], u[3]);
}

void GlRenderer::setPieceShade(const FramePlan& plan, size_t piece) {
    setShade(piece < plan.pieceShade.size() ? plan.pieceShade[piece] : 1.f);
}

void GlRenderer::setShade(float k) {
    if (k == shade_) return;
    shade_ = k;
    glUniform4f(uShade_, k, k, k, 1.f);
}

void GlRenderer::drawTriangles(const std::vector<Vertex>& verts, GLuint texture, BlendFunc blend) {
    if (verts.empty()) return;
    setUvTransform(nullptr);
    bindTarget(frame_);
    if (scissorOn_) glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
    setBlending(true);
    applyBlend(blend);
    useBuffer(quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
}

void GlRenderer::runCanvasPasses(const DrawList& list) {
    for (const CanvasPass& pass : list.canvasPasses) {
        if (!pass.target) continue;
        if (!textureFor(pass.target)) continue;
        Target t = canvasTarget(*pass.target);
        if (!t.fbo) continue;
        bindTarget(t);
        if (pass.clear) {
            const float a = pass.clearColor.a / 255.f;
            clearBound(pass.clearColor.r / 255.f * a, pass.clearColor.g / 255.f * a,
                       pass.clearColor.b / 255.f * a, a);
        }
        drawCommands(list, pass.firstCommand, pass.commandCount, t);
    }
}

void GlRenderer::renderCanvasPasses(const DrawList& list) {
    if (!ok_ || list.canvasPasses.empty()) return;
    ++canvasDraws_;
    uploadVertices(list);
    runCanvasPasses(list);
}

uint64_t GlRenderer::frameContext() const {
    // Anything the list cannot show that changes the picture: sizes, canvases drawn since, a
    // frame texture made anew.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(uint64_t(frame_.w));
    mix(uint64_t(frame_.h));
    uint32_t bits[2];
    std::memcpy(&bits[0], &design_.width, 4);
    std::memcpy(&bits[1], &design_.height, 4);
    mix(bits[0]);
    mix(bits[1]);
    mix(canvasDraws_);
    mix(frameTargets_);
    return h;
}

void GlRenderer::renderFrame(const DrawList& list) {
    if (!ok_) return;

    if (!haveFrame()) setFrameSize(static_cast<int>(design_.width), static_cast<int>(design_.height));
    frame_.unitsW = design_.width;
    frame_.unitsH = design_.height;
    // A frame skipped before whose overlay went unseen may show an overlay that has gone.
    if (skipped_ && !overlaySeen_ && overlayOnFrame_) shownScene_.invalidate();
    overlaySeen_ = false;
    skipped_ = false;
    // Blending that reads the frame's alpha needs a framebuffer that has one; the window's may
    // not (the page's canvas has none).
    if (windowW_ > 0) {
        const bool need = !windowAlpha_ && readsFrameAlpha(list);
        if (need != needsAlpha_) needsAlpha_ = need, fitFrameTarget(frame_.w, frame_.h);
    }
    if (!list.canvasPasses.empty()) {
        uploadVertices(list);
        runCanvasPasses(list);
    }
    // A transition's first frame: whether its outgoing scene is what the last frame showed.
    outStill_ = false;
    if (planning_ && !sceneOut_.fbo)
        for (const ScenePass& pass : list.scenes)
            if (pass.transition != TransitionKind::None && !pass.incoming)
                outStill_ = shownScene_.heldPass(list, pass);
    if (!shownScene_.update(list, frameContext())) {
        // The same picture: drawn only if the overlay turns out to differ.
        skipped_ = true;
        copyScenes(list, lastList_);
        return;
    }
    drawScenes(list);
    if (direct_) copyScenes(list, lastList_);
    shownScene_.setContext(frameContext());
    overlayOnFrame_ = false;
    static const DrawList kNoOverlay;
    shownOverlay_.update(kNoOverlay);
}

namespace {

// The picture rows (of `tex`, [r0, r1)) command `c` can sample within the design area `h` units
// high, with two rows to spare each side for filtering; the whole picture when the quads are not
// upright with level rows. r0 == r1: none shows.
void sampledRows(const DrawList& list, const DrawCommand& c, float areaH, const Texture& tex, int& r0,
                 int& r1) {
    r0 = tex.height, r1 = 0;
    float lo = 0.f, hi = areaH;
    if (c.clip) lo = std::max(lo, c.clipRect.getMinY()), hi = std::min(hi, c.clipRect.getMaxY());
    for (uint32_t k = 0; k < c.vertexCount; k += 6) {
        const Vertex* q = &list.vertices[c.firstVertex + k];
        const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
        if (c.vertexCount % 6 != 0 || !sameCorner(q[2], q[3]) || !sameCorner(q[1], q[4]) || bl.y != br.y ||
            tl.y != tr.y || bl.v != br.v || tl.v != tr.v || bl.y == tl.y) {
            r0 = 0, r1 = tex.height;
            return;
        }
        const float ya = std::max(lo, std::min(bl.y, tl.y)), yb = std::min(hi, std::max(bl.y, tl.y));
        if (ya > yb) continue;
        const auto vAt = [&](float y) { return tl.v + (y - tl.y) * (bl.v - tl.v) / (bl.y - tl.y); };
        const float va = std::min(vAt(ya), vAt(yb)), vb = std::max(vAt(ya), vAt(yb));
        if (!std::isfinite(va) || !std::isfinite(vb)) {
            r0 = 0, r1 = tex.height;
            return;
        }
        const float h = float(tex.height);
        r0 = std::min(r0, int(std::clamp(std::floor(va * h) - 2.f, 0.f, h)));
        r1 = std::max(r1, int(std::clamp(std::ceil(vb * h) + 2.f, 0.f, h)));
    }
    if (r0 >= r1) r0 = r1 = 0;
}

}  // namespace

void GlRenderer::fitBands(const DrawList& list) {
    if (!pictureSource_ || keepPixels_) return;
    struct Need {
        Texture* tex;
        int r0, r1;
        bool copied;  // every draw of it comes from a copy at its drawn size
    };
    std::vector<Need> needs;
    for (size_t k = 0; k < list.scenes.size(); ++k) {
        const ScenePass& pass = list.scenes[k];
        if (k < passDrawn_.size() && !passDrawn_[k]) continue;  // its target holds it already
        const uint32_t end =
            std::min<uint32_t>(pass.firstCommand + pass.commandCount, uint32_t(list.commands.size()));
        for (uint32_t i = pass.firstCommand; i < end; ++i) {
            const DrawCommand& c = list.commands[i];
            if (!c.texture || c.vertexCount == 0 || c.firstVertex + c.vertexCount > list.vertices.size() ||
                !c.texture->bandable())
                continue;
            int r0 = 0, r1 = 0;
            sampledRows(list, c, design_.height, *c.texture, r0, r1);
            auto* tex = const_cast<Texture*>(c.texture);
            // Every scene target has the frame's size and units. A copy serves it, or one will be
            // made as it is read, band by band (drawFromCopy).
            PixelBox box;
            bool covers = false;
            const bool copied =
                servingCopy(list, c, frame_) != nullptr ||
                (readsIntoCopy(*tex) && tex->opaque && list.vertices[c.firstVertex].color.a == 255 &&
                 std::none_of(copies_.begin(), copies_.end(),
                              [&](const DrawnCopy& d) { return d.serial == tex->serial; }) &&
                 copyShape(list, c, frame_, box, covers));
            auto it = std::find_if(needs.begin(), needs.end(), [tex](const Need& n) { return n.tex == tex; });
            if (it == needs.end()) {
                needs.push_back({tex, r0, r1, copied});
                continue;
            }
            it->copied = it->copied && copied;
            if (r0 < r1) it->r0 = it->r0 < it->r1 ? std::min(it->r0, r0) : r0, it->r1 = std::max(it->r1, r1);
        }
    }
    for (const Need& n : needs) {
        Texture& tex = *n.tex;
        if (!tex.evicted && tex.handle) {
            if (!tex.banded) continue;  // held whole
            const int lo = std::max(n.r0, tex.visibleRows[0]), hi = std::min(n.r1, tex.visibleRows[1]);
            if (lo >= hi || (lo >= tex.storeY && hi <= tex.storeY + tex.storeH)) continue;
            // The band moves: the old one goes first, so that two are never held.
            letGo(tex);
        }
        if (!tex.evicted) continue;
        // Rows to spare each way, so that a scroll reads the file again only now and then.
        const int rows = n.r1 - n.r0, spare = std::max(64, rows / 8);
        tex.wantRows[0] = rows > 0 ? std::max(0, n.r0 - spare) : 0;
        tex.wantRows[1] = rows > 0 ? std::min(tex.height, n.r1 + spare) : 1;
        if (n.copied) {
            // Its copies serve: not read, but the rows stay asked for until the frame is drawn,
            // should a draw need the picture after all.
            askedRows_.push_back(&tex);
            continue;
        }
        pictureSource_->restore(tex);
        tex.wantRows[0] = tex.wantRows[1] = 0;
    }
}

void GlRenderer::letGo(Texture& tex) {
    releaseGlCopy(tex);
    tex.evicted = true;
}

void GlRenderer::choosePasses(const DrawList& list) {
    passDrawn_.assign(list.scenes.size(), true);
    frozenOut_ = nullptr;
    bool transition = false;
    for (size_t k = 0; k < list.scenes.size(); ++k) {
        const ScenePass& pass = list.scenes[k];
        if (pass.transition == TransitionKind::None) continue;
        transition = true;
        Target& target = pass.incoming ? sceneIn_ : sceneOut_;
        FrameSignature& held = pass.incoming ? inHeld_ : outHeld_;
        if (!planning_) {
            held.invalidate();
            continue;
        }
        if (!transitionShows(pass)) {
            // Not composed now: drawn again when it is (an outgoing scene never is).
            passDrawn_[k] = false;
            held.invalidate();
            if (!pass.incoming) frozenOut_ = &pass;
            continue;
        }
        const bool changed = held.updatePass(list, pass);
        const bool kept = target.fbo && target.w == frame_.w && target.h == frame_.h;
        passDrawn_[k] = changed || !kept;
        if (pass.incoming) continue;
        // An outgoing scene that stands still is drawn once; the pictures only it draws may go
        // then. On the first frame that is a guess: taken when it stood still the frame before,
        // and for the tile fades, which show it to their end (else both scenes' pictures are
        // held throughout) and whose outgoing scenes stand still as a rule. One that moves keeps
        // them from then on, so that none is read more than once again.
        if (kept && changed) outMoves_ = true;
        if (!outMoves_ && (!passDrawn_[k] || (!kept && (outStill_ || isTileFade(pass.transition)))))
            frozenOut_ = &pass;
    }
    if (!transition) {
        outHeld_.invalidate(), inHeld_.invalidate();
        outMoves_ = false;
    }
    outStill_ = false;
}

void GlRenderer::letGoOfFrozen(const DrawList& list) {
    if (!frozenOut_ || !pictureSource_ || keepPixels_) return;
    // The outgoing scene's target holds its drawing (or it shows no more): the pictures only it
    // draws come back from their files, should it change after all.
    std::unordered_set<const Texture*> needed;
    auto need = [&](uint32_t first, uint32_t count) {
        const uint32_t end = std::min<uint32_t>(first + count, uint32_t(list.commands.size()));
        for (uint32_t i = first; i < end; ++i) needed.insert(list.commands[i].texture);
    };
    for (const ScenePass& pass : list.scenes)
        if (&pass != frozenOut_) need(pass.firstCommand, pass.commandCount);
    for (const CanvasPass& pass : list.canvasPasses) {
        need(pass.firstCommand, pass.commandCount);
        needed.insert(pass.target);
    }
    // Nor what the overlay drawn over the frame showed last (compared, never followed).
    needed.insert(overlayPictures_.begin(), overlayPictures_.end());
    const uint32_t end = std::min<uint32_t>(frozenOut_->firstCommand + frozenOut_->commandCount,
                                            uint32_t(list.commands.size()));
    for (uint32_t i = frozenOut_->firstCommand; i < end; ++i) {
        auto* tex = const_cast<Texture*>(list.commands[i].texture);
        if (!tex || tex->evicted || !tex->handle || tex->renderTarget || needed.count(tex) ||
            !pictureSource_->canRestore(*tex))
            continue;
        letGo(*tex);
    }
}

void GlRenderer::drawScenes(const DrawList& list) {
    drawing_ = true;
    ++frames_;
    choosePasses(list);
    fitBands(list);
    uploadVertices(list);
    const FrameArea area{frame_.w, frame_.h, frame_.unitsW, frame_.unitsH};
    planFrame(list, area, plan_);
    if (!planning_) {
        plan_.modes.assign(plan_.modes.size(), DrawMode::Blended);
        plan_.cut.assign(plan_.cut.size(), false);
        plan_.pieceCount.assign(plan_.pieceCount.size(), 0);
        plan_.pieceShade.clear();
    }

    bindTarget(frame_);
    clearBound(0, 0, 0, 1);

    auto plain = [&](const ScenePass& pass) {
        bindTarget(frame_);
        drawCommands(list, pass.firstCommand, pass.commandCount, frame_, &plan_);
    };
    // A transition: its outgoing and incoming passes go into their own textures first.
    bool transition = false;
    forEachPassGroup(list.scenes, plain, [&](const ScenePass* out, const ScenePass* in) {
        transition = true;
        // A tile fade shows the incoming scene whole beneath the outgoing one's tiles: drawn
        // straight into the frame, it needs no texture of its own (a screen's worth less held
        // while both scenes' pictures are).
        const bool inFrame = in && isTileFade(in->transition);
        for (auto [scene, target] : {std::pair{out, &sceneOut_}, std::pair{in, &sceneIn_}}) {
            // The outgoing scene's pictures go before the incoming one's are read.
            if (scene == in) letGoOfFrozen(list);
            if (!scene) continue;
            if (scene == in && inFrame) {
                target = &frame_;
            } else {
                if (!passDrawn_[size_t(scene - list.scenes.data())]) continue;
                ensureTarget(*target, frame_.w, frame_.h);
                target->unitsW = design_.width;
                target->unitsH = design_.height;
            }
            bindTarget(*target);
            clearBound(0, 0, 0, 1);
            drawCommands(list, scene->firstCommand, scene->commandCount, *target, &plan_);
        }
        composeTransition(in ? *in : *out, out != nullptr, in != nullptr, inFrame);
    });
    settleCopies();
    for (Texture* tex : askedRows_) tex->wantRows[0] = tex->wantRows[1] = 0;
    askedRows_.clear();
    releaseIdleCanvases();
    // Two screens' worth, drawn only while a transition runs: not held between transitions.
    if (!transition) {
        releaseTarget(sceneOut_);
        releaseTarget(sceneIn_);
    }
    frameChanged_ = true;
    backHolds_ = direct_;
    drawing_ = false;
    // Offscreen runs never swap: waiting here keeps a software GL from queueing frame after
    // frame (and their buffers) while the game runs ahead of the clock.
    if (finishFrames_)
        glFinish();
    else
        glFlush();
}

void GlRenderer::drawOverlay(const DrawList& list) {
    if (list.commands.empty()) return;
    uploadVertices(list);
    bindTarget(frame_);
    drawCommands(list, 0, static_cast<uint32_t>(list.commands.size()), frame_);
    overlayPictures_.clear();
    for (const DrawCommand& c : list.commands) overlayPictures_.push_back(c.texture);
    if (direct_ && &list != &lastOverlay_) copyScenes(list, lastOverlay_);
    overlayOnFrame_ = true;
    frameChanged_ = true;
}

void GlRenderer::renderOverlay(const DrawList& list) {
    if (!ok_ || !haveFrame()) return;
    overlaySeen_ = true;
    const bool newOverlay = shownOverlay_.update(list);
    if (skipped_) {
        if (!newOverlay) return;  // the same scenes under the same overlay: all still there
        // The overlay changed over unchanged scenes: the scenes again, then the new overlay.
        drawScenes(lastList_);
        skipped_ = false;
        overlayOnFrame_ = false;
    }
    drawOverlay(list);
}

void GlRenderer::settleOverlay() {
    if (!skipped_ || overlaySeen_ || !overlayOnFrame_) return;
    drawScenes(lastList_);
    skipped_ = false;
    overlayOnFrame_ = false;
    static const DrawList kNoOverlay;
    shownOverlay_.update(kNoOverlay);
}

void GlRenderer::redrawShown() {
    const bool overlay = overlayOnFrame_;
    drawScenes(lastList_);
    overlayOnFrame_ = false;
    if (overlay) drawOverlay(lastOverlay_);
}

void GlRenderer::present(int drawableWidth, int drawableHeight) {
    if (!ok_ || !haveFrame()) return;
    settleOverlay();
    if (direct_) {
        // The frame is in the back buffer already, unless a swap took it (the window uncovered,
        // say): then it is drawn again. A drawable that is no longer the frame's size gets the
        // copy from the next frame on (the platform tells the new size before drawing).
        if (!backHolds_) redrawShown();
        backHolds_ = false;  // the swap that follows leaves the back buffer undefined
        frameChanged_ = false;
        skipped_ = false;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    if (scissorOn_) glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    glUniform4f(uXform_, 2.f, 2.f, -1.f, -1.f);  // unit square → whole window
    setUvTransform(nullptr);
    const Color4B w = Color4B::white();
    const Vertex quad[6] = {{0, 0, 0, 0, w}, {1, 0, 1, 0, w}, {0, 1, 0, 1, w},
                            {0, 1, 0, 1, w}, {1, 0, 1, 0, w}, {1, 1, 1, 1, w}};
    glBindTexture(GL_TEXTURE_2D, frame_.texture);
    boundTexture_ = frame_.texture;
    // A plain copy: no blending.
    setBlending(false);
    useBuffer(quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    frameChanged_ = false;
    skipped_ = false;
}

// --- read-back -------------------------------------------------------------------------------

bool GlRenderer::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ok_ || !haveFrame()) return false;
    settleOverlay();
    // Drawn straight into the window and swapped since: the frame is drawn again to be read (and
    // so is shown again by the next swap, the same picture).
    if (direct_ && !backHolds_) redrawShown();
    width = frame_.w;
    height = frame_.h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    flipRows(rgba, width, height);
    // What the window shows is opaque, whatever blending did to the alpha channel (and the
    // window's framebuffer may have none).
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::readTexture(const Texture& tex, std::vector<uint8_t>& rgba) {
    if (!ok_) return false;
    // Makes sure the GL texture exists, so a picture that was never drawn can be read too.
    const GLuint name = textureFor(&tex);
    if (!name) return false;
    GLuint fbo = static_cast<GLuint>(tex.handle2);
    GLuint temp = 0;
    // GLES 2 reads pixels only from a framebuffer, so a picture without one gets a temporary
    // framebuffer for this read. A canvas uses its own.
    if (!fbo) {
        glGenFramebuffers(1, &temp);
        glBindFramebuffer(GL_FRAMEBUFFER, temp);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        fbo = temp;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    bool done = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (done) {
        // Stored top row first (pictures as decoded, canvases drawn flipped), so no flip here.
        rgba.resize(static_cast<size_t>(tex.width) * tex.height * 4);
        glReadPixels(0, 0, tex.width, tex.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    if (temp) glDeleteFramebuffers(1, &temp);
    return done;
}

}  // namespace eng
