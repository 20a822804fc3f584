// Frame planning from the draw list: which commands are hidden, which draw opaque; what a frame
// costs in shaded pixels; whether it shows anything new.
#include "engine/render/DrawPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/Texture.h"

namespace eng {
namespace {

// Box in target pixels (x right, y up), closed.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x0 < x1 && y0 < y1); }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    float area() const { return empty() ? 0.f : (x1 - x0) * (y1 - y0); }
};

// Rounding of the vertex transform: an occluder is taken this much smaller, so an edge it shares
// with what lies beneath never counts as covering a pixel it may miss.
constexpr float kEdge = 1.f / 64.f;

// A rasteriser shades pixels in small square blocks, a whole block wherever a draw touches it
// (Mesa's software one 4 x 4): pieces of one picture that meet on a block's edge shade each
// pixel once, pieces that meet inside a block shade the block twice.
constexpr int kBlock = 4;

struct Mapper {
    float sx = 1.f, sy = 1.f;
    Box screen;
    explicit Mapper(const FrameArea& a) {
        sx = a.unitsW > 0.f ? float(a.width) / a.unitsW : 1.f;
        sy = a.unitsH > 0.f ? float(a.height) / a.unitsH : 1.f;
        screen = {0.f, 0.f, float(a.width), float(a.height)};
    }
    // The scissor box the renderer sets for a clipped command (rounded as it rounds it).
    Box clipOf(const DrawCommand& c) const {
        if (!c.clip) return screen;
        const Box b{
            float(std::lround(c.clipRect.getMinX() * sx)), float(std::lround(c.clipRect.getMinY() * sy)),
            float(std::lround(c.clipRect.getMaxX() * sx)), float(std::lround(c.clipRect.getMaxY() * sy))};
        return b.intersect(screen);
    }
};

bool keepsNothingBeneath(BlendFunc b) {
    const bool src = b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha;
    const bool dst = b.dst == BlendFactor::OneMinusSrcAlpha || b.dst == BlendFactor::Zero;
    return src && dst;
}

bool validCommand(const DrawList& list, const DrawCommand& c) {
    return c.vertexCount > 0 && size_t(c.firstVertex) + c.vertexCount <= list.vertices.size();
}

// The pixels a command may touch: its vertices' bounds within its scissor box and the screen.
Box boundsOf(const DrawList& list, const DrawCommand& c, const Mapper& m) {
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        const Vertex& v = list.vertices[c.firstVertex + i];
        const float x = v.x * m.sx, y = v.y * m.sy;
        if (!std::isfinite(x) || !std::isfinite(y)) return m.clipOf(c);  // cannot tell: all of it
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
    return b.intersect(m.clipOf(c));
}

// Whether six vertices from addQuad (bl, br, tl, tl, br, tr) make a rectangle along the axes.
bool uprightQuad(const Vertex* q) {
    const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
    const auto samePos = [](const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; };
    return samePos(q[2], q[3]) && samePos(q[1], q[4]) && bl.y == br.y && tl.y == tr.y && bl.x == tl.x &&
           br.x == tr.x;
}

// The parts of one quad of the command (six vertices from addQuad: bl, br, tl, tl, br, tr) that
// cover whatever is beneath: all of it for an opaque picture, else its band of fully opaque rows
// and its opaque rectangles. Returns how many boxes it put in `out` (at most 3).
int coversOfQuad(const Vertex* q, const Texture* tex, const Mapper& m, Box out[3]) {
    if (!uprightQuad(q)) return 0;
    const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
    for (int i = 0; i < 6; ++i)
        if (q[i].color.a != 255) return 0;
    const auto inPixels = [&](float x0, float y0, float x1, float y1) {
        return Box{std::min(x0, x1) * m.sx + kEdge, std::min(y0, y1) * m.sy + kEdge,
                   std::max(x0, x1) * m.sx - kEdge, std::max(y0, y1) * m.sy - kEdge};
    };
    if (!tex || tex->opaque) {
        out[0] = inPixels(bl.x, bl.y, br.x, tl.y);
        return 1;
    }
    if (tex->width <= 0 || tex->height <= 0 || bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v ||
        tl.v == bl.v || tl.u == tr.u)
        return 0;
    const float w = float(tex->width), h = float(tex->height);
    const auto xAt = [&](float u) { return tl.x + (u - tl.u) * (tr.x - tl.x) / (tr.u - tl.u); };
    const auto yAt = [&](float v) { return tl.y + (v - tl.v) * (bl.y - tl.y) / (bl.v - tl.v); };
    // Picture columns [c0, c1) and rows [r0, r1), one texel in from their edges (linear filtering
    // mixes in the texel beyond), clipped to the quad.
    const auto part = [&](int c0, int r0, int c1, int r1, Box& b) {
        ++c0, ++r0, --c1, --r1;
        if (c1 <= c0 || r1 <= r0) return false;
        const float qx0 = std::min(bl.x, br.x), qx1 = std::max(bl.x, br.x);
        const float qy0 = std::min(bl.y, tl.y), qy1 = std::max(bl.y, tl.y);
        const float xa = xAt(float(c0) / w), xb = xAt(float(c1) / w);
        const float ya = yAt(float(r0) / h), yb = yAt(float(r1) / h);
        b = inPixels(std::max(qx0, std::min(xa, xb)), std::max(qy0, std::min(ya, yb)),
                     std::min(qx1, std::max(xa, xb)), std::min(qy1, std::max(ya, yb)));
        return !b.empty();
    };
    int n = 0;
    if (part(-1, tex->opaqueRows[0], tex->width + 1, tex->opaqueRows[1], out[n])) ++n;
    for (const int* k : tex->opaqueRects)
        if (k[2] > 0 && part(k[0], k[1], k[0] + k[2], k[1] + k[3], out[n])) ++n;
    return n;
}

// Whether a fully transparent (premultiplied) pixel leaves the destination as it was.
bool transparentKeepsDestination(BlendFunc b) {
    return b.dst == BlendFactor::One || b.dst == BlendFactor::OneMinusSrcAlpha ||
           b.dst == BlendFactor::OneMinusSrcColor;
}

// The part of the picture (x, y, w, h; top-left origin, picture pixels) outside which it is
// transparent: false when that is the whole picture or unknown; w == 0 when it is nowhere.
bool visiblePart(const Texture* tex, int box[4]) {
    if (!tex || tex->width <= 0 || tex->height <= 0) return false;
    if (tex->renderTarget) {
        if (tex->drawnBox[2] < 0) return false;
        std::copy(tex->drawnBox, tex->drawnBox + 4, box);
    } else if (tex->banded) {
        // Held a band of rows at a time: the rows beyond the band still show.
        if (tex->storeW <= 0) return false;
        box[0] = tex->storeX, box[1] = tex->visibleRows[0], box[2] = tex->storeW;
        box[3] = tex->visibleRows[1] - tex->visibleRows[0];
    } else {
        if (tex->storeW <= 0 || tex->storeH <= 0) return false;
        if (tex->storeW == 1 && tex->storeH == 1) return false;  // one texel standing for all of it
        box[0] = tex->storeX, box[1] = tex->storeY, box[2] = tex->storeW, box[3] = tex->storeH;
    }
    if (box[2] <= 0 || box[3] <= 0) {
        box[2] = box[3] = 0;
        return true;
    }
    return !(box[0] <= 0 && box[1] <= 0 && box[0] + box[2] >= tex->width && box[1] + box[3] >= tex->height);
}

// Pixels of the quad (six vertices from addQuad) where the picture part `part` can show; false
// when the vertices are not such a quad.
bool quadPartBox(const Vertex* q, const Texture* tex, const int part[4], const Mapper& m, Box& out) {
    const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
    const auto same = [](const Vertex& a, const Vertex& b) {
        return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
    };
    if (!same(q[2], q[3]) || !same(q[1], q[4])) return false;
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v) return false;
    const float u0 = tl.u, u1 = tr.u, v0 = tl.v, v1 = bl.v;
    if (u0 == u1 || v0 == v1) return false;
    // Affine transforms give parallelograms; anything else is not cut.
    const float slackX = bl.x + tr.x - br.x - tl.x, slackY = bl.y + tr.y - br.y - tl.y;
    const float span = std::abs(tr.x - bl.x) + std::abs(tr.y - bl.y) + 1.f;
    if (!(std::abs(slackX) <= span * 1e-5f && std::abs(slackY) <= span * 1e-5f)) return false;
    if (part[2] == 0) {
        out = {};
        return true;
    }
    const float bu0 = float(part[0]) / float(tex->width), bu1 = float(part[0] + part[2]) / float(tex->width);
    const float bv0 = float(part[1]) / float(tex->height),
                bv1 = float(part[1] + part[3]) / float(tex->height);
    float s0 = std::clamp((bu0 - u0) / (u1 - u0), 0.f, 1.f),
          s1 = std::clamp((bu1 - u0) / (u1 - u0), 0.f, 1.f);
    float t0 = std::clamp((bv0 - v0) / (v1 - v0), 0.f, 1.f),
          t1 = std::clamp((bv1 - v0) / (v1 - v0), 0.f, 1.f);
    if (s0 > s1) std::swap(s0, s1);
    if (t0 > t1) std::swap(t0, t1);
    if (s0 >= s1 || t0 >= t1) {
        out = {};
        return true;
    }
    const float ax = tr.x - tl.x, ay = tr.y - tl.y, dx = bl.x - tl.x, dy = bl.y - tl.y;
    out = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (float s : {s0, s1})
        for (float t : {t0, t1}) {
            const float x = (tl.x + ax * s + dx * t) * m.sx, y = (tl.y + ay * s + dy * t) * m.sy;
            out.x0 = std::min(out.x0, x), out.y0 = std::min(out.y0, y);
            out.x1 = std::max(out.x1, x), out.y1 = std::max(out.y1, y);
        }
    // Whole pixels, rounded outwards: a pixel partly inside is drawn as before.
    out = {std::floor(out.x0) - 1.f, std::floor(out.y0) - 1.f, std::ceil(out.x1) + 1.f,
           std::ceil(out.y1) + 1.f};
    return std::isfinite(out.x0) && std::isfinite(out.y0) && std::isfinite(out.x1) && std::isfinite(out.y1);
}

// The pixels command `c` can change when its picture is transparent outside a known part;
// false when it cannot be told (then the command draws as listed).
bool cutBox(const DrawList& list, const DrawCommand& c, const Mapper& m, Box& out) {
    int part[4];
    if (!transparentKeepsDestination(c.blend) || !visiblePart(c.texture, part)) return false;
    if (c.vertexCount % 6 != 0 || c.vertexCount / 6 > 64) return false;
    bool any = false;
    for (uint32_t q = 0; q < c.vertexCount; q += 6) {
        Box b;
        if (!quadPartBox(&list.vertices[c.firstVertex + q], c.texture, part, m, b)) return false;
        if (b.empty()) continue;
        out = any ? Box{std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1),
                        std::max(out.y1, b.y1)}
                  : b;
        any = true;
    }
    if (!any) out = {};
    out = out.intersect(m.clipOf(c));
    return true;
}

// Splits a single-quad command whose picture knows its row spans into pieces: runs of whole pixel
// rows of `b`, each only as wide as the picture rows it can sample show anything, rows that show
// nothing left out (the gaps between a picture's strokes or lines).
void splitByRows(const DrawList& list, const DrawCommand& c, const Mapper& m, const Box& b, FramePlan& plan,
                 uint32_t index) {
    const Texture* tex = c.texture;
    if (!tex || tex->rowSpans.size() != size_t(tex->height) * 2 || c.vertexCount != 6) return;
    if (!transparentKeepsDestination(c.blend) || b.empty()) return;
    const Vertex* q = &list.vertices[c.firstVertex];
    const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[5];
    const auto same = [](const Vertex& a, const Vertex& o) {
        return a.x == o.x && a.y == o.y && a.u == o.u && a.v == o.v;
    };
    // Upright quads only: rows of pixels are then rows of the picture.
    if (!same(q[2], q[3]) || !same(q[1], q[4]) || bl.x != tl.x || br.x != tr.x || bl.y != br.y ||
        tl.y != tr.y || bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v || tl.y == bl.y ||
        tl.x == tr.x || tl.u == tr.u)
        return;
    // Each piece is a draw call of its own, which costs a software rasteriser about as much as
    // this many shaded pixels (measured on Mesa's): rows are split off only where that saves more.
    constexpr long long kPiecePixels = 4096;
    constexpr size_t kMaxPieces = 24;
    const int rows = int(b.y1 - b.y0);
    if (rows < 2) return;
    // Rows are looked at in bands of a few, so that a tall draw costs the plan little; the bands
    // end on whole blocks of kBlock rows, so two runs never share a block.
    const int step = std::max(kBlock, (rows / 512 + kBlock - 1) / kBlock * kBlock);
    const float w = float(tex->width), h = float(tex->height);
    struct Run {
        PixelBox box;
        long long shown;  // the pixels of its bands' own spans
        long long area() const { return 1LL * (box.x1 - box.x0) * (box.y1 - box.y0); }
    };
    std::vector<Run> runs;
    bool open = false;
    for (int ya = int(b.y0), yb = 0; ya < int(b.y1); ya = yb) {
        yb = std::min(int(b.y1), (ya / step + 1) * step);
        // Picture rows the pixel centres of these rows can sample, one more each side.
        float va = tl.v + ((float(ya) + 0.5f) / m.sy - tl.y) * (bl.v - tl.v) / (bl.y - tl.y);
        float vb = tl.v + ((float(yb) - 0.5f) / m.sy - tl.y) * (bl.v - tl.v) / (bl.y - tl.y);
        if (va > vb) std::swap(va, vb);
        const int r0 = std::clamp(int(std::floor(va * h - 0.5f)) - 1, 0, tex->height - 1);
        const int r1 = std::clamp(int(std::ceil(vb * h - 0.5f)) + 1, 0, tex->height - 1);
        int x0 = tex->width, x1 = 0;
        for (int r = r0; r <= r1; ++r) {
            const int a = tex->rowSpans[size_t(r) * 2], e = tex->rowSpans[size_t(r) * 2 + 1];
            if (a < e) x0 = std::min(x0, a), x1 = std::max(x1, e);
        }
        PixelBox band{};
        if (x0 < x1) {
            // A texel of margin: linear filtering reaches one beyond.
            const float ua = float(x0 - 1) / w, ub = float(x1 + 1) / w;
            float pa = (tl.x + (ua - tl.u) / (tr.u - tl.u) * (tr.x - tl.x)) * m.sx;
            float pb = (tl.x + (ub - tl.u) / (tr.u - tl.u) * (tr.x - tl.x)) * m.sx;
            if (pa > pb) std::swap(pa, pb);
            band = PixelBox{std::max(int(b.x0), int(std::floor(pa))), ya,
                            std::min(int(b.x1), int(std::ceil(pb))), yb};
        }
        if (band.empty()) {
            open = false;  // nothing shows in these rows
            continue;
        }
        const long long bandArea = 1LL * (band.x1 - band.x0) * (band.y1 - band.y0);
        if (open) {
            Run& r = runs.back();
            const PixelBox joined{std::min(r.box.x0, band.x0), r.box.y0, std::max(r.box.x1, band.x1), yb};
            const long long waste =
                1LL * (joined.x1 - joined.x0) * (joined.y1 - joined.y0) - r.shown - bandArea;
            if (waste <= kPiecePixels) {
                r.box = joined, r.shown += bandArea;
                continue;
            }
        }
        runs.push_back({band, bandArea});
        open = true;
    }
    // Neighbours join where the pixels between and beside them cost less than another draw, and
    // until there are few enough.
    const auto joined = [](const Run& a, const Run& z) {
        return Run{PixelBox{std::min(a.box.x0, z.box.x0), a.box.y0, std::max(a.box.x1, z.box.x1), z.box.y1},
                   a.shown + z.shown};
    };
    while (runs.size() > 1) {
        size_t best = 0;
        long long bestExtra = std::numeric_limits<long long>::max();
        for (size_t k = 0; k + 1 < runs.size(); ++k) {
            const long long extra = joined(runs[k], runs[k + 1]).area() - runs[k].area() - runs[k + 1].area();
            if (extra < bestExtra) bestExtra = extra, best = k;
        }
        if (bestExtra > kPiecePixels && runs.size() <= kMaxPieces) break;
        runs[best] = joined(runs[best], runs[best + 1]);
        runs.erase(runs.begin() + std::ptrdiff_t(best) + 1);
    }
    const PixelBox whole{int(b.x0), int(b.y0), int(b.x1), int(b.y1)};
    if (runs.size() == 1 && runs[0].box == whole) return;  // no piece smaller than the draw
    plan.pieceFirst[index] = uint32_t(plan.pieces.size());
    for (const Run& r : runs) plan.pieces.push_back(r.box);
    plan.pieceCount[index] = uint32_t(runs.size());
    if (runs.empty()) plan.modes[index] = DrawMode::Hidden;
}

bool coversAnything(const DrawCommand& c) {
    const Texture* t = c.texture;
    return keepsNothingBeneath(c.blend) &&
           (!t || t->opaque || t->opaqueRows[1] > 0 || t->opaqueRects[0][2] > 0 || t->opaqueRects[1][2] > 0);
}

// The whole pixels inside a cover (its edges at the screen's stretch out beyond it).
PixelBox innerPixels(const Box& o) {
    constexpr float kFar = 1 << 24;
    return PixelBox{int(std::ceil(std::max(o.x0, -kFar))), int(std::ceil(std::max(o.y0, -kFar))),
                    int(std::floor(std::min(o.x1, kFar))), int(std::floor(std::min(o.y1, kFar)))};
}

// The whole pixels a box touches.
PixelBox outerPixels(const Box& b) {
    return PixelBox{int(std::floor(b.x0)), int(std::floor(b.y0)), int(std::ceil(b.x1)), int(std::ceil(b.y1))};
}

PixelBox overlap(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The pixels of `p` around `in` (a box within it), as up to four boxes sharing no pixel: below,
// above, then left and right of it within its rows.
void pushAround(const PixelBox& p, const PixelBox& in, std::vector<PixelBox>& out) {
    for (const PixelBox& r : {PixelBox{p.x0, p.y0, p.x1, in.y0}, PixelBox{p.x0, in.y1, p.x1, p.y1},
                              PixelBox{p.x0, in.y0, in.x0, in.y1}, PixelBox{in.x1, in.y0, p.x1, in.y1}})
        if (!r.empty()) out.push_back(r);
}

// Takes the covers' pixels off `pieces` (boxes sharing no pixel), each cover only where that
// removes enough to pay for the extra pieces, so that the draw beneath shades only what can show.
void subtractCovers(std::vector<PixelBox>& pieces, const std::vector<Box>& covers) {
    // Each piece is a draw call of its own: in a software rasteriser a cut costs more than the
    // pixels it saves unless it takes off a good part of a screen (measured on Mesa's).
    constexpr size_t kMaxPieces = 8;
    constexpr long long kWorthIt = 16384;  // pixels a cover must take off
    std::vector<PixelBox> next;
    for (const Box& o : covers) {
        const PixelBox k = innerPixels(o);
        if (k.empty()) continue;
        long long removed = 0;
        next.clear();
        for (const PixelBox& p : pieces) {
            const PixelBox in = overlap(p, k);
            if (in.empty()) {
                next.push_back(p);
                continue;
            }
            removed += 1LL * (in.x1 - in.x0) * (in.y1 - in.y0);
            pushAround(p, in, next);
        }
        if (removed >= kWorthIt && next.size() <= kMaxPieces) pieces.swap(next);
    }
}

// Draws command `index` in the pieces of its box that no cover above hides.
void cutByCovers(const Box& b, const std::vector<Box>& covers, FramePlan& plan, uint32_t index) {
    std::vector<PixelBox> pieces;
    if (plan.pieceCount[index] > 0) {
        const auto first = plan.pieces.begin() + plan.pieceFirst[index];
        pieces.assign(first, first + plan.pieceCount[index]);
    } else {
        pieces.push_back(outerPixels(b));
    }
    const size_t before = pieces.size();
    const PixelBox whole = pieces.front();
    subtractCovers(pieces, covers);
    if (pieces.size() == before && (before > 1 || pieces.front() == whole)) return;  // nothing came off
    if (plan.pieceCount[index] > 0) plan.pieces.resize(plan.pieceFirst[index]);      // its own, the last ones
    plan.pieceFirst[index] = uint32_t(plan.pieces.size());
    plan.pieces.insert(plan.pieces.end(), pieces.begin(), pieces.end());
    plan.pieceCount[index] = uint32_t(pieces.size());
    if (pieces.empty()) plan.modes[index] = DrawMode::Hidden;
}

// Plans commands drawn in order into one target (given as index ranges into the list).
void planTarget(const DrawList& list, const std::vector<std::pair<uint32_t, uint32_t>>& ranges,
                const Mapper& m, FramePlan& plan) {
    std::vector<Box> covers;
    constexpr size_t kMaxCovers = 32;
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        const uint32_t end = std::min<uint32_t>(r->first + r->second, uint32_t(list.commands.size()));
        for (uint32_t i = end; i-- > r->first;) {
            const DrawCommand& c = list.commands[i];
            if (!validCommand(list, c)) continue;
            Box b = boundsOf(list, c, m);
            bool cut = false;
            if (Box part; cutBox(list, c, m, part)) {
                b = b.intersect(part);
                cut = true;
            }
            // A cover above that spans the whole width (or height) of what the command can change
            // takes its strip off the command.
            for (bool again = !b.empty(); again;) {
                again = false;
                for (const Box& o : covers) {
                    if (o.x0 <= b.x0 && o.x1 >= b.x1) {
                        if (o.y0 <= b.y0 && o.y1 > b.y0 && o.y1 < b.y1) b.y0 = o.y1, again = cut = true;
                        if (o.y1 >= b.y1 && o.y0 < b.y1 && o.y0 > b.y0) b.y1 = o.y0, again = cut = true;
                    }
                    if (o.y0 <= b.y0 && o.y1 >= b.y1) {
                        if (o.x0 <= b.x0 && o.x1 > b.x0 && o.x1 < b.x1) b.x0 = o.x1, again = cut = true;
                        if (o.x1 >= b.x1 && o.x0 < b.x1 && o.x0 > b.x0) b.x1 = o.x0, again = cut = true;
                    }
                }
            }
            if (cut && !b.empty()) {
                // Whole pixels, rounded outwards: a pixel partly inside is drawn as before.
                b = {std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)};
                plan.cut[i] = true;
                plan.boxes[i] = PixelBox{int(b.x0), int(b.y0), int(b.x1), int(b.y1)};
            }
            const bool hidden = b.empty() || std::any_of(covers.begin(), covers.end(),
                                                         [&](const Box& o) { return o.contains(b); });
            if (hidden) {
                plan.modes[i] = DrawMode::Hidden;
                continue;
            }
            if (c.texture && !c.texture->rowSpans.empty())
                splitByRows(list, c, m,
                            Box{std::floor(b.x0), std::floor(b.y0), std::ceil(b.x1), std::ceil(b.y1)}, plan,
                            i);
            if (plan.modes[i] == DrawMode::Hidden) continue;
            cutByCovers(b, covers, plan, i);
            if (plan.modes[i] == DrawMode::Hidden) continue;
            if (drawsOpaque(list, c)) plan.modes[i] = DrawMode::Opaque;
            if (!coversAnything(c)) continue;
            const Box clip = m.clipOf(c);
            for (uint32_t q = 0; q + 6 <= c.vertexCount; q += 6) {
                Box quadCovers[3];
                const int n = coversOfQuad(&list.vertices[c.firstVertex + q], c.texture, m, quadCovers);
                for (int k = 0; k < n; ++k) {
                    Box o = quadCovers[k].intersect(clip);
                    if (o.empty()) continue;
                    // An edge on the screen's edge covers everything beyond it too.
                    if (o.x0 <= m.screen.x0 + kEdge) o.x0 = std::numeric_limits<float>::lowest();
                    if (o.y0 <= m.screen.y0 + kEdge) o.y0 = std::numeric_limits<float>::lowest();
                    if (o.x1 >= m.screen.x1 - kEdge) o.x1 = std::numeric_limits<float>::max();
                    if (o.y1 >= m.screen.y1 - kEdge) o.y1 = std::numeric_limits<float>::max();
                    if (covers.size() < kMaxCovers) {
                        covers.push_back(o);
                    } else {
                        // Keep the largest: a full-screen background counts more than a button.
                        auto smallest =
                            std::min_element(covers.begin(), covers.end(), [&](const Box& a, const Box& b2) {
                                return a.intersect(m.screen).area() < b2.intersect(m.screen).area();
                            });
                        if (smallest->intersect(m.screen).area() < o.intersect(m.screen).area())
                            *smallest = o;
                    }
                }
            }
        }
    }
}

// Whether the command is one upright quad that, within its clip, covers every pixel of the target.
bool coversTarget(const DrawList& list, const DrawCommand& c, const Mapper& m) {
    if (c.vertexCount != 6 || !validCommand(list, c)) return false;
    const Vertex* q = &list.vertices[c.firstVertex];
    if (!uprightQuad(q)) return false;
    const Vertex &bl = q[0], &br = q[1], &tl = q[2];
    const Box b{std::min(bl.x, br.x) * m.sx, std::min(bl.y, tl.y) * m.sy, std::max(bl.x, br.x) * m.sx,
                std::max(bl.y, tl.y) * m.sy};
    const Box& s = m.screen;
    return b.x0 <= s.x0 && b.y0 <= s.y0 && b.x1 >= s.x1 && b.y1 >= s.y1 && m.clipOf(c).contains(s);
}

// A translucent black over the whole target (a picture of one colour without red, green or
// blue, or black vertices; one alpha at every vertex; the premultiplied blend): over opaque
// pixels it only scales them, by `k`, one minus its alpha as the blend rounds it to 8 bits.
bool darkensOnly(const DrawList& list, const DrawCommand& c, const Mapper& m, float& k) {
    if (c.blend != BlendFunc::alphaPremultiplied() || !coversTarget(list, c, m)) return false;
    const Vertex* q = &list.vertices[c.firstVertex];
    const Color4B col = q[0].color;
    for (int i = 1; i < 6; ++i)
        if (q[i].color != col) return false;
    bool black = col.r == 0 && col.g == 0 && col.b == 0;
    int alpha = 255;
    if (c.texture) {
        const Texture& t = *c.texture;
        if (t.renderTarget || !t.oneColour) return false;
        black = black || (t.colour[0] == 0 && t.colour[1] == 0 && t.colour[2] == 0);
        alpha = t.colour[3];
    }
    if (!black) return false;
    const long blendAlpha = std::lround(double(alpha) * double(col.a) / 255.0);
    k = float(255 - blendAlpha) / 255.f;
    return true;
}

// The pixels a drawn command can change, as boxes sharing no pixel: its pieces, its cut box, or
// its bounds within its clip rounded outwards.
std::vector<PixelBox> drawnBoxes(const DrawList& list, const DrawCommand& c, const Mapper& m,
                                 const FramePlan& plan, uint32_t i) {
    if (plan.pieceCount[i] > 0) {
        const auto first = plan.pieces.begin() + plan.pieceFirst[i];
        return {first, first + plan.pieceCount[i]};
    }
    if (plan.cut[i]) return {plan.boxes[i]};
    const Box b = boundsOf(list, c, m);
    if (b.empty()) return {};
    return {outerPixels(b)};
}

int floorTo(int v) {
    return v >= 0 ? v / kBlock * kBlock : -((-v + kBlock - 1) / kBlock * kBlock);
}
int ceilTo(int v) {
    return -floorTo(-v);
}

// `p` without the pixels of every box of `off`, as boxes sharing no pixel.
std::vector<PixelBox> without(const PixelBox& p, const std::vector<PixelBox>& off) {
    std::vector<PixelBox> left{p}, next;
    for (const PixelBox& k : off) {
        next.clear();
        for (const PixelBox& q : left) {
            const PixelBox in = overlap(q, k);
            if (in.empty())
                next.push_back(q);
            else
                pushAround(q, in, next);
        }
        left.swap(next);
    }
    return left;
}

// Folds the shade at command `shade` (a translucent black over the whole target that scales what
// it covers by `k`) into what it darkens, where only opaque draws lie beneath it: there those
// draws are drawn with their colours scaled (one rounding instead of two, within a level), and
// the shade is drawn only over the pixels that something blended touches beneath it, where
// everything is drawn as listed (the same pixels). `beneath`: the target's drawn commands under it.
void foldShade(const DrawList& list, const Mapper& m, FramePlan& plan, uint32_t shade, float k,
               const std::vector<uint32_t>& beneath) {
    // Each piece is a draw call: past these, the cuts cost more than the pixels they save.
    constexpr size_t kMaxShown = 16, kMaxPieces = 32;
    constexpr double kMostShown = 0.85;  // of the target: the shade itself is drawn over more
    // Where something blended lies beneath: the shade is drawn there. Past kMaxShown boxes, over
    // the box around them all (its edges on blocks too).
    std::vector<PixelBox> shown;
    const auto gather = [&shown] {
        PixelBox all = shown.front();
        for (const PixelBox& r : shown)
            all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
                   std::max(all.y1, r.y1)};
        shown = {all};
    };
    for (uint32_t j : beneath) {
        if (plan.modes[j] == DrawMode::Opaque) continue;
        for (PixelBox b : drawnBoxes(list, list.commands[j], m, plan, j)) {
            b = {floorTo(b.x0), floorTo(b.y0), ceilTo(b.x1), ceilTo(b.y1)};
            for (const PixelBox& r : without(b, shown)) shown.push_back(r);
            if (shown.size() > 4 * kMaxShown) gather();  // the plan stays cheap
        }
    }
    if (shown.size() > kMaxShown) gather();
    const PixelBox screen{0, 0, int(m.screen.x1), int(m.screen.y1)};
    double area = 0.0;
    for (PixelBox& r : shown) {
        r = overlap(r, screen);
        if (!r.empty()) area += double(r.x1 - r.x0) * double(r.y1 - r.y0);
    }
    std::erase_if(shown, [](const PixelBox& r) { return r.empty(); });
    if (area > kMostShown * double(screen.x1) * double(screen.y1)) return;
    // The opaque draws beneath: scaled outside those pixels, as listed inside them.
    struct Split {
        uint32_t index;
        std::vector<PixelBox> pieces;
        std::vector<float> shades;
    };
    std::vector<Split> splits;
    for (uint32_t j : beneath) {
        if (plan.modes[j] != DrawMode::Opaque) continue;
        Split sp{j, {}, {}};
        for (const PixelBox& b : drawnBoxes(list, list.commands[j], m, plan, j)) {
            for (const PixelBox& r : without(b, shown)) sp.pieces.push_back(r), sp.shades.push_back(k);
            for (const PixelBox& r : shown)
                if (const PixelBox in = overlap(b, r); !in.empty())
                    sp.pieces.push_back(in), sp.shades.push_back(1.f);
        }
        if (sp.pieces.size() > kMaxPieces) return;
        splits.push_back(std::move(sp));
    }
    plan.pieceShade.resize(plan.pieces.size(), 1.f);
    const auto give = [&](uint32_t index, const std::vector<PixelBox>& pieces,
                          const std::vector<float>& shades) {
        plan.pieceFirst[index] = uint32_t(plan.pieces.size());
        plan.pieceCount[index] = uint32_t(pieces.size());
        plan.pieces.insert(plan.pieces.end(), pieces.begin(), pieces.end());
        plan.pieceShade.insert(plan.pieceShade.end(), shades.begin(), shades.end());
        if (pieces.empty()) plan.modes[index] = DrawMode::Hidden;
    };
    for (const Split& sp : splits) give(sp.index, sp.pieces, sp.shades);
    if (shown.empty())
        plan.modes[shade] = DrawMode::Folded;
    else
        give(shade, shown, std::vector<float>(shown.size(), 1.f));
}

// Folds the lowest translucent black drawn over the whole target (see foldShade).
void foldShades(const DrawList& list, const std::vector<std::pair<uint32_t, uint32_t>>& ranges,
                const Mapper& m, FramePlan& plan) {
    std::vector<uint32_t> beneath;  // the target's drawn commands, in order
    for (const auto& [first, count] : ranges)
        for (uint32_t i = first; i < first + count && i < list.commands.size(); ++i) {
            const DrawCommand& c = list.commands[i];
            if (!validCommand(list, c) || plan.modes[i] == DrawMode::Hidden) continue;
            if (float k = 1.f; darkensOnly(list, c, m, k)) return foldShade(list, m, plan, i, k, beneath);
            beneath.push_back(i);
        }
}

// Area of triangle (a, b, c) inside box `k`, in pixels.
double clippedArea(Vec2 a, Vec2 b, Vec2 c, const Box& k) {
    if (k.empty()) return 0.0;
    Vec2 poly[16] = {a, b, c};
    Vec2 next[16];
    int n = 3;
    // Sutherland–Hodgman against each of the box's four edges.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto inside = [&](Vec2 p) {
            switch (edge) {
                case 0:
                    return p.x >= k.x0;
                case 1:
                    return p.x <= k.x1;
                case 2:
                    return p.y >= k.y0;
                default:
                    return p.y <= k.y1;
            }
        };
        auto cross = [&](Vec2 p, Vec2 q) {
            float t = 0.f;
            switch (edge) {
                case 0:
                    t = (k.x0 - p.x) / (q.x - p.x);
                    break;
                case 1:
                    t = (k.x1 - p.x) / (q.x - p.x);
                    break;
                case 2:
                    t = (k.y0 - p.y) / (q.y - p.y);
                    break;
                default:
                    t = (k.y1 - p.y) / (q.y - p.y);
                    break;
            }
            return Vec2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        };
        int m = 0;
        for (int i = 0; i < n && m < 14; ++i) {
            const Vec2 p = poly[i], q = poly[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) next[m++] = p;
            if (pin != qin) next[m++] = cross(p, q);
        }
        std::copy(next, next + m, poly);
        n = m;
    }
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = poly[i], q = poly[(i + 1) % n];
        twice += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::abs(twice) * 0.5;
}

// Walks the scene passes as the renderer draws them: `plain` for a pass into the frame, `scene`
// for each scene of a transition (into its own target), `compose` for a transition's
// composition onto the frame.
template <class Plain, class Scene, class Compose>
void walkPasses(const DrawList& list, Plain plain, Scene scene, Compose compose) {
    forEachPassGroup(list.scenes, plain, [&](const ScenePass* out, const ScenePass* in) {
        if (out) scene(*out);
        if (in) scene(*in);
        compose(in ? *in : *out);
    });
}

}  // namespace

bool drawsOpaque(const DrawList& list, const DrawCommand& c) {
    if (!keepsNothingBeneath(c.blend) || !validCommand(list, c)) return false;
    if (c.texture && !c.texture->opaque) return false;
    for (uint32_t i = 0; i < c.vertexCount; ++i)
        if (list.vertices[c.firstVertex + i].color.a != 255) return false;
    return true;
}

void planFrame(const DrawList& list, const FrameArea& area, FramePlan& plan) {
    plan.modes.assign(list.commands.size(), DrawMode::Blended);
    plan.boxes.assign(list.commands.size(), PixelBox{});
    plan.cut.assign(list.commands.size(), false);
    plan.pieceFirst.assign(list.commands.size(), 0);
    plan.pieceCount.assign(list.commands.size(), 0);
    plan.pieces.clear();
    plan.pieceShade.clear();
    const Mapper m(area);
    std::vector<std::pair<uint32_t, uint32_t>> frame;
    walkPasses(
        list, [&](const ScenePass& p) { frame.emplace_back(p.firstCommand, p.commandCount); },
        [&](const ScenePass& p) {
            if (transitionShows(p)) {
                planTarget(list, {{p.firstCommand, p.commandCount}}, m, plan);
                foldShades(list, {{p.firstCommand, p.commandCount}}, m, plan);
                return;
            }
            // Not composed at this progress: not drawn.
            for (uint32_t i = p.firstCommand; i < p.firstCommand + p.commandCount && i < plan.modes.size();
                 ++i)
                plan.modes[i] = DrawMode::Hidden;
        },
        [&](const ScenePass&) {
            // Every composition starts with a full-frame copy: what the frame held is gone.
            for (const auto& [first, count] : frame)
                for (uint32_t i = first; i < first + count && i < plan.modes.size(); ++i)
                    plan.modes[i] = DrawMode::Hidden;
            frame.clear();
        });
    planTarget(list, frame, m, plan);
    foldShades(list, frame, m, plan);
}

FrameCost frameCost(const DrawList& list, const FramePlan& plan, const FrameArea& area) {
    FrameCost cost;
    const Mapper m(area);
    const double screen = double(area.width) * area.height;
    auto commands = [&](const ScenePass& p) {
        const uint32_t end =
            std::min<uint32_t>(p.firstCommand + p.commandCount, uint32_t(list.commands.size()));
        for (uint32_t i = p.firstCommand; i < end; ++i) {
            const DrawCommand& c = list.commands[i];
            const DrawMode mode = i < plan.modes.size() ? plan.modes[i] : DrawMode::Blended;
            if (mode == DrawMode::Hidden || mode == DrawMode::Folded) {
                ++cost.hiddenCommands;
                continue;
            }
            if (!validCommand(list, c)) continue;
            Box clip = m.clipOf(c);
            if (i < plan.cut.size() && plan.cut[i]) {
                const PixelBox& k = plan.boxes[i];
                clip = Box{float(k.x0), float(k.y0), float(k.x1), float(k.y1)};
            }
            double shaded = 0.0;
            auto shade = [&](const Box& k) {
                for (uint32_t t = 0; t + 3 <= c.vertexCount; t += 3) {
                    const Vertex* v = &list.vertices[c.firstVertex + t];
                    shaded += clippedArea({v[0].x * m.sx, v[0].y * m.sy}, {v[1].x * m.sx, v[1].y * m.sy},
                                          {v[2].x * m.sx, v[2].y * m.sy}, k);
                }
            };
            const uint32_t pieces = i < plan.pieceCount.size() ? plan.pieceCount[i] : 0;
            if (pieces == 0) shade(clip);
            for (uint32_t k = 0; k < pieces; ++k) {
                const PixelBox& piece = plan.pieces[plan.pieceFirst[i] + k];
                shade(Box{float(piece.x0), float(piece.y0), float(piece.x1), float(piece.y1)});
            }
            (mode == DrawMode::Opaque ? cost.opaque : cost.blended) += shaded;
        }
    };
    walkPasses(list, commands, commands, [&](const ScenePass& p) {
        // The composition: a full-frame copy, then (at most) one full frame over it.
        cost.opaque += screen;
        if (p.transition == TransitionKind::ZoomFlip || p.transition == TransitionKind::RotoZoom)
            cost.opaque += screen;
        else
            cost.blended += screen;
    });
    return cost;
}

bool beforeTransitionMiddle(float progress) {
    return std::clamp(progress, 0.f, 1.f) < 0.5f;
}

bool transitionShows(const ScenePass& pass) {
    switch (pass.transition) {
        case TransitionKind::Fade:
        case TransitionKind::ZoomFlip:
        case TransitionKind::RotoZoom:
            return beforeTransitionMiddle(pass.progress) != pass.incoming;
        default:
            return true;
    }
}

FrameSignature::Command FrameSignature::commandOf(const DrawCommand& c, uint32_t firstVertex) {
    Command k;
    k.serial = c.texture ? c.texture->serial : 0;
    k.version = c.texture ? c.texture->version : 0;
    k.blend = c.blend;
    k.firstVertex = firstVertex;
    k.vertexCount = c.vertexCount;
    k.clip = c.clip;
    if (c.clip) k.clipRect = c.clipRect;
    return k;
}

std::pair<uint32_t, uint32_t> FrameSignature::passCommands(const DrawList& list, const ScenePass& pass,
                                                           std::vector<Command>& out) {
    const uint32_t end =
        std::min<uint32_t>(pass.firstCommand + pass.commandCount, uint32_t(list.commands.size()));
    uint32_t v0 = std::numeric_limits<uint32_t>::max(), v1 = 0;
    for (uint32_t i = pass.firstCommand; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.vertexCount == 0) continue;
        v0 = std::min(v0, c.firstVertex), v1 = std::max(v1, c.firstVertex + c.vertexCount);
    }
    v1 = std::min<uint32_t>(v1, uint32_t(list.vertices.size()));
    if (v0 >= v1) v0 = v1 = 0;
    out.clear();
    for (uint32_t i = pass.firstCommand; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        out.push_back(commandOf(c, c.vertexCount ? c.firstVertex - v0 : 0));
    }
    return {v0, v1};
}

bool FrameSignature::updatePass(const DrawList& list, const ScenePass& pass) {
    const auto [v0, v1] = passCommands(list, pass, scratch_);
    const Vertex* first = list.vertices.data() + v0;
    // A canvas drawn this frame may be what the pass shows.
    const bool same =
        valid_ && list.canvasPasses.empty() && scenes_.empty() && scratch_ == commands_ &&
        vertices_.size() == v1 - v0 &&
        (vertices_.empty() || std::memcmp(first, vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0);
    if (same) return false;
    commands_.swap(scratch_);
    vertices_.assign(first, first + (v1 - v0));
    scenes_.clear();
    context_ = 0;
    valid_ = true;
    return true;
}

bool FrameSignature::heldPass(const DrawList& list, const ScenePass& pass) const {
    if (!valid_ || scenes_.size() != 1 || !list.canvasPasses.empty()) return false;
    std::vector<Command> mine;
    const auto [v0, v1] = passCommands(list, pass, mine);
    const uint32_t first = scenes_[0].firstCommand;
    if (size_t(first) + scenes_[0].commandCount > commands_.size() || scenes_[0].commandCount != mine.size())
        return false;
    // The last frame's commands, their first vertices counted from its pass's first as well.
    uint32_t h0 = std::numeric_limits<uint32_t>::max(), h1 = 0;
    for (uint32_t i = first; i < first + scenes_[0].commandCount; ++i)
        if (commands_[i].vertexCount)
            h0 = std::min(h0, commands_[i].firstVertex),
            h1 = std::max(h1, commands_[i].firstVertex + commands_[i].vertexCount);
    if (h0 >= h1) h0 = h1 = 0;
    if (h1 > vertices_.size() || h1 - h0 != v1 - v0) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        Command k = commands_[first + i];
        k.firstVertex = k.vertexCount ? k.firstVertex - h0 : 0;
        if (!(k == mine[i])) return false;
    }
    return v1 == v0 ||
           std::memcmp(list.vertices.data() + v0, vertices_.data() + h0, (v1 - v0) * sizeof(Vertex)) == 0;
}

bool FrameSignature::shows(uint64_t serial) const {
    return valid_ && std::any_of(commands_.begin(), commands_.end(),
                                 [serial](const Command& c) { return c.serial == serial; });
}

bool FrameSignature::update(const DrawList& list, uint64_t context) {
    scratch_.clear();
    scratch_.reserve(list.commands.size());
    for (const DrawCommand& c : list.commands) scratch_.push_back(commandOf(c, c.firstVertex));
    const auto sameScene = [](const ScenePass& a, const ScenePass& b) {
        return a.firstCommand == b.firstCommand && a.commandCount == b.commandCount &&
               a.transition == b.transition && a.incoming == b.incoming && a.progress == b.progress &&
               a.fadeColor.r == b.fadeColor.r && a.fadeColor.g == b.fadeColor.g &&
               a.fadeColor.b == b.fadeColor.b;
    };
    const bool same =
        valid_ && context == context_ && list.canvasPasses.empty() && scratch_ == commands_ &&
        list.vertices.size() == vertices_.size() &&
        (vertices_.empty() ||
         std::memcmp(list.vertices.data(), vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0) &&
        std::equal(list.scenes.begin(), list.scenes.end(), scenes_.begin(), scenes_.end(), sameScene);
    if (same) return false;
    commands_.swap(scratch_);
    vertices_.assign(list.vertices.begin(), list.vertices.end());
    scenes_.assign(list.scenes.begin(), list.scenes.end());
    context_ = context;
    valid_ = true;
    return true;
}

}  // namespace eng
