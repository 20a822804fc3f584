// Headless runs: the engine on the 1/60 s virtual clock with the save store in the data folder,
// the replayed script as input, and pictures drawn offscreen when asked for.
#include "main/HeadlessRun.h"

#include <cstdio>
#include <memory>

#include "drivers/InputScript.h"
#include "main/Capture.h"
#include "main/Play.h"

namespace {

class HeadlessTarget final : public PlayTarget {
public:
    bool open(const PlaySettings& settings, const eng::SurfaceAttributes&) override {
        // Pictures (and statistics, which count the drawing) need the offscreen renderer.
        if (!capture_.open(settings)) return false;
        platform_ = std::make_unique<ScriptedPlatform>(settings.frame, settings.script);
        return true;
    }
    eng::Platform& platform() override { return *platform_; }
    eng::Renderer* renderer() override { return capture_.renderer(); }
    PlayHooks attach(eng::Engine& engine) override { return capture_.attach(engine); }
    bool quietAfterStart() const override { return true; }

private:
    HeadlessCapture capture_;
    std::unique_ptr<ScriptedPlatform> platform_;
};

}  // namespace

int runHeadless(const Options& options) {
    // Everything the command line names is checked before the game starts.
    PlaySettings settings;
    std::string error;
    if (!playSettingsFrom(options, settings, error)) {
        std::fprintf(stderr, "rougeline: %s\n", error.c_str());
        return 1;
    }
    return runHeadless(settings);
}

int runHeadless(const PlaySettings& settings) {
    HeadlessTarget target;
    return play(target, settings).value_or(1);
}
