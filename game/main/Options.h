// Command line of the `rougeline` program: what to run and with which settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/host/HostJavaOptions.h"
#include "drivers/Trace.h"
#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"

struct Options {
    enum class Command { Play, StoreDump, StoreReset, StoreSet, Help };
    Command command = Command::Play;

    bool headless = false;
    double seconds = -1.0;               // game time to run; -1 = until the game ends
    eng::Size size{640.f, 1136.f};       // frame (window) size in pixels
    std::string dataDir;                 // folder of the save store; "" = the user's data folder
    std::optional<uint32_t> seed;        // shared random engine; none = a fresh seed per run
    bool trace = false;                  // any trace at all (--trace or --trace=LIST)
    TraceSet traceWhat;                  // which lines
    std::string scriptFile;              // replayed input, "" = none
    std::vector<std::string> assetDirs;  // searched before the build's asset folder
    HostJavaOptions java;                // the simulated Java side
    bool yes = false;                    // store reset without asking
    std::string storeKey, storeValue;    // store set KEY VALUE
    // Screenshots: (game time in seconds, PNG file), and one per scene into a folder.
    std::vector<std::pair<double, std::string>> screenshots;
    std::string sceneShotDir;
    bool stats = false;     // print frame statistics on exit
    bool autoplay = false;  // the autoplay bot plays, game after game
    // The input storm: seeded random input over every scene with checks on each frame.
    std::optional<uint32_t> monkey;
    // Photos of the look: (game time in seconds, PNG file).
    std::vector<std::pair<double, std::string>> photos;
};

struct ParseResult {
    Options options;
    std::string error;  // "" when the command line is valid
};

ParseResult parseOptions(const std::vector<std::string>& args);

// The usage text printed by --help.
std::string usageText();

// The folder of the save store: `dataDir` when given, else $XDG_DATA_HOME/rougeline, else
// ~/.local/share/rougeline. "" (with `error` set) when none can be found.
std::string dataFolder(const Options& options, std::string& error);
// The store file inside the data folder.
std::string storeFile(const std::string& dataFolder);

// The engine settings a run uses: asset folders (--assets, then the build's pack), the store
// file in the data folder (created if needed) and the seed (--seed, else a fresh one). False,
// with `error` set, when an asset folder or the data folder cannot be used.
bool engineConfigFromOptions(const Options& options, eng::EngineConfig& config, std::string& error);
