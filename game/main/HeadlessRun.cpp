// Headless runs: the engine on the 1/60 s virtual clock with the save store in the data folder,
// the replayed script as input, and pictures drawn offscreen when asked for.
#include "main/HeadlessRun.h"

#include <cstdio>
#include <memory>

#include "bridge/host/FullScreenAdInput.h"
#include "bridge/host/HostJava.h"
#include "drivers/InputScript.h"
#include "engine/runtime/Engine.h"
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
    PlayHooks attach(eng::Engine& engine) override {
        // The rewarded video covers the game as on a phone: the script's touches under it are
        // the ad's (the other full-screen ads close by themselves in a driven run).
        ads_ = std::make_unique<FullScreenAdInput>(hostJava(), FullScreenAdInput::Covers::RewardedOnly);
        FullScreenAdInput* ads = ads_.get();
        platform_->inputFilter = [ads, &engine](const eng::InputEvent& e) {
            ads->update(engine.director.getTotalTime());
            return ads->consume(e);
        };
        PlayHooks hooks = capture_.attach(engine);
        // Followed every frame, so its countdown runs whether or not input comes.
        hooks.run.afterFrame = [ads, next = std::move(hooks.run.afterFrame)](double gameTime,
                                                                             uint64_t frame) {
            ads->update(gameTime);
            return next ? next(gameTime, frame) : true;
        };
        return hooks;
    }
    bool quietAfterStart() const override { return true; }
    void finished() override {
        platform_->inputFilter = nullptr;
        ads_.reset();
    }

private:
    HeadlessCapture capture_;
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<FullScreenAdInput> ads_;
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
