// How a frame's draw list is best executed, decided from the list alone before any GL call:
// commands wholly hidden under an opaque draw above them are skipped, opaque commands are drawn
// without blending (the same pixels, less work), the rest blend as listed. Also what a frame
// costs in shaded pixels, and whether a frame shows anything new (FrameSignature).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

enum class DrawMode : uint8_t {
    Blended,  // as the command says
    Opaque,   // covers every pixel it touches: blending off gives the same result
    Hidden,   // nothing of it can show: not drawn
    Folded,   // a translucent black over the whole target with only opaque draws beneath it: not
              // drawn, they are drawn darkened instead (FramePlan::pieceShade)
};

// A drawing surface: `width` × `height` pixels showing `unitsW` × `unitsH` units.
struct FrameArea {
    int width = 0, height = 0;
    float unitsW = 0.f, unitsH = 0.f;
};

// Whole pixels of a target (x right, y up from the bottom row), [x0, x1) × [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const PixelBox&) const = default;
};

struct FramePlan {
    std::vector<DrawMode> modes;  // one per command of the list
    // Per command: the pixels it can change (its scissor box then), within its clip. A picture
    // stored as the box around its visible pixels, or a canvas outside what it has drawn, is
    // transparent elsewhere, and a transparent pixel leaves the frame as it was under the
    // blends that keep the destination; cutting by scissor rather than by new vertices keeps
    // every pixel inside computed exactly as before.
    std::vector<PixelBox> boxes;
    // Whether the box of command i cuts it (else the renderer sets its clip as listed).
    std::vector<bool> cut;
    // A picture whose rows are transparent beyond known columns is drawn in pieces: command i,
    // when pieceCount[i] > 0, is drawn once per box pieces[pieceFirst[i] ...], which share no
    // pixel and together hold every pixel it can change.
    std::vector<uint32_t> pieceFirst, pieceCount;
    std::vector<PixelBox> pieces;
    // Per piece (missing: 1): the factor its colour (not its alpha) is drawn with. Where only
    // opaque draws lie under a translucent black over the whole target, the black is folded
    // into them (see DrawMode::Folded): their pieces there are drawn darkened by one minus its
    // alpha, and the black is drawn only in pieces over what else lies beneath.
    std::vector<float> pieceShade;
};

// Whether the command covers what is beneath it wherever it draws: a blend that keeps nothing
// of the destination under full alpha, full-alpha vertex colours, and an untextured or opaque
// picture.
bool drawsOpaque(const DrawList& list, const DrawCommand& c);

// Plans the frame's scene passes as the renderer draws them: passes outside a transition share
// the frame; each scene of a transition is drawn into its own cleared target; a transition's
// composition covers the whole frame. Commands of canvas passes stay Blended.
void planFrame(const DrawList& list, const FrameArea& area, FramePlan& plan);

// Pixels shaded while drawing a frame by `plan` (scene passes and transitions; canvas passes
// are not counted), by whether blending was on.
struct FrameCost {
    double blended = 0.0, opaque = 0.0;
    uint32_t hiddenCommands = 0;
    double total() const { return blended + opaque; }
};
FrameCost frameCost(const DrawList& list, const FramePlan& plan, const FrameArea& area);

// What a frame draws, to tell whether the next one would draw the same picture: the vertices,
// the commands (pictures by serial and version, so a new picture at an old address or a label's
// new text counts as a change), the scene passes, and a context the caller adds (sizes, canvas
// drawing since, anything else the list cannot show).
class FrameSignature {
public:
    // Takes `list` as the new last frame; true when it differs from the previous one (always
    // after invalidate() or the first time).
    bool update(const DrawList& list, uint64_t context = 0);
    void invalidate() { valid_ = false; }
    // The context of the last frame taken, when drawing it changed it (a canvas made on first
    // use is part of the picture just drawn).
    void setContext(uint64_t context) { context_ = context; }
    // Whether the last frame taken draws the picture with this serial.
    bool shows(uint64_t serial) const;
    // Like update(), for what one scene pass draws into a target of its own (a transition's):
    // its commands and vertices, not where the list holds them nor the transition's progress.
    bool updatePass(const DrawList& list, const ScenePass& pass);
    // Whether the last frame taken by update() was this pass alone: the same commands and
    // vertices, as its only scene pass and with no canvas drawn.
    bool heldPass(const DrawList& list, const ScenePass& pass) const;

private:
    struct Command;
    // What is recorded of a command (its picture by serial and version), at `firstVertex`.
    static Command commandOf(const DrawCommand& c, uint32_t firstVertex);
    // `pass`'s commands, with their first vertices counted from the pass's first, into `out`;
    // returns the pass's vertices [v0, v1).
    static std::pair<uint32_t, uint32_t> passCommands(const DrawList& list, const ScenePass& pass,
                                                      std::vector<Command>& out);
    struct Command {
        uint64_t serial = 0, version = 0;
        BlendFunc blend;
        uint32_t firstVertex = 0, vertexCount = 0;
        bool clip = false;
        Rect clipRect;
        bool operator==(const Command&) const = default;
    };
    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<ScenePass> scenes_;
    uint64_t context_ = 0;
    bool valid_ = false;
    std::vector<Command> scratch_;
};

// Whether a transition shows its pass's scene at the pass's progress: those that swap the scenes
// halfway (fade through a colour, zoom-flip, roto-zoom) show the outgoing one only before the
// middle and the incoming one only from it; the tile fades show both throughout.
bool transitionShows(const ScenePass& pass);
// Whether a transition that swaps its scenes halfway still shows the outgoing one.
bool beforeTransitionMiddle(float progress);

// Walks a frame's scene passes in the order they are drawn: `plain(pass)` for a pass of its own,
// `transition(out, in)` for a transition's outgoing and incoming passes (either may be null). The
// plan and the renderer both walk with it, so they always agree on what a frame draws.
template <class Plain, class Transition>
void forEachPassGroup(const std::vector<ScenePass>& passes, Plain&& plain, Transition&& transition) {
    for (size_t i = 0; i < passes.size(); ++i) {
        const ScenePass& pass = passes[i];
        if (pass.transition == TransitionKind::None) {
            plain(pass);
            continue;
        }
        const ScenePass* out = nullptr;
        const ScenePass* in = nullptr;
        size_t j = i;
        for (; j < passes.size() && j < i + 2 && passes[j].transition == pass.transition; ++j) {
            if (passes[j].incoming ? in : out) break;
            (passes[j].incoming ? in : out) = &passes[j];
        }
        i = j - 1;
        transition(out, in);
    }
}

}  // namespace eng
