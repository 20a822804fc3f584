// The OpenGL ES 2 renderer: executes the engine's draw lists (scene passes, transitions, canvas
// passes) with the subset of GLES 2 that WebGL 1 also has, so desktop and browser share it.
//
// A frame is drawn straight into the window's framebuffer when the window is the frame's size
// (the usual case, and the page's canvas); otherwise (offscreen runs, a window of another size)
// into a frame texture of the game's frame size, which the platform presents scaled to its
// window. Screenshots read back whichever holds the frame, so the window and headless pictures
// are the same. Textures are premultiplied RGBA8 throughout.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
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
    // The size of the framebuffer the frame is shown in (the window's drawable, the page's
    // canvas); 0 x 0, the default, for none (offscreen). While it is the frame's size, frames are
    // drawn straight into it: no frame texture and no copy.
    void setWindowSize(int width, int height);
    bool drawsToWindow() const { return direct_; }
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
    // Makes the last frame ready in the default framebuffer of the given size (the window), for
    // the swap that must follow: copied from the frame texture, or, drawn straight into the
    // window, drawn again if the buffer has been swapped since.
    void present(int drawableWidth, int drawableHeight);
    // Whether the frame has been drawn since the last present(): a window whose picture is still
    // on screen need not present (nor swap) again.
    bool frameChanged() const { return frameChanged_; }
    // How the last frame drawn was planned (hidden and opaque commands).
    const FramePlan& lastPlan() const { return plan_; }
    // Off: every command is drawn blended as listed (the same picture, more work; for checks).
    void setPlanning(bool on) { planning_ = on; }
    // A large opaque picture drawn minified and opaque by an upright quad that stays where it is
    // (a full-screen background on a small screen) is drawn once into a copy of its drawn pixel
    // size, with the same sampling, and then from the copy, one texel a pixel; while the copy
    // serves, the picture's own copy is let go (it comes back from its file when the quad moves,
    // and then stays). Planned frames only.
    void setDrawnSizeCopies(bool on);
    // The bytes the copies take now, and how many of them serve.
    size_t drawnCopyBytes() const;
    size_t drawnCopies() const;
    // How many of the textures a transition draws its scenes into are held (each from the first
    // frame of a transition that draws its scene to the first frame drawn after it; a tile fade
    // draws its incoming scene straight into the frame).
    size_t transitionTargets() const { return size_t(sceneOut_.fbo != 0) + size_t(sceneIn_.fbo != 0); }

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
    // Which of the frame's scene passes are drawn (passDrawn_): a transition's scene is not
    // drawn while its composition does not show it, nor again into a target that holds it.
    void choosePasses(const DrawList& list);
    // Lets go of the pictures of the outgoing scene of a transition that were drawn only by it,
    // once its target holds what it shows (frozenOut_).
    void letGoOfFrozen(const DrawList& list);
    // Gives a picture's GL copy back (it comes back through the picture source when drawn).
    void letGo(Texture& tex);
    // Deletes a texture's GL texture (and a canvas's framebuffer) and the copies made of it at
    // their drawn size.
    void releaseGlCopy(Texture& tex);
    // Deletes a texture's own GL texture alone.
    void deleteGlTexture(Texture& tex);
    void drawOverlay(const DrawList& list);
    // A skipped frame whose overlay was drawn last time but not this time: draw it bare.
    void settleOverlay();
    void setBlending(bool on);
    uint64_t frameContext() const;
    bool haveFrame() const { return frame_.w > 0; }
    // The frame texture, or none while the window is the frame's size.
    void fitFrameTarget(int width, int height);
    // Drawn straight into the window, the frame on screen is drawn again from its lists (a
    // swapped back buffer holds nothing to read or show).
    void redrawShown();
    void runCanvasPasses(const DrawList& list);
    // Draws a transition's outgoing and incoming scene textures onto the frame; `inDrawn`: the
    // incoming scene is in the frame already (a tile fade draws it there).
    void composeTransition(const ScenePass& pass, bool haveOut, bool haveIn, bool inDrawn = false);
    // Draws compose triangles (design units) onto the frame target.
    void drawTriangles(const std::vector<Vertex>& verts, unsigned texture, BlendFunc blend);
    void useBuffer(unsigned vbo);

    unsigned textureFor(const Texture* tex);
    // Maps the whole picture's coordinates onto the part of it that is stored.
    void setUvTransform(const Texture* tex);
    // The factor the next draws' colours (not their alpha) are scaled by (FramePlan::pieceShade).
    void setShade(float k);
    void setPieceShade(const FramePlan& plan, size_t piece);
    unsigned createTexture(int w, int h, const uint8_t* pixels);
    bool ensureTarget(Target& t, int w, int h);
    void releaseTarget(Target& t);
    // Clears the bound target whole (scissor off) to a premultiplied colour.
    void clearBound(float r, float g, float b, float a);
    Target canvasTarget(const Texture& tex);
    void applyBlend(BlendFunc b);
    void releasePixels(Texture& tex) const;
    void setScissor(const DrawCommand& c, const Target& t);
    void setScissorBox(const PixelBox& box);
    struct DrawnCopy;
    struct CopyStream;
    // Whether command `c` drawn into `t` may come from a copy at its drawn size (the shape, the
    // size, the share of the picture's bytes): the target pixels it covers, and whether it
    // covers all of them.
    bool copyShape(const DrawList& list, const DrawCommand& c, const Target& t, PixelBox& box,
                   bool& covers) const;
    // Draws command `index` (planned Opaque) from its picture's copy at its drawn size when it
    // has one that fits; false when it is to be drawn as listed.
    bool drawFromCopy(const DrawList& list, uint32_t index, const Target& t, const FramePlan& plan);
    // Renders the copy of `c`'s picture as `c` draws it into `t`, over target pixels `d.box`.
    bool makeCopy(const DrawList& list, const DrawCommand& c, const Target& t, DrawnCopy& d);
    // The same copy made as the picture is read (it is not held): each band of rows the picture
    // source hands over draws the copy rows that sample only it, and is then let go.
    bool streamCopy(const DrawList& list, const DrawCommand& c, const Target& t, DrawnCopy& d);
    void streamRows(CopyStream& s, int y, int rows, const uint8_t* pixels);
    void dropStrip(CopyStream& s);
    // Whether a copy of `tex` made where it is first seen would be made as it is read: it is not
    // held, and it was not asked back lately (a picture that moves is read whole).
    bool readsIntoCopy(const Texture& tex) const;
    bool makeTiles(DrawnCopy& d);
    void releaseCopy(DrawnCopy& d);
    // The copy that shows command `c` as drawn into `t` now, if one serves.
    const DrawnCopy* servingCopy(const DrawList& list, const DrawCommand& c, const Target& t) const;
    // After a frame: copies not drawn in it go; pictures drawn only through their copies are let go.
    void settleCopies();
    // Gives back the GL texture of every canvas that holds nothing (transparent throughout)
    // and has been neither drawn nor drawn into for a second of drawn frames: it is made again,
    // transparent, when it is next used.
    void releaseIdleCanvases();

    bool ok_ = false;
    bool keepPixels_ = false;
    bool finishFrames_ = false;
    bool finishAtSwitch_ = false;
    unsigned program_ = 0;
    int uXform_ = -1, uTex_ = -1, uUvXform_ = -1, uShade_ = -1;
    float uvXform_[4] = {1.f, 1.f, 0.f, 0.f};  // last value given to uUvXform
    float shade_ = 1.f;                        // last value given to uShade (its colour part)
    unsigned listVbo_ = 0, quadVbo_ = 0;
    unsigned white_ = 0;
    Size design_{640.f, 1136.f};
    Target frame_;
    Target sceneOut_, sceneIn_;
    // What each transition target holds, and this frame's choice of passes to draw.
    FrameSignature outHeld_, inHeld_;
    std::vector<bool> passDrawn_;
    const ScenePass* frozenOut_ = nullptr;
    bool outStill_ = false;                            // the outgoing scene is what the frame before showed
    bool outMoves_ = false;                            // the outgoing scene changed during this transition
    std::vector<const Texture*> overlayPictures_;      // what the last overlay drew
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
    // renderFrame): drawn after all if the overlay turns out to differ. Drawing straight into
    // the window, every frame's list and overlay are kept, to draw the frame on screen again.
    bool skipped_ = false;
    DrawList lastList_;
    DrawList lastOverlay_;
    int windowW_ = 0, windowH_ = 0;
    bool windowAlpha_ = false;     // the window's framebuffer has an alpha channel
    bool needsAlpha_ = false;      // this frame's blending reads the frame's alpha
    bool direct_ = false;          // the frame is drawn into the window's framebuffer
    bool backHolds_ = false;       // ... and its back buffer holds the frame (not swapped since)
    bool overlayOnFrame_ = false;  // the frame texture holds an overlay over its scenes
    bool overlaySeen_ = false;     // renderOverlay ran since the last renderFrame
    bool frameChanged_ = false;
    // A picture's copy at its drawn size: what it was made from (the picture by serial and
    // version, the quad's vertices, the target's size) and the target pixels it covers.
    struct DrawnCopy {
        uint64_t serial = 0, version = 0;
        Vertex quad[6] = {};
        int targetW = 0, targetH = 0;
        float unitsW = 0.f, unitsH = 0.f;
        PixelBox box;
        // The copy in tiles of at most kCopyTileSide pixels a side (a half-precision texture
        // coordinate tells that many texels apart): none until the quad has been seen still for
        // a frame.
        struct Tile {
            Target target;
            PixelBox box;
        };
        std::vector<Tile> tiles;
        bool covers = false;  // the quad covers every pixel of `box`: the copy is opaque throughout
        uint64_t seen = 0;    // the last frame that drew the quad as keyed
        uint64_t keyed = 0;   // the frame the key was taken
        Texture* source = nullptr;
        bool drawnDirectly = false;  // the picture was also drawn as listed this frame
        // Whether it is the copy of `tex` drawn by quad `q` (six vertices) into `t`.
        bool shows(const Texture& tex, const Vertex* q, const Target& t) const;
    };
    std::vector<DrawnCopy> copies_;
    void bindTile(const DrawnCopy::Tile& tile, const Target& t);
    // A copy being made as its picture is read (streamCopy).
    struct CopyStream {
        Texture* tex = nullptr;
        const DrawList* list = nullptr;
        const DrawCommand* command = nullptr;
        Target target;
        DrawnCopy* copy = nullptr;
        unsigned strip = 0;  // GL texture the bands pass through
        bool whole = false;  // the picture came whole after all
        bool failed = false;
        std::vector<std::pair<int, int>> need;  // per copy row: the picture rows it samples
        std::vector<bool> drawn;                // per copy row
        std::vector<uint8_t> carry;             // the last rows of the band before
        std::vector<uint8_t> rows;              // the strip's rows, handed to GL
        int carried = 0;
    };
    CopyStream* stream_ = nullptr;
    // Pictures asked back after being let go for their copies (by serial), and the last frame
    // one was drawn as listed: it stays until its copies alone have served it for
    // kAskedBackFrames (a picture that keeps moving is not read again and again; one drawn in
    // two places for a moment, as a transition's two scenes may, is not held for good).
    static constexpr uint64_t kAskedBackFrames = 60;
    std::unordered_map<uint64_t, uint64_t> askedBack_;
    // Tall pictures whose rows fitBands asked for but did not read, as their copies serve.
    std::vector<Texture*> askedRows_;
    // The canvases (render targets) the renderer was given, and the frame each was last used.
    struct CanvasUse {
        Texture* tex = nullptr;
        uint64_t used = 0;
    };
    std::vector<CanvasUse> canvases_;
    bool drawnCopies_ = true;
    uint64_t frames_ = 0;
    uint64_t canvasDraws_ = 0;   // canvas drawing: a canvas the frame shows may look different
    uint64_t frameTargets_ = 0;  // frame texture made anew: its picture is gone
};

}  // namespace eng
