// Decoded pictures (stb_image, premultiplied RGBA8) and the texture cache keyed by file name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Renderer;

class Texture {
public:
    std::string name;  // file name it was loaded from ("" for canvases and labels)
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // premultiplied RGBA8, top row first; may be empty for render targets
    bool renderTarget = false;
    uintptr_t handle = 0;   // renderer's own id (GL texture name)
    uintptr_t handle2 = 0;  // renderer's second id (GL framebuffer of a render target)
    uint64_t version = 0;   // bumped when pixels change (labels)
};

class TextureCache {
public:
    // Loads (once) a picture found through Files; null when the file is missing or unreadable
    // (one warning line per file name, never a crash).
    Texture* get(const std::string& file);
    bool contains(const std::string& file) const;
    // A texture owned by the cache but not named by a file (labels, canvases).
    Texture* createOwned(int width, int height, bool renderTarget);
    void destroyOwned(Texture* tex);
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void clear();
    ~TextureCache();

private:
    std::unordered_map<std::string, std::unique_ptr<Texture>> byName_;
    std::unordered_map<std::string, bool> missing_;
    std::vector<std::unique_ptr<Texture>> owned_;
    Renderer* renderer_ = nullptr;
};

}  // namespace eng
