// Desktop and screenshot runs on the shared frame loop (engine/runtime/Runner.h): screenshots
// at given game times, per-frame CPU statistics, an overlay drawn over each frame and a
// presentation step (the window's swap). Works with any Platform; screenshots need a renderer
// that can read frames back (the GLES 2 one, windowed or offscreen).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Runner.h"

namespace eng {

class Application;
class Engine;

// CPU time per frame and peak memory, printed at the end of a `--stats` run.
class FrameStats {
public:
    void add(double cpuMs) { samples_.push_back(cpuMs); }
    // The whole process's CPU time (every thread, a software GL's rasteriser too) over one
    // frame's whole period, for the scene that ran it.
    void addProcess(const std::string& scene, double cpuMs);
    size_t frames() const { return samples_.size(); }
    // q in 0..1 (nearest rank); 0 with no frames.
    double percentile(double q) const;
    double median() const;
    // Peak resident memory of the process in MB (getrusage ru_maxrss).
    static double peakMemoryMb();
    // Frames, 95th percentile, peak memory, the process's CPU per frame of each scene (in the
    // order they first ran), then `median: X ms (Y% of 16.7 ms)` last.
    std::string report() const;

private:
    struct SceneCpu {
        std::string scene;
        std::vector<double> samples;
    };
    std::vector<double> samples_;
    std::vector<SceneCpu> scenes_;
};

// Writes RGBA8 pixels (top row first) as a PNG, making the folder if needed. False, with `why`
// set, when any step fails (a full disk included); a half-written file is removed.
bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* why = nullptr);

struct FrameHooks {
    // After the frame is drawn and before screenshots: extra drawing over it (ads).
    std::function<void()> overlay;
    // After screenshots: show the frame (swap buffers, wait for vsync).
    std::function<void()> present;
    // While the frame loop is stopped (minimised): wait instead of spinning.
    std::function<void()> idle;
    // When set, a screenshot of each scene that becomes the running one, `sceneShotDelay`
    // seconds of game time later (its entrance done): <dir>/<NN>-<scene name>.png.
    std::string sceneShotDir;
    double sceneShotDelay = 1.5;
    // Told after launch and after each frame when the next picture is due (game time; infinity
    // when none is), so frames nobody captures can be drawn smaller or not at all.
    std::function<void(double)> nextCapture;
    // Told, with the message, when a picture cannot be taken or written (it is logged too). The
    // run then stops and runFrameLoop returns 1.
    std::function<void(const std::string&)> captureFailed;
};

// A renderer that draws frames only while told to (canvas drawing, textures and read-back
// always pass through): headless runs draw just the frames they take pictures of.
class OnDemandRenderer : public ForwardingRenderer {
public:
    explicit OnDemandRenderer(Renderer& inner) : ForwardingRenderer(inner) {}
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }
    void renderFrame(const DrawList& list) override {
        if (drawing_) inner_.renderFrame(list);
    }
    void renderOverlay(const DrawList& list) override {
        if (drawing_) inner_.renderOverlay(list);
    }

private:
    bool drawing_ = true;
};

// Screenshots (options.screenshots) and statistics (options.stats) as hooks of the shared loop,
// chained after `inner` (e.g. a trace). Statistics count the CPU time of this thread from the
// end of one frame's presentation to the end of the next frame's drawing.
// A picture that fails sets `*failed` (when given) and stops the loop.
RunHooks captureHooks(Engine& engine, const RunOptions& options, const FrameHooks& hooks = {},
                      RunHooks inner = {}, std::shared_ptr<bool> failed = nullptr);

// Launches `app` and runs frames until the game ends, the window closes or `options.seconds`
// of game time have passed. Returns 0, or 1 when the application fails to launch or a picture
// cannot be taken or written.
int runFrameLoop(Application& app, Platform& platform, Engine& engine, const RunOptions& options,
                 const FrameHooks& hooks = {}, RunHooks inner = {});

// Thread CPU time in milliseconds (what the per-frame statistics count).
double threadCpuMs();
// The whole process's CPU time in milliseconds.
double processCpuMs();

}  // namespace eng
