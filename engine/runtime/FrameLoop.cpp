// Frame loop with screenshots and statistics (see FrameLoop.h).
#include "engine/runtime/FrameLoop.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

// Wraps the application's run hooks so that each frame can be measured, photographed and then
// presented. captureHooks builds the wrapped hooks around one shared state holding the pending
// pictures, the collected samples and the clock marks that each sample is counted from. After a
// frame, the thread's CPU sample is taken first, then due pictures are read back and written as
// PNG, then the inner hook runs, and presentation comes last. A picture that fails sets a flag
// shared with runFrameLoop, which stops the run and turns its result into 1.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

void FrameStats::addProcess(const std::string& scene, double cpuMs) {
    // Scenes come back (a game after another): found by name among the few seen.
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneCpu& s) { return s.scene == scene; });
    // insert may move the elements, so the iterator it returns replaces the old one before the
    // sample is added.
    if (it == scenes_.end()) it = scenes_.insert(scenes_.end(), SceneCpu{scene, {}});
    it->samples.push_back(cpuMs);
}

double FrameStats::percentile(double q) const {
    if (samples_.empty()) return 0.0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    // Nearest rank, with no interpolation: for 10 samples and q = 0.95, ceil(9.5) = 10 picks s[9],
    // the largest. For q = 0 the rank is 0, which the next line maps to the first sample.
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(s.size())));
    return s[rank == 0 ? 0 : rank - 1];
}

// Sorts a copy, so the samples keep their frame order. An even count averages the middle pair: 1,
// 2, 3, 10 gives 2.5.
double FrameStats::median() const {
    if (samples_.empty()) return 0.0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    const size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) * 0.5;
}

double FrameStats::peakMemoryMb() {
    // ru_maxrss is the high-water mark of the whole process, so the figure never falls when memory
    // is given back.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

std::string FrameStats::report() const {
    const double budget = 1000.0 / 60.0;
    const double med = median();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "frames: %zu\n"
                  "cpu per frame p95: %.3f ms\n"
                  "peak memory: %.1f MB\n"
                  "median: %.3f ms (%.1f%% of 16.7 ms)\n",
                  frames(), percentile(0.95), peakMemoryMb(), med, med / budget * 100.0);
    std::string text = buf;
    // The scene lines go in just before the overall median, which thus stays the last line of the
    // report.
    const size_t last = text.rfind("median:");
    std::string scenes;
    for (const SceneCpu& s : scenes_) {
        if (s.samples.empty()) continue;
        double sum = 0.0;
        for (double v : s.samples) sum += v;
        std::vector<double> sorted = s.samples;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double mid = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
        std::snprintf(buf, sizeof buf,
                      "process cpu per frame in %s: mean %.3f ms, median %.3f ms (%zu frames)\n",
                      s.scene.empty() ? "(no scene)" : s.scene.c_str(), sum / double(n), mid, n);
        scenes += buf;
    }
    return text.insert(last, scenes);
}

bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // Widening to size_t before multiplying keeps the product out of int. A 640x1136 picture needs
    // 2,908,160 bytes; a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return fail("no picture to write");
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // An error here is not reported by itself: if the folder is still missing, fopen below fails
    // and gives the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Light compression: a tall frame's picture is written in a blink instead of seconds.
    stbi_write_png_compression_level = 2;
    int bytes = 0;
    // The encoded picture is allocated by stb and owned here, so every path after this point must
    // reach STBIW_FREE.
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &bytes);
    if (!png) return fail("cannot encode the picture");
    // Every step checked: stb's own file writer ignores a failed close, so a full disk (or
    // /dev/full) looked like a written picture.
    errno = 0;
    FILE* out = std::fopen(file.c_str(), "wb");
    bool ok = out != nullptr;
    int err = errno;
    if (ok && std::fwrite(png, 1, static_cast<size_t>(bytes), out) != static_cast<size_t>(bytes))
        ok = false, err = errno;
    if (ok && std::fflush(out) != 0) ok = false, err = errno;
    // The file is closed even after a failed write, but err then keeps the first failure's reason.
    if (out && std::fclose(out) != 0 && ok) ok = false, err = errno;
    STBIW_FREE(png);
    if (ok) return true;
    // A half-written file is not a picture; a device such as /dev/full stays.
    if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return fail(err ? std::strerror(err) : "write failed");
}

// The returned hooks hold copies of the options they need, but only a pointer to the engine, which
// must outlive them.
RunHooks captureHooks(Engine& engine, const RunOptions& options, const FrameHooks& hooks, RunHooks inner,
                      std::shared_ptr<bool> failed) {
    struct State {
        std::vector<std::pair<double, std::string>> shots;
        size_t next = 0;
        FrameStats stats;
        double mark = 0.0;
        double processMark = 0.0;
        std::vector<uint8_t> pixels;
        uint64_t scene = 0;  // order of creation of last frame's running scene (not its address: a new
                             // scene may be made where the last one was)
        std::string sceneName;
        double sceneDue = -1.0;  // when to take its picture (-1: taken or none)
        int sceneCount = 0;
    };
    auto st = std::make_shared<State>();
    st->shots = options.screenshots;
    // Afterwards only the entry at next has to be checked each frame. Pictures asked for at the
    // same time keep their given order.
    std::stable_sort(st->shots.begin(), st->shots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const bool wantStats = options.stats;
    Engine* e = &engine;

    // When the next picture is due: a fixed time or a scene's entrance.
    auto tellNext = [st, hooks] {
        if (!hooks.nextCapture) return;
        // Infinity tells the host that no picture is waiting.
        double next = std::numeric_limits<double>::infinity();
        if (st->next < st->shots.size()) next = st->shots[st->next].first;
        if (st->sceneDue >= 0.0) next = std::min(next, st->sceneDue);
        hooks.nextCapture(next);
    };

    RunHooks h;
    h.afterLaunch = [st, inner, tellNext] {
        if (inner.afterLaunch) inner.afterLaunch();
        tellNext();
        // Marks are set last, so launch work is not charged to the first frame.
        st->mark = threadCpuMs();
        st->processMark = processCpuMs();
    };
    // A picture that cannot be had is an error: said, and the run stops (runFrameLoop gives 1).
    auto shoot = [st, e, hooks, failed](const std::string& file) {
        int w = 0, hgt = 0;
        std::string why;
        if (!e->renderer || !e->renderer->readFrame(st->pixels, w, hgt))
            why = "screenshot " + file + ": this renderer cannot read frames back";
        else if (!writePng(file, st->pixels, w, hgt, &why))
            why = "screenshot " + file + ": cannot write the file (" + why + ")";
        else
            return true;
        log("%s", why.c_str());
        if (hooks.captureFailed) hooks.captureFailed(why);
        if (failed) *failed = true;
        return false;
    };
    h.afterFrame = [st, hooks, inner, e, shoot, tellNext, wantStats](double gameTime, uint64_t frame) {
        // While animation is stopped, mainLoop does nothing: such a pass adds no samples and calls
        // idle instead of present.
        const bool drawn = e->director.isAnimating();
        if (drawn) {
            if (hooks.overlay) hooks.overlay();
            // One sample a frame: kept only when asked for, or a run of hours piles them up.
            if (wantStats) st->stats.add(threadCpuMs() - st->mark);
        }
        bool shot = true;
        // The tolerance absorbs rounding in the summed frame times, so a picture due at 1.0 s is
        // not put off a frame by a clock reading 0.9999999. Several overdue pictures all show this
        // same frame.
        for (; shot && st->next < st->shots.size() && st->shots[st->next].first <= gameTime + 1e-6;
             ++st->next)
            shot = shoot(st->shots[st->next].second);
        if (!hooks.sceneShotDir.empty()) {
            const Scene* now = e->director.getRunningScene();
            const uint64_t id = now ? now->getOrderOfCreation() : 0;
            if (id != st->scene) {
                st->scene = id;
                st->sceneName = now ? now->getName() : std::string();
                // A new scene overwrites the due time of the one before. With a delay of 0.5, a
                // scene entered at 3.0 is due at 3.5; if another follows at 3.2, only the second
                // is taken, at 3.7.
                st->sceneDue = now ? gameTime + hooks.sceneShotDelay : -1.0;
            }
            if (st->sceneDue >= 0.0 && gameTime + 1e-6 >= st->sceneDue) {
                char name[32];
                // The running number, starting at 01, keeps files apart when a scene of the same
                // name comes back.
                std::snprintf(name, sizeof name, "%02d-", ++st->sceneCount);
                // shoot stands left of && so that this picture is still tried when a timed one has
                // failed.
                shot = shoot(hooks.sceneShotDir + "/" + name +
                             (st->sceneName.empty() ? "scene" : st->sceneName) + ".png") &&
                       shot;
                st->sceneDue = -1.0;
            }
        }
        tellNext();
        // The inner hook runs even after a failed picture; the failure only forces the result to
        // false.
        bool go = inner.afterFrame ? inner.afterFrame(gameTime, frame) : true;
        go = go && shot;
        const Scene* running = wantStats && drawn ? e->director.getRunningScene() : nullptr;
        // The name is copied before present or idle runs, so nothing below needs the scene
        // pointer.
        const std::string scene = running ? running->getName() : std::string();
        if (drawn && hooks.present) hooks.present();
        if (!drawn && hooks.idle) hooks.idle();
        // Restarting here leaves pictures, the inner hook and presentation out of the next thread
        // sample.
        st->mark = threadCpuMs();
        // A frame's whole period, its presentation and pacing included: what a software GL's
        // threads spend on it lands there.
        if (wantStats) {
            const double process = processCpuMs();
            if (drawn) st->stats.addProcess(scene, process - st->processMark);
            // Moves on undrawn passes too, so idle time is not charged to the next drawn frame.
            // With marks at 100 and 112 ms, a drawn frame adds 12 ms to its scene.
            st->processMark = process;
        }
        return go;
    };
    h.beforeExit = [st, inner, e, wantStats] {
        // Timed pictures left over are logged but do not set failed, so they leave the exit status
        // alone.
        for (; st->next < st->shots.size(); ++st->next)
            log("screenshot %s at %.2f s not taken: the run ended at %.2f s",
                st->shots[st->next].second.c_str(), st->shots[st->next].first, e->director.getTotalTime());
        if (inner.beforeExit) inner.beforeExit();
        if (wantStats) {
            std::fputs(st->stats.report().c_str(), stdout);
            std::fflush(stdout);
        }
    };
    return h;
}

int runFrameLoop(Application& app, Platform& platform, Engine& engine, const RunOptions& options,
                 const FrameHooks& hooks, RunHooks inner) {
    auto failed = std::make_shared<bool>(false);
    const int status = runApplication(app, platform, engine, options,
                                      captureHooks(engine, options, hooks, std::move(inner), failed));
    // Read only after the run has returned; a failed picture overrides whatever status the
    // application gave.
    return *failed ? 1 : status;
}

}  // namespace eng
