// Draw-list building: quads and triangles appended to one vertex array, batched into commands
// that share texture, blend and clip.
#include "engine/render/DrawList.h"

namespace eng {
namespace {

bool sameClip(const DrawCommand& c, const Rect* clip) {
    if (!clip) return !c.clip;
    return c.clip && c.clipRect == *clip;
}

// The command the next vertices go into: the last one if it matches, else a new one.
DrawCommand& commandFor(DrawList& list, const Texture* tex, BlendFunc blend, const Rect* clip) {
    const uint32_t first = static_cast<uint32_t>(list.vertices.size());
    if (list.commands.size() > list.batchStart) {
        DrawCommand& last = list.commands.back();
        if (last.texture == tex && last.blend == blend && sameClip(last, clip) &&
            last.firstVertex + last.vertexCount == first)
            return last;
    }
    DrawCommand& c = list.commands.emplace_back();
    c.texture = tex;
    c.blend = blend;
    c.firstVertex = first;
    c.vertexCount = 0;
    c.clip = clip != nullptr;
    if (clip) c.clipRect = *clip;
    return c;
}

}  // namespace

void DrawList::addQuad(const Texture* tex, BlendFunc blend, const Vec2 corners[4], float u0, float v0,
                       float u1, float v1, Color4B color, const Rect* clip) {
    DrawCommand& c = commandFor(*this, tex, blend, clip);
    // corners: bl, br, tl, tr; v0 is the top edge of the picture, v1 the bottom.
    const Vertex bl{corners[0].x, corners[0].y, u0, v1, color};
    const Vertex br{corners[1].x, corners[1].y, u1, v1, color};
    const Vertex tl{corners[2].x, corners[2].y, u0, v0, color};
    const Vertex tr{corners[3].x, corners[3].y, u1, v0, color};
    vertices.push_back(bl);
    vertices.push_back(br);
    vertices.push_back(tl);
    vertices.push_back(tl);
    vertices.push_back(br);
    vertices.push_back(tr);
    c.vertexCount += 6;
}

void DrawList::addTriangles(const Texture* tex, BlendFunc blend, const Vertex* verts, uint32_t count,
                            const Rect* clip) {
    if (count < 3) return;
    count -= count % 3;
    DrawCommand& c = commandFor(*this, tex, blend, clip);
    vertices.insert(vertices.end(), verts, verts + count);
    c.vertexCount += count;
}

}  // namespace eng
