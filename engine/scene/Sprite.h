// A textured quad. Content size is the picture's pixel size; an empty sprite, or one whose
// picture is missing, has size 0 (a missing file logs one warning, never crashes).
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class Sprite : public Node {
public:
    static Ref<Sprite> create();                         // empty sprite, no picture
    static Ref<Sprite> create(const std::string& file);  // picture by file name
    bool init() override;
    bool initWithFile(const std::string& file);

    // Replaces the picture and resets the content size to it ("" clears it).
    void setTexture(const std::string& file);
    void setTexture(Texture* tex);  // a texture not from a file (canvas, label)
    Texture* getTexture() const { return texture_; }
    const std::string& getTextureFile() const { return file_; }

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;

protected:
    Texture* texture_ = nullptr;
    std::shared_ptr<Texture> held_;  // keeps a cached picture alive while shown here
    std::string file_;
    BlendFunc blend_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
