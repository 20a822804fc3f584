// A render-to-texture canvas: begin(), draw nodes into it, end(); clear(). Drawing is handed to
// the renderer at once (end() renders immediately), so every stroke shows in the next frame.
// The canvas is itself a node that shows its texture, centred on its position.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Canvas : public Node {
public:
    static Ref<Canvas> create(int width, int height);
    ~Canvas() override;

    void begin();
    // Draws `node` with its own node-to-parent transform (as if its parent were the canvas
    // origin), honouring each sprite's blend function.
    void drawNode(Node* node);
    void end();
    void clear(Color4B color = {0, 0, 0, 0});
    bool isDrawing() const { return drawing_; }
    Texture* getTexture() const { return texture_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Number of draw operations recorded so far (for tests of the headless build).
    size_t drawCount() const { return drawCount_; }

    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;

private:
    // Widens the texture's drawn box by what the commands from `firstCommand` (vertices from
    // `firstVertex`) draw.
    void growDrawnBox(size_t firstCommand, size_t firstVertex);

    Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool drawing_ = false;
    size_t drawCount_ = 0;
    DrawList pending_;
};

}  // namespace eng
