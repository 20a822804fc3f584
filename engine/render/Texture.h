// Decoded pictures (stb_image, premultiplied RGBA8) and the texture cache keyed by file name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Files;
class Renderer;
class Texture;
struct DrawList;

// Gives a renderer back a picture whose copy it was told to drop (Texture::evicted), when it is
// about to draw it.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Afterwards `tex` is no longer evicted and has its renderer copy again, or, when the
    // picture cannot be read again, a single transparent texel.
    virtual void restore(Texture& tex) = 0;
    // Whether restore() gives `tex` back exactly as it is stored now (a picture read from a
    // file), so that the renderer may let its copy go while nothing draws it.
    virtual bool canRestore(const Texture& /*tex*/) const { return false; }
};

// What the first load of a picture file found: its size and the part of it the renderer stores
// (x, y, w, h; a one-colour picture is stored as a single texel).
struct PictureShape {
    int width = 0, height = 0;
    int box[4] = {};
    bool oneColour = false;
    bool opaque = false;
    int opaqueRows[2] = {0, 0};
    std::vector<uint16_t> rowSpans;  // see Texture::rowSpans
    int opaqueRects[2][4] = {};      // see Texture::opaqueRects
    uint8_t colour[4] = {};          // see Texture::colour (oneColour only)
};

// Which of a picture's pixels cover what lies beneath: `opaque` when every pixel has full
// alpha; otherwise rows [opaqueRows[0], opaqueRows[1]) (top row first) are the longest run of
// rows whose pixels all have it (empty when none). For premultiplied RGBA8, top row first.
void measureOpacity(const uint8_t* px, int w, int h, bool& opaque, int opaqueRows[2]);
// The rectangles (x, y, w, h; top-left origin, w == 0: none) of a premultiplied RGBA8 picture
// whose pixels all have full alpha: the largest, then the one that adds the most beyond it (a
// card with rounded corners is covered by a wide and a tall one). Pictures under 16 pixels a side
// get none.
void measureOpaqueRects(const uint8_t* px, int w, int h, int rects[2][4]);
// For each row of a premultiplied RGBA8 picture, the columns [first, end) between its first and
// last pixel with some alpha (first == end: none), two values a row.
std::vector<uint16_t> measureRowSpans(const uint8_t* px, int w, int h);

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
    // While a picture is being created only: its decoded, premultiplied pixels, for the renderer
    // to upload from (not owned). Kept as `pixels` afterwards only if the renderer wants them.
    const uint8_t* staging = nullptr;
    // The part of the picture the renderer stores (top-left origin, in picture pixels): a picture
    // handed over without its CPU copy keeps only the box around its visible pixels, with a
    // transparent pixel of margin, and is drawn as if whole. storeW 0 = the whole picture.
    int storeX = 0, storeY = 0, storeW = 0, storeH = 0;
    // The renderer has no copy (taken away by TextureCache::evictUndrawn, or never made for a
    // picture known from an earlier load); the cache reads the picture when a renderer is
    // about to draw it.
    bool evicted = false;
    // TextureCache::trimUnheld's count when something besides the cache last held it.
    uint64_t lastHeld = 0;
    // TextureCache::evictIdle's count of frames when a frame's list last named it (bookkeeping
    // the cache stamps through the list's const pointers).
    mutable uint64_t lastDrawn = 0;
    // Known from the decoded pixels (false until then): every pixel has full alpha, so the
    // picture can be drawn without blending and hides whatever it covers. opaqueRows is the
    // longest band of rows (top row first, [first, end)) that does, for a picture that is not
    // opaque throughout.
    bool opaque = false;
    int opaqueRows[2] = {0, 0};
    // For a picture that is not opaque throughout: up to two rectangles of it (x, y, w, h;
    // top-left origin, w == 0: none) whose every pixel has full alpha, so that a card or a panel
    // hides what lies under its middle (see measureOpaqueRects).
    int opaqueRects[2][4] = {};
    // Known from the decoded pixels (false until then): every pixel is `colour` (premultiplied
    // RGBA8), so a full-screen shade of black can be drawn by darkening what lies beneath it.
    bool oneColour = false;
    uint8_t colour[4] = {};
    // A canvas (render target): the box (x, y, w, h; top-left origin, in its pixels) outside
    // which it is known to be transparent, kept by the canvas as it draws; w < 0: anywhere.
    int drawnBox[4] = {0, 0, -1, -1};
    // For a large picture with transparency: per row, the columns [first, end) outside which it
    // is transparent (two values a row, picture rows top first); empty when not known.
    std::vector<uint16_t> rowSpans;
    // A tall picture (bandable()) may be held a band of rows at a time: `banded` says that its
    // stored rows (storeY, storeH) are such a band, outside which rows [visibleRows[0],
    // visibleRows[1]) still show, so the renderer must ask for the rows it is about to sample.
    // It does so by setting `wantRows` ([first, end), picture rows) before it asks the picture
    // back; {0, 0}: the whole picture.
    bool banded = false;
    int visibleRows[2] = {0, 0};
    int wantRows[2] = {0, 0};
    bool bandable() const;
    // Unique for the process: tells apart two textures made one after the other at one address.
    uint64_t serial = nextSerial();
    static uint64_t nextSerial();
    int storedWidth() const { return storeW > 0 ? storeW : width; }
    int storedHeight() const { return storeH > 0 ? storeH : height; }
};

// Pictures by file name stay cached while anything holds them (a sprite or an emitter takes a
// share) and are released by releaseUnused(), which the director runs once a scene has left:
// pictures only the departed scene showed go, those of the scenes still alive stay. Within a
// scene, pictures let go of (an item tried and replaced) stay only up to kUnheldBytes.
class TextureCache : public PictureSource {
public:
    // Pictures are read through `files` (the engine's search path); without it none is found.
    explicit TextureCache(const Files* files) : files_(files) {}
    // Loads (once) a picture found through Files; null when the file is missing or unreadable
    // (one warning line per file name, never a crash). The raw pointer stays valid until the next
    // releaseUnused() or trimUnheld(); holders that keep a picture take a share instead. With a
    // renderer that restores pictures, a picture is entered evicted with the size its file's
    // header (or an earlier load) gives, and is read when first drawn: what a new scene never
    // shows is never read. A PNG that turns out damaged then shows nothing, with a log line.
    Texture* get(const std::string& file);
    // The same picture with a share of its ownership: it outlives any releaseUnused() (and the
    // cache itself) while the share is held.
    std::shared_ptr<Texture> share(const std::string& file);
    // A share of a picture this cache loaded (null for owned or foreign textures).
    std::shared_ptr<Texture> share(const Texture* tex);
    // Drops every named picture that nothing but the cache holds; returns how many went. Files
    // that were missing are looked for again afterwards.
    size_t releaseUnused();
    // Takes away the renderer's copy of every picture that is not drawn in `shown` (the last
    // frame) and can be read again as it was stored; each comes back by itself, from its file,
    // when it is drawn again. For a scene on its way out, so that its hidden pictures and the
    // next scene's are not held at once. Returns how many went. Nothing goes for a renderer
    // that keeps the pixels.
    size_t evictUndrawn(const DrawList& shown);
    // Takes away the renderer's copy of every picture (held or not) that no frame has drawn for
    // kIdleFrames frames and can be read again as it was stored, like evictUndrawn: what a
    // scene keeps for later (the other phase's panels, a popup shown once, buttons scrolled out
    // of view) comes back from its file when it shows again. The director runs it with every
    // frame's list; it looks for idle pictures once every kIdleCheckFrames. Returns how many
    // went.
    static constexpr uint64_t kIdleFrames = 180;  // three seconds at 60 frames a second
    static constexpr uint64_t kIdleCheckFrames = 30;
    size_t evictIdle(const DrawList& shown);
    // Releases pictures nothing but the cache holds, those let go of longest ago first, until
    // they take no more than kUnheldBytes; run by the director every frame. Returns how many
    // went.
    static constexpr size_t kUnheldBytes = size_t(4) << 20;
    size_t trimUnheld();
    void restore(Texture& tex) override;
    bool canRestore(const Texture& tex) const override;
    size_t size() const { return byName_.size(); }
    bool contains(const std::string& file) const;
    // A texture owned by the cache but not named by a file (labels, canvases).
    Texture* createOwned(int width, int height, bool renderTarget);
    void destroyOwned(Texture* tex);
    void setRenderer(Renderer* r);
    Renderer* renderer() const { return renderer_; }
    void clear();
    ~TextureCache();

private:
    // Decodes `bytes` into `tex` (named, sizes and stored part set) and hands it to the renderer;
    // false, with the reason, when the picture cannot be decoded.
    bool load(Texture& tex, std::vector<unsigned char>& bytes, std::string& why);
    // A picture of that size, entered unread (evicted): restore() reads it when it is drawn.
    Texture* addUnread(const std::string& file, int width, int height);

    std::unordered_map<std::string, std::shared_ptr<Texture>> byName_;
    std::unordered_map<std::string, bool> missing_;
    // Survives releaseUnused(): a picture loaded again goes straight to the renderer.
    std::unordered_map<std::string, PictureShape> shapes_;
    std::vector<std::unique_ptr<Texture>> owned_;
    const Files* files_;
    Renderer* renderer_ = nullptr;
    uint64_t trims_ = 0;
    uint64_t frames_ = 0;  // evictIdle's count
};

}  // namespace eng
