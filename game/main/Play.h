// One play run of the game, window or headless alike: the command line turned into settings once,
// and the one path that starts the engine, the simulated Java side and the game on a platform.
// The two kinds of run differ only in the PlayTarget they open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge/host/HostJavaOptions.h"
#include "drivers/InputScript.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "main/Options.h"

// Everything a play run needs, worked out from the command line before anything opens.
struct PlaySettings {
    Options options;           // the command line, for what the program adds (trace lines, bot, photos)
    eng::EngineConfig engine;  // asset folders, store file and seed; the target adds renderer and audio
    HostJavaOptions java;      // the simulated Java side
    eng::RunOptions loop;      // game seconds, screenshots, statistics
    std::string sceneShotDir;  // a picture of each scene, "" = none
    eng::Size frame;           // the frame size in pixels
    bool trace = false;
    std::vector<ScriptGesture> script;  // the replayed script's gestures (headless runs)
};

// Reads the script and checks the folders the options name. False, with `error` set (for the
// "rougeline: " prefix), when one cannot be used.
bool playSettingsFrom(const Options& options, PlaySettings& settings, std::string& error);

// What a target adds to the shared frame loop.
struct PlayHooks {
    eng::FrameHooks frame;  // drawing over the frame, presenting it, idling, capture timing
    eng::RunHooks run;      // after launch, after each frame, before exit
};

// What a run plays on: the platform, its renderer and sound, and the hooks it adds.
class PlayTarget {
public:
    virtual ~PlayTarget() = default;
    // Opens the platform for these settings and the surface the game asks for; false (having
    // said why) when it cannot.
    virtual bool open(const PlaySettings& settings, const eng::SurfaceAttributes& surface) = 0;
    virtual eng::Platform& platform() = 0;
    virtual eng::Renderer* renderer() = 0;
    virtual eng::AudioPlayer* audio() { return nullptr; }
    // Once the engine is up: ties the target to it and gives the hooks it adds to the loop.
    virtual PlayHooks attach(eng::Engine& engine) = 0;
    // Unless traced, whether engine log lines past start-up stay quiet (true) or go to stderr.
    virtual bool quietAfterStart() const = 0;
    // Once the run is over, before the engine goes.
    virtual void finished() {}
};

// Opens `target` and runs the game on it. The exit status, or none when the target could not be
// opened (the caller decides what then).
std::optional<int> play(PlayTarget& target, const PlaySettings& settings);
