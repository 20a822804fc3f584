// The OpenGL ES 2 renderer: executes the engine's draw lists (scene passes, transitions, canvas
// passes) with the subset of GLES 2 that WebGL 1 also has, so desktop and browser share it.
//
// A frame is drawn into an offscreen frame texture of the game's frame size; the platform then
// presents it scaled to its window, and screenshots read it back, so the window and headless
// pictures are the same. Textures are premultiplied RGBA8 throughout.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawPlan.h"

namespace eng {

class GlRenderer : public Renderer {
public:
    // Needs a current GLES 2 (or WebGL 1) context; ok() tells whether set-up succeeded.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return ok_; }

    // Frame size in pixels and the design frame the draw lists are written in (exact fit:
    // the design frame covers the whole frame).
    void setFrameSize(int width, int height);
    void setDesignSize(Size design) { design_ = design; }
    int frameWidth() const { return frame_.w; }
    // Whether textures keep their pixels in memory once uploaded (off by default: GL holds the
    // copy that is drawn). Keep them where the GL context can be lost (WebGL) and re-uploaded.
    void setKeepPixels(bool keep) { keepPixels_ = keep; }
    bool keepsPixels() const override { return keepPixels_; }
    // Whether each frame waits for its drawing to finish: for offscreen runs, where no swap
    // paces the GL and a software GL would otherwise queue frames and their buffers.
    void setFinishFrames(bool finish) { finishFrames_ = finish; }
    // Whether drawing is finished before another framebuffer is bound (on by itself on Mesa's
    // software rasterisers, where it is what lets the pictures let go of be freed).
    void setFinishAtTargetSwitch(bool finish) { finishAtSwitch_ = finish; }
    bool finishesAtTargetSwitch() const { return finishAtSwitch_; }
    int frameHeight() const { return frame_.h; }

    void textureCreated(Texture& tex) override;
    bool fillsByRows() const override { return true; }
    bool restoresPictures() const override { return true; }
    void textureRows(Texture& tex, int y, int rows, const uint8_t* pixels) override;
    void textureDestroyed(Texture& tex) override;
    void renderCanvasPasses(const DrawList& list) override;
    void renderFrame(const DrawList& list) override;
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool readTexture(const Texture& tex, std::vector<uint8_t>& rgba) override;

    // A frame that would draw the same picture as the one the frame texture holds (the same draw
    // list, pictures, canvases, overlay and sizes) is not drawn again: renderFrame and
    // renderOverlay then make no GL call, and frameChanged() stays false.
    void renderOverlay(const DrawList& list) override;
    // Copies the last frame to the default framebuffer of the given size (the window).
    void present(int drawableWidth, int drawableHeight);
    // Whether the frame texture has been drawn since the last present(): a window whose picture
    // is still on screen need not present (nor swap) again.
    bool frameChanged() const { return frameChanged_; }
    // How the last frame drawn was planned (hidden and opaque commands).
    const FramePlan& lastPlan() const { return plan_; }
    // Off: every command is drawn blended as listed (the same picture, more work; for checks).
    void setPlanning(bool on) { planning_ = on; }
    // Whether the two textures a transition draws its scenes into are held (only from a
    // transition's first frame to the first frame drawn after it).
    bool holdsTransitionTargets() const { return sceneOut_.fbo || sceneIn_.fbo; }

private:
    // Where drawing goes: a framebuffer of `w` × `h` pixels showing `unitsW` × `unitsH` units.
    struct Target {
        unsigned fbo = 0;
        unsigned texture = 0;
        int w = 0, h = 0;
        float unitsW = 0.f, unitsH = 0.f;
        bool flipY = false;  // canvases store their top row first, like decoded pictures
    };

    void bindTarget(const Target& t);
    void uploadVertices(const DrawList& list);
    // `plan` (null: draw every command blended as listed) says what to skip and what is opaque.
    void drawCommands(const DrawList& list, uint32_t first, uint32_t count, const Target& t,
                      const FramePlan* plan = nullptr);
    void drawScenes(const DrawList& list);
    // Gives each tall picture the frame draws the rows its draws can sample (Texture::banded).
    void fitBands(const DrawList& list);
    void drawOverlay(const DrawList& list);
    // A skipped frame whose overlay was drawn last time but not this time: draw it bare.
    void settleOverlay();
    void setBlending(bool on);
    uint64_t frameContext() const;
    void runCanvasPasses(const DrawList& list);
    // Draws a transition's outgoing and incoming scene textures onto the frame.
    void composeTransition(const ScenePass& pass, bool haveOut, bool haveIn);
    // Draws compose triangles (design units) onto the frame target.
    void drawTriangles(const std::vector<Vertex>& verts, unsigned texture, BlendFunc blend);
    void useBuffer(unsigned vbo);

    unsigned textureFor(const Texture* tex);
    // Maps the whole picture's coordinates onto the part of it that is stored.
    void setUvTransform(const Texture* tex);
    unsigned createTexture(int w, int h, const uint8_t* pixels);
    bool ensureTarget(Target& t, int w, int h);
    void releaseTarget(Target& t);
    Target canvasTarget(const Texture& tex);
    void applyBlend(BlendFunc b);
    void releasePixels(Texture& tex) const;
    void setScissor(const DrawCommand& c, const Target& t);
    void setScissorBox(const PixelBox& box);

    bool ok_ = false;
    bool keepPixels_ = false;
    bool finishFrames_ = false;
    bool finishAtSwitch_ = false;
    unsigned program_ = 0;
    int uXform_ = -1, uTex_ = -1, uUvXform_ = -1;
    float uvXform_[4] = {1.f, 1.f, 0.f, 0.f};  // last value given to uUvXform
    unsigned listVbo_ = 0, quadVbo_ = 0;
    unsigned white_ = 0;
    Size design_{640.f, 1136.f};
    Target frame_;
    Target sceneOut_, sceneIn_;
    Target bound_;                                     // the target drawing goes to now
    std::unordered_map<unsigned, uint64_t> versions_;  // GL texture → uploaded Texture::version
    std::vector<Vertex> scratch_;
    unsigned boundVbo_ = 0;

    // Cached GL state (avoids redundant calls in long command lists).
    unsigned boundTexture_ = ~0u;
    BlendFunc blend_{BlendFactor::Zero, BlendFactor::Zero};
    bool blendKnown_ = false;
    bool scissorOn_ = false;
    bool blendOn_ = true;
    bool planning_ = true;
    bool drawing_ = false;  // within drawScenes

    // What the frame texture holds, to skip frames that would draw it again.
    FramePlan plan_;
    FrameSignature shownScene_, shownOverlay_;
    // This frame's list when its drawing was skipped, copied (a caller's list need not outlive
    // renderFrame): drawn after all if the overlay turns out to differ.
    bool skipped_ = false;
    DrawList skippedList_;
    bool overlayOnFrame_ = false;  // the frame texture holds an overlay over its scenes
    bool overlaySeen_ = false;     // renderOverlay ran since the last renderFrame
    bool frameChanged_ = false;
    uint64_t canvasDraws_ = 0;   // canvas drawing: a canvas the frame shows may look different
    uint64_t frameTargets_ = 0;  // frame texture made anew: its picture is gone
};

}  // namespace eng
