// What an autoplay run holds in pictures, scene by scene: the bot plays games headless on the
// 1/60 s clock and every frame's draw list goes to the GLES 2 renderer (on an offscreen context)
// through a renderer that counts the bytes of the textures it is handed (pictures, labels and
// canvases, as the renderer stores them). Per scene it prints the frames and, in MB:
//   - `held`: the texture bytes alive at the end of a frame (median and largest);
//   - `drawn`: the bytes of the textures that frame's list samples (median and largest);
//   - `idle`: the bytes held by textures no frame of the last second drew (median and largest),
//     what a scene keeps without showing it;
//   - `rss`: the process's resident memory (sampled every 30th frame; the program's malloc
//     setting is used), for what the textures do not explain.
// The renderer's copies of pictures at their drawn size count as held and drawn; its frame and
// transition targets are not counted (a few screens' worth).
// The last line is the largest `held` of the whole run. PICTURE_MEMORY_DUMP=SCENE lists the
// textures that scene holds at its largest frame; PICTURE_MEMORY_TRACE=1 prints held and
// resident memory every 600 frames.
//
//   picture_memory [--seconds S] [--size WxH] [--seed N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/support/BenchMain.h"
#include "bench/support/Replay.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "main/Options.h"
#include "main/Play.h"

namespace {

constexpr double kMb = 1024.0 * 1024.0;

struct SceneBytes {
    std::vector<double> held, drawn, idle;  // per frame, MB
    std::vector<double> rss;                // the process's resident memory, MB, every 30th frame
};

size_t storedBytes(const eng::Texture& tex) {
    if (tex.renderTarget) return size_t(tex.width) * size_t(tex.height) * 4;
    return size_t(tex.storedWidth()) * size_t(tex.storedHeight()) * 4;
}

double largest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

double residentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? double(resident) * 4096.0 / kMb : 0.0;
}

class CountingRenderer : public eng::ForwardingRenderer {
public:
    explicit CountingRenderer(eng::GlRenderer& gl) : ForwardingRenderer(gl), gl_(gl) {}
    void textureCreated(eng::Texture& tex) override {
        gl_.textureCreated(tex);
        if (tex.handle) bytes_[&tex] = storedBytes(tex);
    }
    void textureDestroyed(eng::Texture& tex) override {
        gl_.textureDestroyed(tex);
        bytes_.erase(&tex);
        lastDrawn_.erase(&tex);
    }
    void textureRows(eng::Texture& tex, int y, int rows, const uint8_t* pixels) override {
        gl_.textureRows(tex, y, rows, pixels);
        if (tex.handle) bytes_[&tex] = storedBytes(tex);
    }
    void renderFrame(const eng::DrawList& list) override {
        gl_.renderFrame(list);
        gl_.present(1, 1);
        ++frame_;
        const eng::Director& d = eng::Engine::instance()->director;
        const eng::Scene* s = d.getRunningScene();
        const std::string name = d.isInTransition() ? std::string("(transitions)") : s ? s->getName() : "?";
        SceneBytes& n = scenes_[name];
        // Pictures restored while drawing were created during renderFrame: their sizes are in
        // bytes_ already.
        std::unordered_set<const eng::Texture*> drawn;
        for (const eng::DrawCommand& c : list.commands)
            if (c.texture) drawn.insert(c.texture);
        for (const eng::CanvasPass& p : list.canvasPasses)
            if (p.target) drawn.insert(p.target);
        // The copies at drawn size the renderer made of pictures it let go are held and drawn too.
        const size_t copies = gl_.drawnCopyBytes();
        size_t held = copies, drawnBytes = copies, idle = 0;
        for (const auto& [tex, b] : bytes_) {
            if (!tex->handle) continue;  // let go of by the renderer itself (a band moved, a scene frozen)
            held += b;
            if (drawn.count(tex)) {
                drawnBytes += b;
                lastDrawn_[tex] = frame_;
            } else if (auto it = lastDrawn_.find(tex); it == lastDrawn_.end() || frame_ - it->second > 60) {
                idle += b;
            }
        }
        // PICTURE_MEMORY_DUMP=SCENE lists what that scene holds at its largest frame so far.
        if (const char* want = std::getenv("PICTURE_MEMORY_DUMP");
            want && name == want && double(held) / kMb > largest(n.held))
            dump(name, drawn);
        n.held.push_back(double(held) / kMb);
        if (frame_ % 30 == 0) n.rss.push_back(residentMb());
        if (std::getenv("PICTURE_MEMORY_TRACE") && frame_ % 600 == 0)
            std::printf("frame %llu %s held %.1f rss %.1f\n", (unsigned long long)frame_, name.c_str(),
                        double(held) / kMb, residentMb());
        n.drawn.push_back(double(drawnBytes) / kMb);
        n.idle.push_back(double(idle) / kMb);
        peak_ = std::max(peak_, double(held) / kMb);
    }

    void dump(const std::string& scene, const std::unordered_set<const eng::Texture*>& drawn) const {
        std::vector<std::pair<size_t, const eng::Texture*>> all;
        for (const auto& [tex, b] : bytes_) all.emplace_back(b, tex);
        std::sort(all.rbegin(), all.rend());
        std::printf("%s at frame %llu:\n", scene.c_str(), (unsigned long long)frame_);
        for (const auto& [b, tex] : all) {
            if (b < 64 * 1024) continue;
            auto it = lastDrawn_.find(tex);
            std::printf("  %8.2f MB %-40s %5dx%-5d stored %dx%d %s (last drawn %lld frames ago)\n",
                        double(b) / kMb,
                        tex->name.empty() ? (tex->renderTarget ? "(canvas)" : "(label)") : tex->name.c_str(),
                        tex->width, tex->height, tex->storedWidth(), tex->storedHeight(),
                        drawn.count(tex) ? "drawn" : "     ",
                        it == lastDrawn_.end() ? -1LL : (long long)(frame_ - it->second));
        }
    }

    const std::map<std::string, SceneBytes>& scenes() const { return scenes_; }
    double peak() const { return peak_; }

private:
    eng::GlRenderer& gl_;
    std::unordered_map<const eng::Texture*, size_t> bytes_;
    std::unordered_map<const eng::Texture*, uint64_t> lastDrawn_;
    std::map<std::string, SceneBytes> scenes_;
    uint64_t frame_ = 0;
    double peak_ = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // As the program does (game/main/main.cpp), so that resident memory is measured alike.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    std::map<std::string, SceneBytes> scenes;
    bool ran = false;  // false: the run could not be set up (said on stderr)
    double peak = 0.0;
    const int status = bench::replay("picture_memory", argc, argv,
                                     [&](eng::GlRenderer& gl, const PlaySettings& settings, int, int) {
                                         bench::ReplayTarget<CountingRenderer> target(gl);
                                         ran = true;
                                         const int result = play(target, settings).value_or(1);
                                         scenes = target.counter().scenes();
                                         peak = target.counter().peak();
                                         return result;
                                     });
    if (!ran) return status;

    std::printf("%-22s %7s | %17s | %17s | %17s | %17s\n", "scene", "frames", "held: median max",
                "drawn: median max", "idle: median max", "rss: median max");
    for (const auto& [name, n] : scenes)
        std::printf("%-22s %7zu | %8.1f %8.1f | %8.1f %8.1f | %8.1f %8.1f | %8.1f %8.1f\n", name.c_str(),
                    n.held.size(), bench::median(n.held), largest(n.held), bench::median(n.drawn),
                    largest(n.drawn), bench::median(n.idle), largest(n.idle),
                    n.rss.empty() ? 0.0 : bench::median(n.rss), largest(n.rss));
    if (status != 0 || scenes.empty()) {
        std::fprintf(stderr, "picture_memory: the run did not finish (status %d)\n", status);
        return 1;
    }
    std::printf("median: %.1f MB (%.1f%% of 64 MB)\n", peak, peak / 64.0 * 100.0);
    return 0;
}
