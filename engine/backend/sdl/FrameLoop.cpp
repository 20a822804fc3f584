// Frame loop with screenshots and statistics (see FrameLoop.h).
#include "engine/backend/sdl/FrameLoop.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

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

// Counts only the time this thread spends on the CPU, so sleeping or waiting for the display adds
// nothing. A single reading has no meaning by itself; callers subtract two readings taken on the
// same thread.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Sorts a copy, so samples_ stays in frame order, and takes the sample at position ceil(q * n)
// counted from 1. With 10 samples, q = 0.95 gives ceil(9.5) = 10, the largest. Only q = 0 gives
// rank 0, which is mapped to the smallest sample.
double FrameStats::percentile(double q) const {
    if (samples_.empty()) return 0.0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(s.size())));
    return s[rank == 0 ? 0 : rank - 1];
}

// An even count averages the two middle samples, unlike percentile(0.5): for 4, 6, 8 and 20 this
// gives 7, the nearest rank gives 6.
double FrameStats::median() const {
    if (samples_.empty()) return 0.0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    const size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) * 0.5;
}

double FrameStats::peakMemoryMb() {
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
    return buf;
}

bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
    // Four bytes per pixel; the cast comes first so the product is computed in size_t and not in
    // int. A 640 x 1136 picture needs 2,908,160 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // Passing ec keeps a failure from throwing; a folder that could not be made then shows up as a
    // failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

int runFrameLoop(Application& app, Platform& platform, Engine& engine, const RunOptions& options,
                 const FrameHooks& hooks) {
    Director& dir = engine.director;
    dir.setFrameSize(platform.frameSize());
    platform.onBackground = [&app] { app.applicationDidEnterBackground(); };
    platform.onForeground = [&app] { app.applicationWillEnterForeground(); };
    if (!app.applicationDidFinishLaunching()) {
        log("the application did not start");
        return 1;
    }

    // Sorting a copy by time lets nextShot move forward only, and the stable sort keeps shots for
    // the same moment in the order given.
    auto shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t nextShot = 0;
    FrameStats stats;
    std::vector<uint8_t> pixels;
    // Game time is a sum of frame steps, so rounding can leave it a hair below the time asked for;
    // without this margin a shot or the end would slip by one frame.
    constexpr double eps = 1e-6;

    while (!dir.isEnded()) {
        // Taken before polling, so the cost of handling events counts towards the frame.
        const double start = threadCpuMs();
        if (!platform.pollEvents()) break;  // the window was closed
        // Read once, after events and before the step: a frame that stops the loop itself is still
        // presented, and idle starts on the next pass.
        const bool running = dir.isAnimating();
        if (running) {
            dir.mainLoop(platform.frameTime());
            if (engine.renderer) engine.renderer->renderFrame(dir.getDrawList());
            if (hooks.overlay) hooks.overlay();
            stats.add(threadCpuMs() - start);
        }
        const double now = dir.getTotalTime();
        // One frame can serve several shots: at 0.5 s, shots due at 0.2 and 0.5 both get this
        // picture. Reading happens before present, because a buffer swap may leave the back buffer
        // undefined. A failed shot is logged and passed over, not retried.
        for (; nextShot < shots.size() && shots[nextShot].first <= now + eps; ++nextShot) {
            int w = 0, h = 0;
            const std::string& file = shots[nextShot].second;
            if (!engine.renderer || !engine.renderer->readFrame(pixels, w, h))
                log("screenshot %s: this renderer cannot read frames back", file.c_str());
            else if (!writePng(file, pixels, w, h))
                log("screenshot %s: cannot write the file", file.c_str());
        }
        // Tested after the screenshots, so one due exactly at the end is still taken; that last
        // frame is not presented.
        if (options.seconds >= 0 && now >= options.seconds - eps) break;
        if (running && hooks.present) hooks.present();
        if (!running && hooks.idle) hooks.idle();
    }
    for (; nextShot < shots.size(); ++nextShot)
        log("screenshot %s at %.2f s not taken: the run ended at %.2f s", shots[nextShot].second.c_str(),
            shots[nextShot].first, dir.getTotalTime());
    if (options.stats) std::fputs(stats.report().c_str(), stdout);
    return 0;
}

}  // namespace eng
