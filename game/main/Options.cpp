// Command-line parsing: every value is checked, and every mistake gets a message that names it.
#include "main/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>

namespace {

// Turns the argument list into an Options value, and later turns that value into the data folder,
// the save file path and the engine's configuration. Parsing looks only at the text of the
// arguments and how they combine; whether folders exist is checked when the configuration is
// built, which also creates the data folder. The first mistake ends either step with a message in
// the error string. What was filled in before that point stays, so callers must look at the error
// or the returned flag before using the result.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no leading plus. A lone "+" leaves an empty range, which it refuses.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

// Both limits are inclusive. `out` is overwritten even when the number lies outside them, so it
// may be used only after a true result. Unlike parseDouble, a leading plus is refused, and a
// number too large for long long fails through the error code.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= lo && out <= hi;
}

// "WxH" with both sides whole positive pixel counts.
bool parseSize(const std::string& text, eng::Size& out) {
    // The first x splits the text: "640x1136" gives 640 and 1136. In "1x2x3" the second part is
    // "2x3", which parseInt refuses because it does not end after the 2.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 1, 100000, w) || !parseInt(text.substr(x + 1), 1, 100000, h))
        return false;
    // Written only once both sides are valid, so a bad size leaves the caller's value untouched.
    // Whole numbers up to 100000 are exact in a float.
    out = eng::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

}  // namespace

// The names, ranges and defaults in this text are written by hand, separately from the checks in
// parseOptions, so a changed option has to be changed in both places.
std::string usageText() {
    return "usage:\n"
           "  rougeline [--headless] [options]        play (the desktop window, or headless)\n"
           "  rougeline store dump [--data DIR]       print every saved key and value\n"
           "  rougeline store reset [--data DIR] [--yes]  delete the saved progress\n"
           "  rougeline store set KEY VALUE [--data DIR]  save one key (true/false, an integer or a\n"
           "                         decimal, typed as the game reads the key and within what the\n"
           "                         game writes for it: counts 0 or more, flags 0 or 1, ...)\n"
           "\n"
           "options:\n"
           "  --headless             no window: run on the virtual 1/60 s clock\n"
           "  --seconds S            stop after S seconds of game time (default: until the game ends)\n"
           "  --size WxH             frame size in pixels (default 640x1136)\n"
           "  --data DIR             folder of the save store (default $XDG_DATA_HOME/rougeline or\n"
           "                         ~/.local/share/rougeline)\n"
           "  --seed N               seed of the shared random engine (0..4294967295)\n"
           "  --trace                print scene changes, engine log lines and the end\n"
           "  --trace=LIST           the same for the comma-separated lines chosen from scene, log,\n"
           "                         store (each saved write), sound (each effect or music started)\n"
           "                         and java (each call to the Java side)\n"
           "  --script FILE          replay input: lines 'at T tap X Y', 'at T drag X1 Y1 X2 Y2 D',\n"
           "                         'at T key back' (design coordinates, seconds; # comments)\n"
           "  --assets DIR           look for pictures, sounds and fonts in DIR first\n"
           "  --offline              the simulated device has no connection\n"
           "  --banner-height H      height of the simulated top banner (design units)\n"
           "  --rewarded pay|fail|never  how the simulated rewarded ad answers\n"
           "  --rewarded-delay S     seconds of game time before it answers\n"
           "  --screenshot-at T:FILE write a PNG of the frame at T seconds of game time (repeatable;\n"
           "                         headless too, drawn offscreen by the same renderer)\n"
           "  --screenshot-scenes DIR  a PNG of each scene shortly after it comes in, into DIR\n"
           "  --stats                on exit: frames, 95th-percentile CPU time per frame, peak memory\n"
           "                         and the median CPU time per frame; each scene's whole-process CPU\n"
           "                         per frame (mean and median)\n"
           "  --monkey SEED          a seeded storm of random taps, drags and back keys over every scene,\n"
           "                         checking each frame (needs --seconds; exit 1 on a broken check)\n"
           "  --autoplay             a bot plays like a person, game after game (with --trace: a line\n"
           "                         'game N win|loss trophies T coins C at S' per game; with --seconds\n"
           "                         it begins a game only with time for its longest game so far\n"
           "                         (90 s at least) and 5 s to spare)\n"
           "  --photo-at T:FILE      write a PNG of the styled model alone at T seconds of game time\n"
           "                         (repeatable; in the window the key P saves one to\n"
           "                         $XDG_PICTURES_DIR/Rougeline or ~/Pictures/Rougeline)\n"
           "  --help                 this text\n";
}

// Walks the arguments once with the shared index `i`. A repeated option overwrites its earlier
// value, except asset folders, screenshots and photos, which are collected in the order given.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    size_t i = 0;
    bool storeCommand = false;

    if (!args.empty() && args[0] == "store") {
        storeCommand = true;
        if (args.size() < 2) {
            result.error = "'store' needs a command: dump, reset or set";
            return result;
        }
        if (args[1] == "dump") {
            o.command = Options::Command::StoreDump;
        } else if (args[1] == "reset") {
            o.command = Options::Command::StoreReset;
        } else if (args[1] == "set") {
            o.command = Options::Command::StoreSet;
            // Without the "--" test, "store set --data DIR" would save DIR under the key "--data".
            // Only a double dash is refused, so a negative value such as -5 still gets through.
            if (args.size() < 4 || args[2].rfind("--", 0) == 0 || args[3].rfind("--", 0) == 0) {
                result.error = "'store set' needs a key and a value";
                return result;
            }
            o.storeKey = args[2];
            o.storeValue = args[3];
            if (o.storeKey.empty()) {
                result.error = "'store set' needs a key that is not empty";
                return result;
            }
        } else {
            result.error = "unknown store command '" + args[1] + "' (dump, reset or set)";
            return result;
        }
        // Skips the words already used: "store set KEY VALUE" takes four, "store dump" and "store
        // reset" two. Options are read from there on.
        i = o.command == Options::Command::StoreSet ? 4 : 2;
    }

    // The value after option `name`, or an error when it is missing.
    auto value = [&](const std::string& name, std::string& out) {
        // Takes the next argument whatever it looks like, so "--data --yes" names a folder called
        // "--yes". Moving the shared index here makes the loop's own increment step past the
        // value.
        if (i + 1 >= args.size()) {
            result.error = name + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    // Returns the result itself, so a branch can report a bad value and leave parseOptions in one
    // statement.
    auto bad = [&](const std::string& name, const std::string& v, const char* expected) {
        result.error = "bad value '" + v + "' for " + name + " (expected " + expected + ")";
        return result;
    };

    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Options that only make sense when playing are refused for the store commands.
        const bool playOnly = a != "--data" && a != "--yes" && a != "--help";
        // Words without a leading "--" are let through to the last branches, so "store dump extra"
        // is reported as an unexpected argument and not as an option.
        if (storeCommand && playOnly && a.rfind("--", 0) == 0) {
            result.error = "option " + a + " does not apply to 'store'";
            return result;
        }
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake later on the line is still reported even
            // when help was asked for.
            o.command = Options::Command::Help;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--trace") {
            o.trace = true;
            // This adds to the set, whereas the list form replaces it: "--trace=java --trace"
            // traces java, scene and log, while the opposite order traces java alone.
            o.traceWhat.scene = o.traceWhat.log = true;
        } else if (a.rfind("--trace=", 0) == 0) {
            v = a.substr(8);
            TraceSet what;
            size_t start = 0;
            // The end position itself is still allowed, so an empty item there is seen and
            // refused. For "scene,log" the items start at 0 and 6, and the next start, 10, is past
            // the length 9. For "scene," the second item starts at 6, equals the length and is
            // empty, which is an error.
            while (start <= v.size()) {
                const size_t comma = std::min(v.find(',', start), v.size());
                const std::string item = v.substr(start, comma - start);
                if (item == "scene") {
                    what.scene = true;
                } else if (item == "log") {
                    what.log = true;
                } else if (item == "store") {
                    what.store = true;
                } else if (item == "sound") {
                    what.sound = true;
                } else if (item == "java") {
                    what.java = true;
                } else {
                    return bad("--trace", v, "a list of scene, log, store, sound, java");
                }
                start = comma + 1;
            }
            o.trace = true;
            // The set is built apart from the options and stored only when every item was
            // recognised.
            o.traceWhat = what;
        } else if (a == "--offline") {
            o.java.offline = true;
        } else if (a == "--yes" && storeCommand) {
            // Outside the store commands this condition fails and "--yes" ends up as an unknown
            // option.
            o.yes = true;
        } else if (a == "--seconds") {
            if (!value(a, v)) return result;
            // A negative number of seconds stands for no time limit elsewhere, so one typed by the
            // user is refused and cannot be confused with leaving the option out.
            if (!parseDouble(v, o.seconds) || o.seconds < 0.0) return bad(a, v, "seconds, 0 or more");
        } else if (a == "--size") {
            if (!value(a, v)) return result;
            if (!parseSize(v, o.size)) return bad(a, v, "WxH in whole pixels, e.g. 1080x2400");
        } else if (a == "--data") {
            if (!value(a, v)) return result;
            if (v.empty()) return bad(a, v, "a folder");
            o.dataDir = v;
        } else if (a == "--seed") {
            if (!value(a, v)) return result;
            long long n = 0;
            // Reading into a long long first lets the range check see the true number: -1 and
            // 4294967296 are refused instead of wrapping round in the 32-bit seed.
            if (!parseInt(v, 0, std::numeric_limits<uint32_t>::max(), n)) return bad(a, v, "0..4294967295");
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--script") {
            if (!value(a, v)) return result;
            if (v.empty()) return bad(a, v, "a file");
            o.scriptFile = v;
        } else if (a == "--assets") {
            if (!value(a, v)) return result;
            if (v.empty()) return bad(a, v, "a folder");
            o.assetDirs.push_back(v);
        } else if (a == "--banner-height") {
            if (!value(a, v)) return result;
            long long h = 0;
            // Only whole design units are accepted, so "49.5" is a bad value.
            if (!parseInt(v, 0, 1136, h)) return bad(a, v, "0..1136");
            o.java.bannerHeight = static_cast<int>(h);
        } else if (a == "--rewarded") {
            if (!value(a, v)) return result;
            if (v == "pay") {
                o.java.rewarded = HostJavaOptions::Rewarded::Pay;
            } else if (v == "fail") {
                o.java.rewarded = HostJavaOptions::Rewarded::Fail;
            } else if (v == "never") {
                o.java.rewarded = HostJavaOptions::Rewarded::Never;
            } else {
                return bad(a, v, "pay, fail or never");
            }
        } else if (a == "--rewarded-delay") {
            if (!value(a, v)) return result;
            double d = 0.0;
            if (!parseDouble(v, d) || d < 0.0) return bad(a, v, "seconds, 0 or more");
            o.java.rewardedDelay = static_cast<float>(d);
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--screenshot-at") {
            if (!value(a, v)) return result;
            const auto colon = v.find(':');
            double t = 0.0;
            // Only the first colon splits, so the file name may contain more of them: "5:a:b.png"
            // is time 5 and file "a:b.png". A missing time, or nothing after the colon, is
            // refused.
            if (colon == std::string::npos || !parseDouble(v.substr(0, colon), t) || t < 0.0 ||
                colon + 1 == v.size())
                return bad(a, v, "T:FILE, T in seconds of game time, e.g. 5:out/loading.png");
            o.screenshots.emplace_back(t, v.substr(colon + 1));
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--monkey") {
            if (!value(a, v)) return result;
            long long n = 0;
            if (!parseInt(v, 0, std::numeric_limits<uint32_t>::max(), n))
                return bad(a, v, "a seed, 0..4294967295");
            // The storm is switched on by a seed being present, not by its value, so seed 0 starts
            // one as well.
            o.monkey = static_cast<uint32_t>(n);
        } else if (a == "--photo-at") {
            if (!value(a, v)) return result;
            // Split in the same way as --screenshot-at, at the first colon.
            const auto colon = v.find(':');
            double t = 0.0;
            if (colon == std::string::npos || !parseDouble(v.substr(0, colon), t) || t < 0.0 ||
                colon + 1 == v.size())
                return bad(a, v, "T:FILE, T in seconds of game time, e.g. 60:out/look.png");
            o.photos.emplace_back(t, v.substr(colon + 1));
        } else if (a == "--screenshot-scenes") {
            if (!value(a, v)) return result;
            if (v.empty()) return bad(a, v, "a folder");
            o.sceneShotDir = v;
        } else if (a.rfind("-", 0) == 0) {
            // Must stay behind all the known options, since it catches anything else that begins
            // with a dash, single or double.
            result.error = "unknown option '" + a + "'";
            return result;
        } else {
            result.error = "unexpected argument '" + a + "'";
            return result;
        }
    }
    // The storm plays its own input for a set time (it never ends the game itself).
    if (o.monkey && o.seconds < 0.0) {
        result.error = "--monkey needs --seconds S";
        return result;
    }
    // These combinations are checked after the loop so that the order of the options does not
    // matter: "--autoplay --monkey 7" and the reverse give the same message.
    if (o.monkey && (!o.scriptFile.empty() || o.autoplay)) {
        result.error = "--monkey plays its own input: leave out --script and --autoplay";
        return result;
    }
    return result;
}

// Tries --data, then XDG_DATA_HOME, then HOME, and returns an empty string with `error` set when
// none of them helps. It only works out the path and creates nothing.
std::string dataFolder(const Options& options, std::string& error) {
    // A folder named by the user is taken as it stands, with no "rougeline" added below it, and
    // may be relative.
    if (!options.dataDir.empty()) return options.dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        // XDG_DATA_HOME=/srv/data gives /srv/data/rougeline, which keeps the game's files apart
        // from those of other programs there.
        return (std::filesystem::path(xdg) / "rougeline").string();
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / "rougeline").string();
    // Also reached when XDG_DATA_HOME is set but relative and HOME gives nothing.
    error = "no data folder: HOME and XDG_DATA_HOME are unset; give one with --data DIR";
    return {};
}

// Joined as a path, so "data" and "data/" lead to the same file. Another file name would leave
// progress saved earlier unread.
std::string storeFile(const std::string& dataFolder) {
    return (std::filesystem::path(dataFolder) / "progress.sqlite").string();
}

// Appends to the asset paths already in `config` and may have added some before it returns false,
// so a configuration is usable only after true. Every folder is checked here, before the engine
// gets to see it.
bool engineConfigFromOptions(const Options& options, eng::EngineConfig& config, std::string& error) {
    namespace fs = std::filesystem;
    for (const auto& dir : options.assetDirs) {
        std::error_code ec;
        // The error_code form makes a missing or unreadable folder come back as false instead of
        // an exception, so the user gets the message below.
        if (!fs::is_directory(dir, ec)) {
            error = "asset folder '" + dir + "' is not a readable folder";
            return false;
        }
        config.assetPaths.push_back(dir);
    }
    // Comes after the user's folders, so that those are searched first. A build that sets no asset
    // folder has an empty text here, and no path is added for it.
    if (*ROUGELINE_ASSET_DIR) config.assetPaths.push_back(ROUGELINE_ASSET_DIR);
    const std::string folder = dataFolder(options, error);
    if (folder.empty()) return false;
    std::error_code ec;
    // Creates missing parent folders too, and is no error when the folder already exists, so first
    // and later runs take the same path.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error =
            "cannot use data folder '" + folder + "': " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    // Set only once the folder is known to exist, since the save file goes directly into it.
    config.storePath = storeFile(folder);
    // A storm replays from its seed alone: the game's random engine follows it unless --seed says.
    config.seed = options.seed ? *options.seed : options.monkey ? *options.monkey : std::random_device{}();
    return true;
}
