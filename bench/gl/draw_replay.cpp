// The drawing an autoplay run asks for, scene by scene: the bot plays games headless on the
// 1/60 s clock and every frame's draw list goes to the GLES 2 renderer (on an offscreen context)
// through a counting renderer. Per scene it prints
//   - the frames, those whose picture differs from the frame before (told from a copy of each
//     draw list, the pictures it names by serial and version, and the canvas drawing between
//     frames) and those that do not; how many of the unchanged ones the renderer drew anyway
//     (`drawn unchanged`, 0 when it skips every one) and how many changed ones it failed to draw
//     (`missed`, which must be 0: a missed frame shows a stale picture);
//   - the screen pixels shaded per screen pixel of a drawn frame, counted from the draw list
//     itself (machine-independent): every command blended as listed (`all blended`: what was
//     drawn before frames were planned), and as planned (`blended` + `opaque`; hidden commands
//     are not drawn); transitions count their composition as one full copy plus one full frame.
//   - `per frame`: the planned pixels averaged over every frame, skipped ones counting 0.
// The last line is the play scene's median planned pixels per screen pixel against 2.5.
//
//   draw_replay [--seconds S] [--size WxH] [--seed N]
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchMain.h"
#include "bench/support/Replay.h"
#include "engine/render/DrawPlan.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "main/Options.h"
#include "main/Play.h"

namespace {

struct SceneCount {
    uint64_t frames = 0, changed = 0, unchanged = 0, drawnUnchanged = 0, missed = 0, drawn = 0;
    uint64_t copied = 0;  // drawn frames with a picture drawn from its copy at its drawn size
    double allBlended = 0.0, blended = 0.0, opaque = 0.0;  // sums over drawn frames, per screen pixel
    std::vector<double> planned;                           // per drawn frame
};

// Everything a frame's picture depends on that the list holds, as bytes: two frames with equal
// bytes (and no canvas drawing between them) show the same picture.
void appendBytes(std::string& out, const void* p, size_t n) {
    out.append(static_cast<const char*>(p), n);
}

std::string pictureOf(const eng::DrawList& list) {
    std::string out;
    appendBytes(out, list.vertices.data(), list.vertices.size() * sizeof(eng::Vertex));
    for (const eng::DrawCommand& c : list.commands) {
        const uint64_t serial = c.texture ? c.texture->serial : 0,
                       version = c.texture ? c.texture->version : 0;
        appendBytes(out, &serial, sizeof serial);
        appendBytes(out, &version, sizeof version);
        appendBytes(out, &c.blend, sizeof c.blend);
        appendBytes(out, &c.firstVertex, sizeof c.firstVertex);
        appendBytes(out, &c.vertexCount, sizeof c.vertexCount);
        const float clip[5] = {c.clip ? 1.f : 0.f, c.clip ? c.clipRect.getMinX() : 0.f,
                               c.clip ? c.clipRect.getMinY() : 0.f, c.clip ? c.clipRect.getMaxX() : 0.f,
                               c.clip ? c.clipRect.getMaxY() : 0.f};
        appendBytes(out, clip, sizeof clip);
    }
    for (const eng::ScenePass& s : list.scenes) {
        const float f[8] = {float(s.firstCommand),
                            float(s.commandCount),
                            float(int(s.transition)),
                            s.incoming ? 1.f : 0.f,
                            s.progress,
                            float(s.fadeColor.r),
                            float(s.fadeColor.g),
                            float(s.fadeColor.b)};
        appendBytes(out, f, sizeof f);
    }
    return out;
}

class CountingRenderer : public eng::ForwardingRenderer {
public:
    CountingRenderer(eng::GlRenderer& gl, eng::FrameArea area)
        : ForwardingRenderer(gl), gl_(gl), area_(area) {}
    void renderCanvasPasses(const eng::DrawList& list) override {
        if (!list.canvasPasses.empty()) canvasDrawn_ = true;
        gl_.renderCanvasPasses(list);
    }

    void renderFrame(const eng::DrawList& list) override {
        const eng::Director& d = eng::Engine::instance()->director;
        const eng::Scene* s = d.getRunningScene();
        SceneCount& n = scenes_[d.isInTransition() ? std::string("(transitions)") : s ? s->getName() : "?"];
        std::string picture = pictureOf(list);
        const bool changed = canvasDrawn_ || !list.canvasPasses.empty() || !havePicture_ || picture != last_;
        canvasDrawn_ = false;
        last_.swap(picture);
        havePicture_ = true;

        gl_.renderFrame(list);
        const bool drawn = gl_.frameChanged();
        // What the window would do next: show the frame (and so clear the flag).
        gl_.present(area_.width, area_.height);

        ++n.frames;
        ++(changed ? n.changed : n.unchanged);
        if (drawn && !changed) ++n.drawnUnchanged;
        if (changed && !drawn) ++n.missed;
        if (!drawn) return;
        ++n.drawn;
        n.copied += gl_.drawnCopies() > 0;
        copyBytes_ = std::max(copyBytes_, gl_.drawnCopyBytes());
        const double screen = double(area_.width) * area_.height;
        eng::FramePlan plan;
        plan.modes.assign(list.commands.size(), eng::DrawMode::Blended);
        n.allBlended += eng::frameCost(list, plan, area_).total() / screen;
        eng::planFrame(list, area_, plan);
        const eng::FrameCost cost = eng::frameCost(list, plan, area_);
        n.blended += cost.blended / screen;
        n.opaque += cost.opaque / screen;
        n.planned.push_back(cost.total() / screen);
        // DRAW_REPLAY_DUMP=SCENE prints the commands of that scene's 300th drawn frame.
        if (const char* want = std::getenv("DRAW_REPLAY_DUMP");
            want && !d.isInTransition() && s && s->getName() == want &&
            n.drawn == (std::getenv("DRAW_REPLAY_FRAME")
                            ? std::strtoull(std::getenv("DRAW_REPLAY_FRAME"), nullptr, 10)
                            : 300))
            dump(list, plan);
    }

    // One frame's commands: picture, its stored part, mode and shaded share of the screen.
    void dump(const eng::DrawList& list, const eng::FramePlan& plan) const {
        const double screen = double(area_.width) * area_.height;
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const eng::DrawCommand& c = list.commands[i];
            eng::DrawList one;
            one.vertices = list.vertices;
            one.commands = {c};
            one.scenes = {eng::ScenePass{0, 1}};
            eng::FramePlan p;
            p.modes = {eng::DrawMode::Blended};
            p.boxes = {eng::PixelBox{}};
            p.cut = {false};
            const double px = eng::frameCost(one, p, area_).total() / screen;
            p.modes = {plan.modes[i]};
            p.boxes = {plan.boxes[i]};
            p.cut = {plan.cut[i]};
            p.pieceFirst = {0};
            p.pieceCount = {plan.pieceCount[i]};
            p.pieces.assign(plan.pieces.begin() + plan.pieceFirst[i],
                            plan.pieces.begin() + plan.pieceFirst[i] + plan.pieceCount[i]);
            const double planned = eng::frameCost(one, p, area_).total() / screen;
            const eng::Texture* t = c.texture;
            // Where it lands, in pixels (x right, y up).
            float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
            for (uint32_t v = 0; v < c.vertexCount && c.firstVertex + v < list.vertices.size(); ++v) {
                const eng::Vertex& vx = list.vertices[c.firstVertex + v];
                const float x = vx.x * float(area_.width) / area_.unitsW,
                            y = vx.y * float(area_.height) / area_.unitsH;
                bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x),
                by1 = std::max(by1, y);
            }
            std::printf("  %3zu at %.0f,%.0f-%.0f,%.0f alpha %d rects %dx%d+%d+%d %dx%d+%d+%d pieces %u%s\n",
                        i, bx0, by0, bx1, by1, c.vertexCount ? int(list.vertices[c.firstVertex].color.a) : 0,
                        t ? t->opaqueRects[0][2] : 0, t ? t->opaqueRects[0][3] : 0,
                        t ? t->opaqueRects[0][0] : 0, t ? t->opaqueRects[0][1] : 0,
                        t ? t->opaqueRects[1][2] : 0, t ? t->opaqueRects[1][3] : 0,
                        t ? t->opaqueRects[1][0] : 0, t ? t->opaqueRects[1][1] : 0,
                        i < plan.pieceCount.size() ? plan.pieceCount[i] : 0u,
                        i < plan.cut.size() && plan.cut[i] ? " cut" : "");
            std::printf(
                "  %3zu %-36s %5dx%-5d store %dx%d+%d+%d opaque %d rows %d-%d mode %d quads %u %.3f -> "
                "%.3f\n",
                i, t ? t->name.c_str() : "(colour)", t ? t->width : 0, t ? t->height : 0, t ? t->storeW : 0,
                t ? t->storeH : 0, t ? t->storeX : 0, t ? t->storeY : 0, t ? int(t->opaque) : 1,
                t ? t->opaqueRows[0] : 0, t ? t->opaqueRows[1] : 0, int(plan.modes[i]), c.vertexCount / 6, px,
                planned);
        }
    }

    const std::map<std::string, SceneCount>& scenes() const { return scenes_; }
    size_t copyBytes() const { return copyBytes_; }

private:
    eng::GlRenderer& gl_;
    eng::FrameArea area_;
    std::map<std::string, SceneCount> scenes_;
    std::string last_;
    bool havePicture_ = false;
    bool canvasDrawn_ = false;
    size_t copyBytes_ = 0;  // the most the copies at drawn size took at once
};

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, SceneCount> scenes;
    bool ran = false;  // false: the run could not be set up (said on stderr)
    size_t copyBytes = 0;
    const int status = bench::replay(
        "draw_replay", argc, argv, [&](eng::GlRenderer& gl, const PlaySettings& settings, int w, int h) {
            // DRAW_REPLAY_COPIES=0: pictures always sampled as listed (to compare the process's CPU).
            if (const char* copies = std::getenv("DRAW_REPLAY_COPIES");
                copies && std::strcmp(copies, "0") == 0)
                gl.setDrawnSizeCopies(false);
            bench::ReplayTarget<CountingRenderer> target(gl, eng::FrameArea{w, h, 640.f, 1136.f});
            ran = true;
            const int result = play(target, settings).value_or(1);
            scenes = target.counter().scenes();
            copyBytes = target.counter().copyBytes();
            return result;
        });
    if (!ran) return status;

    std::printf("%-22s %7s %7s %9s %9s %6s | %11s %8s %7s %7s %9s %7s\n", "scene", "frames", "changed",
                "unchanged", "drawn unch", "missed", "all blended", "blended", "opaque", "planned",
                "per frame", "copied");
    SceneCount all;
    for (const auto& [name, n] : scenes) {
        const double drawn = n.drawn ? double(n.drawn) : 1.0;
        std::printf("%-22s %7llu %7llu %9llu %9llu %6llu | %11.2f %8.2f %7.2f %7.2f %9.2f %6.0f%%\n",
                    name.c_str(), (unsigned long long)n.frames, (unsigned long long)n.changed,
                    (unsigned long long)n.unchanged, (unsigned long long)n.drawnUnchanged,
                    (unsigned long long)n.missed, n.allBlended / drawn, n.blended / drawn, n.opaque / drawn,
                    (n.blended + n.opaque) / drawn,
                    (n.blended + n.opaque) / double(std::max<uint64_t>(1, n.frames)),
                    100.0 * double(n.copied) / drawn);
        all.frames += n.frames, all.changed += n.changed, all.unchanged += n.unchanged;
        all.drawnUnchanged += n.drawnUnchanged, all.missed += n.missed;
    }
    std::printf(
        "all: %llu frames, %llu unchanged (%.1f%% not drawn), %llu drawn unchanged, %llu missed\n",
        (unsigned long long)all.frames, (unsigned long long)all.unchanged,
        100.0 * double(all.unchanged - all.drawnUnchanged) / double(std::max<uint64_t>(1, all.frames)),
        (unsigned long long)all.drawnUnchanged, (unsigned long long)all.missed);
    std::printf("copies at drawn size: at most %.1f MB at once\n", double(copyBytes) / (1 << 20));
    auto play = scenes.find("Makeup_Dressup_View");
    if (status != 0 || play == scenes.end() || play->second.planned.empty()) {
        std::fprintf(stderr, "draw_replay: the run did not reach the play scene (status %d)\n", status);
        return 1;
    }
    const double m = bench::median(play->second.planned);
    std::printf("median: %.3g px/px (%.2f%% of 2.5 px/px)\n", m, m / 2.5 * 100.0);
    return all.missed ? 1 : 0;
}
