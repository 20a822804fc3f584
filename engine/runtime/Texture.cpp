// Texture cache: pictures decoded once with stb_image and premultiplied; render targets and
// label pictures owned by the cache.
#include "engine/runtime/Texture.h"

#include "engine/runtime/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/runtime/Engine.h"

namespace eng {

namespace {

void premultiply(std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        if (a == 255) continue;
        px[i] = static_cast<uint8_t>((px[i] * a + 127) / 255);
        px[i + 1] = static_cast<uint8_t>((px[i + 1] * a + 127) / 255);
        px[i + 2] = static_cast<uint8_t>((px[i + 2] * a + 127) / 255);
    }
}

}  // namespace

Texture* TextureCache::get(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = byName_.find(file); it != byName_.end()) return it->second.get();
    if (missing_.count(file)) return nullptr;
    const Engine* e = Engine::instance();
    std::optional<std::vector<unsigned char>> bytes;
    if (e) bytes = e->files.readBytes(file);
    if (!bytes) {
        missing_[file] = true;
        log("Texture: cannot find \"%s\"", file.c_str());
        return nullptr;
    }
    int w = 0, h = 0, comp = 0;
    stbi_uc* data = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &comp, 4);
    if (!data || w <= 0 || h <= 0) {
        if (data) stbi_image_free(data);
        missing_[file] = true;
        log("Texture: cannot decode \"%s\" (%s)", file.c_str(),
            stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = file;
    tex->width = w;
    tex->height = h;
    tex->pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    premultiply(tex->pixels);
    tex->version = 1;
    Texture* raw = tex.get();
    byName_[file] = std::move(tex);
    if (renderer_) renderer_->textureCreated(*raw);
    return raw;
}

std::shared_ptr<Texture> TextureCache::share(const std::string& file) {
    if (!get(file)) return nullptr;
    return byName_[file];
}

std::shared_ptr<Texture> TextureCache::share(const Texture* tex) {
    if (!tex || tex->name.empty()) return nullptr;
    auto it = byName_.find(tex->name);
    if (it == byName_.end() || it->second.get() != tex) return nullptr;
    return it->second;
}

size_t TextureCache::releaseUnused() {
    size_t released = 0;
    for (auto it = byName_.begin(); it != byName_.end();) {
        if (it->second.use_count() == 1) {
            if (renderer_) renderer_->textureDestroyed(*it->second);
            it = byName_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    // A file that was missing may have been supplied since (it is warned about once more).
    missing_.clear();
    return released;
}

bool TextureCache::contains(const std::string& file) const {
    return byName_.count(file) != 0;
}

Texture* TextureCache::createOwned(int width, int height, bool renderTarget) {
    auto tex = std::make_unique<Texture>();
    tex->width = std::max(0, width);
    tex->height = std::max(0, height);
    tex->renderTarget = renderTarget;
    if (!renderTarget) tex->pixels.assign(size_t(tex->width) * size_t(tex->height) * 4, 0);
    Texture* raw = tex.get();
    owned_.push_back(std::move(tex));
    if (renderer_) renderer_->textureCreated(*raw);
    return raw;
}

void TextureCache::destroyOwned(Texture* tex) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [tex](const auto& p) { return p.get() == tex; });
    if (it == owned_.end()) return;
    if (renderer_) renderer_->textureDestroyed(**it);
    owned_.erase(it);
}

void TextureCache::clear() {
    if (renderer_) {
        for (auto& [name, tex] : byName_) renderer_->textureDestroyed(*tex);
        for (auto& tex : owned_) renderer_->textureDestroyed(*tex);
    }
    byName_.clear();
    owned_.clear();
    missing_.clear();
}

TextureCache::~TextureCache() {
    clear();
}

}  // namespace eng
