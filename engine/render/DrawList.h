// What a frame draws, independent of any graphics API: textured triangles with blend and clip,
// grouped per scene pass, plus the render-to-texture canvas passes that must run before them.
// The engine builds it; a renderer (GLES 2 on desktop and web, none headless) executes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;
class PictureSource;

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;  // textures are premultiplied
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaPremultiplied() {
        return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    // Removes destination in proportion to source alpha, adds no colour.
    static constexpr BlendFunc erase() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }
};

// Design-frame (or canvas-pixel) position, texture coordinate, premultiplied vertex colour.
struct Vertex {
    float x, y;
    float u, v;
    Color4B color;
};

struct DrawCommand {
    const Texture* texture = nullptr;  // null: untextured (solid colour)
    BlendFunc blend;
    uint32_t firstVertex = 0;  // triangles: 3 vertices each
    uint32_t vertexCount = 0;
    bool clip = false;  // scissor to clipRect (design units)
    Rect clipRect;
};

// Where a drawing goes and how it is composed with the others.
enum class TransitionKind : uint8_t {
    None,
    Fade,         // through a colour
    FadeUp,       // tiles fading in upwards
    ZoomFlip,     // flip about the vertical axis with a zoom
    RotoZoom,     // the old scene spins away shrinking, the new one spins in
    FadeTilesTR,  // tiles fading towards the top-right corner
    FadeTilesBL,  // tiles fading towards the bottom-left corner
};

// One scene drawn as one layer of the frame. Outside a transition a frame has one pass per
// visible scene of the stack (a pushed scene draws over the paused one beneath it).
struct ScenePass {
    uint32_t firstCommand = 0;
    uint32_t commandCount = 0;
    TransitionKind transition = TransitionKind::None;
    bool incoming = false;  // during a transition: the scene coming in (else going out)
    float progress = 0.f;   // 0..1 through the transition
    Color3B fadeColor = Color3B::black();
};

// A drawing into a canvas texture; run in order before the frame's scene passes.
struct CanvasPass {
    Texture* target = nullptr;
    bool clear = false;
    Color4B clearColor{0, 0, 0, 0};
    uint32_t firstCommand = 0;
    uint32_t commandCount = 0;
};

struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<DrawCommand> commands;
    std::vector<ScenePass> scenes;
    std::vector<CanvasPass> canvasPasses;
    // Commands before this index are closed: new vertices never batch into them (a new scene or
    // canvas pass began).
    size_t batchStart = 0;

    void clear() {
        vertices.clear();
        commands.clear();
        scenes.clear();
        canvasPasses.clear();
        batchStart = 0;
    }
    // Closes the current batch so the next drawing starts a new command.
    void closeBatch() { batchStart = commands.size(); }
    // Appends two triangles for a quad given its four corners (bl, br, tl, tr) and uv box; v0 is
    // the picture's top edge (pixels are stored top row first), v1 its bottom edge.
    void addQuad(const Texture* tex, BlendFunc blend, const Vec2 corners[4], float u0, float v0, float u1,
                 float v1, Color4B color, const Rect* clip);
    void addTriangles(const Texture* tex, BlendFunc blend, const Vertex* verts, uint32_t count,
                      const Rect* clip);
};

// Executes draw lists. The headless build uses a renderer that does nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Called when a texture is created (pixels ready) and when it is destroyed. Called again
    // for the same texture when its pixels change (a label's text): `version` is bumped then.
    virtual void textureCreated(Texture& tex) {}
    virtual void textureDestroyed(Texture& tex) {}
    // Whether the engine must keep a picture's pixels once textureCreated has taken them (false
    // for a renderer that holds its own copy and needs none; see Texture::staging).
    virtual bool keepsPixels() const { return true; }
    // Whether a texture may be created without pixels (staging null) and then filled band by
    // band with textureRows: rows [y, y + rows) of its stored part, top row first.
    virtual bool fillsByRows() const { return false; }
    virtual void textureRows(Texture& tex, int y, int rows, const uint8_t* pixels) {}
    // Whether a picture whose copy was dropped (Texture::evicted) is asked back from the picture
    // source just before it is drawn; only then may the engine drop copies at all.
    virtual bool restoresPictures() const { return false; }
    virtual void setPictureSource(PictureSource* source) { pictureSource_ = source; }
    // Runs pending canvas passes immediately (canvas "render at once").
    virtual void renderCanvasPasses(const DrawList& list) {}
    virtual void renderFrame(const DrawList& list) {}
    // Draws extra commands (design units) over the last frame, e.g. placeholders for ads.
    virtual void renderOverlay(const DrawList& list) {}
    // RGBA8 pixels of the last frame, top row first; empty when the renderer cannot read back.
    virtual bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) { return false; }
    // RGBA8 pixels of a canvas texture, top row first.
    virtual bool readTexture(const Texture& tex, std::vector<uint8_t>& rgba) { return false; }

protected:
    PictureSource* pictureSource_ = nullptr;
};

// A renderer that hands every call to another: wrappers override only what they add.
class ForwardingRenderer : public Renderer {
public:
    explicit ForwardingRenderer(Renderer& inner) : inner_(inner) {}
    void textureCreated(Texture& tex) override { inner_.textureCreated(tex); }
    void textureDestroyed(Texture& tex) override { inner_.textureDestroyed(tex); }
    bool keepsPixels() const override { return inner_.keepsPixels(); }
    bool fillsByRows() const override { return inner_.fillsByRows(); }
    void textureRows(Texture& tex, int y, int rows, const uint8_t* pixels) override {
        inner_.textureRows(tex, y, rows, pixels);
    }
    bool restoresPictures() const override { return inner_.restoresPictures(); }
    void setPictureSource(PictureSource* source) override { inner_.setPictureSource(source); }
    void renderCanvasPasses(const DrawList& list) override { inner_.renderCanvasPasses(list); }
    void renderFrame(const DrawList& list) override { inner_.renderFrame(list); }
    void renderOverlay(const DrawList& list) override { inner_.renderOverlay(list); }
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height) override {
        return inner_.readFrame(rgba, width, height);
    }
    bool readTexture(const Texture& tex, std::vector<uint8_t>& rgba) override {
        return inner_.readTexture(tex, rgba);
    }

protected:
    Renderer& inner_;
};

}  // namespace eng
