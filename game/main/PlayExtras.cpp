// The autoplay bot and the photos of the look, as hooks of the shared frame loop.
#include "main/PlayExtras.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "drivers/AutoplayBot.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Services.h"
#include "play/Makeup_Dressup_View.h"

namespace {

namespace fs = std::filesystem;

// Looked up afresh on each call because scenes come and go. Null covers both no running scene and
// a running scene without this view as a child.
Makeup_Dressup_View* runningPlayScene() {
    eng::Scene* scene = eng::director().getRunningScene();
    return scene ? scene->getChildOfType<Makeup_Dressup_View>() : nullptr;
}

}  // namespace

// The file is touched last: with no view or no pixels read back, nothing is written and an
// existing file stays as it was.
bool writeLookPhoto(const std::string& file, std::string& error) {
    Makeup_Dressup_View* view = runningPlayScene();
    if (!view) {
        error = "no styled model on screen (the play scene is not running)";
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!view->lookPhoto(rgba, w, h)) {
        error =
            "the photo needs a renderer that can read pictures back (the window, or headless with an "
            "offscreen OpenGL ES context)";
        return false;
    }
    // The shared writer checks every step (a full disk is not a written photo).
    std::string why;
    if (!eng::writePng(file, rgba, w, h, &why)) {
        error = "cannot write '" + file + "' (" + why + ")";
        return false;
    }
    return true;
}

std::string photoFileForKey() {
    fs::path folder;
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const char* home = std::getenv("HOME");
    // An unset, empty or relative XDG_PICTURES_DIR falls through to HOME, so photos don't land
    // relative to the current folder.
    if (pictures && *pictures && fs::path(pictures).is_absolute())
        folder = fs::path(pictures) / "Rougeline";
    else if (home && *home)
        folder = fs::path(home) / "Pictures" / "Rougeline";
    else
        return {};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "look-%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    // The stamp counts whole seconds, so photos within one second get suffixes:
    // look-20300102-030405.png, then the same with -2, up to -999. A lookup error counts as not
    // taken.
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = folder / (std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png");
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
    return {};
}

eng::RunHooks playExtrasHooks(const Options& options, uint32_t seed, eng::RunHooks inner,
                              std::shared_ptr<bool> failed) {
    if (!options.autoplay && options.photos.empty()) return inner;
    std::shared_ptr<AutoplayBot> bot;
    if (options.autoplay) {
        bot = std::make_shared<AutoplayBot>(seed);
        // Negative seconds mean the run has no end time, so the bot gets no deadline.
        if (options.seconds >= 0.0) bot->setDeadline(options.seconds);
        bot->onGame = [trace = options.trace, stats = options.stats](const std::string& line) {
            if (trace) std::printf("%s\n", line.c_str());
            // The label is the line up to the first space at or after index 5: "game 12 over"
            // would give "game 12". With no such space it is the whole line.
            if (stats)
                std::printf("memory after %s: peak %.1f MB\n", line.substr(0, line.find(' ', 5)).c_str(),
                            eng::FrameStats::peakMemoryMb());
        };
    }
    // Shared by both hooks: afterFrame removes the photos it handles, and beforeExit reports what
    // is left.
    auto photos = std::make_shared<std::vector<std::pair<double, std::string>>>(options.photos);
    auto fail = [failed] {
        if (failed) *failed = true;
    };
    auto previous = inner.afterFrame;
    inner.afterFrame = [bot, photos, previous, fail, trace = options.trace](double gameTime, uint64_t frame) {
        if (previous && !previous(gameTime, frame)) return false;
        for (auto it = photos->begin(); it != photos->end();) {
            // The margin absorbs rounding in summed frame times: a photo at 2.0 is due at
            // 1.9999999999, not a frame later. The list need not be sorted, since every entry is
            // checked.
            if (gameTime + 1e-9 < it->first) {
                ++it;
                continue;
            }
            const std::string file = it->second;
            // Erased before the attempt, so a failed photo is not reported again at exit. The name
            // is copied first because erasing destroys the entry.
            it = photos->erase(it);
            std::string error;
            if (!writeLookPhoto(file, error)) {
                // Asked for and not had: the run is a failure, as for a screenshot.
                std::fprintf(stderr, "rougeline: no photo %s at %.2f: %s\n", file.c_str(), gameTime,
                             error.c_str());
                fail();
                return false;
            }
            if (trace) std::printf("photo %s at %.2f\n", file.c_str(), gameTime);
        }
        // Runs after the photos, and not at all on a frame that stops the run.
        if (bot) bot->afterFrame(gameTime);
        return true;
    };
    auto before = inner.beforeExit;
    inner.beforeExit = [photos, before, fail] {
        if (before) before();
        // The run ended before their time (the game was left, or it was stopped).
        for (const auto& [at, file] : *photos) {
            std::fprintf(stderr, "rougeline: no photo %s at %.2f: the run ended at %.2f\n", file.c_str(), at,
                         eng::director().getTotalTime());
            // Still counts towards the exit status, since play() reads the flag after the frame
            // loop returns.
            fail();
        }
        photos->clear();
    };
    return inner;
}
