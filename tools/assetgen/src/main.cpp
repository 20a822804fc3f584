// assetgen: writes the game's whole asset pack (pictures, particle files, fonts, sounds and the
// manifest) into a folder, and draws contact sheets to look at it.
//
//   assetgen --out DIR [--stamp FILE] [--jobs N] [--only SUBSTRING]
//   assetgen --sheet FILE.png [--from DIR]
//   assetgen --model FILE.png [--from DIR]
//   assetgen --web-icons DIR   (the browser build's app icons)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Drawers.h"
#include "Manifest.h"
#include "Particles.h"
#include "Sheet.h"
#include "Sound.h"
#include "WebIcons.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Free fonts from Debian packages, installed under the names the game uses.
const char* fontSource(const std::string& name) {
    if (name == "IMPACT.TTF") return "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
    if (name == "MilkyNice-Clean.ttf") return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    // makeEntry turns a null into a failed entry, so a new font in the manifest also needs a line
    // here.
    return nullptr;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    // One check covers both steps: if the file did not open, the stream is already bad and the
    // write does nothing. Binary mode keeps line ends the same on every platform.
    return bool(f);
}

// Makes one file and returns false on failure, with the reason in *error for the kinds handled
// here. Worker threads call it at the same time with an error string of their own, so whatever it
// calls must not share unguarded state.
bool makeEntry(const Entry& e, const fs::path& dir, std::string* error) {
    std::string path = (dir / e.name).string();
    switch (e.kind) {
        case Kind::Picture:
            return renderPicture(e, path, error);
        case Kind::Particles: {
            std::string text = particleText(e);
            if (text.empty()) {
                *error = "no emitter settings for " + e.name;
                return false;
            }
            if (!writeText(path, text)) {
                *error = "cannot write " + path;
                return false;
            }
            return true;
        }
        case Kind::Font: {
            const char* src = fontSource(e.name);
            std::error_code ec;
            // src is tested first, so a null never reaches copy_file. The version taking an error
            // code reports trouble through ec instead of throwing, which matters because an
            // exception leaving a worker thread would end the program.
            if (!src || !fs::copy_file(src, path, fs::copy_options::overwrite_existing, ec)) {
                *error = "cannot copy the font for " + e.name + (src ? std::string(" from ") + src : "") +
                         (ec ? ": " + ec.message() : "");
                return false;
            }
            return true;
        }
        case Kind::Sound: {
            std::vector<float> pcm = synthesise(e);
            if (pcm.empty()) {
                *error = "no synthesiser for " + e.name;
                return false;
            }
            // Length decides the quality: more than 10 * kSampleRate samples counts as music and
            // is encoded at 128, anything shorter at 96.
            bool music = pcm.size() > size_t(10 * kSampleRate);
            return encodeMp3(pcm, music ? 128 : 96, path, error);
        }
    }
    return false;
}

// Rough cost so the slow entries start first and the pool stays busy to the end.
double cost(const Entry& e) {
    switch (e.kind) {
        case Kind::Picture:
            // Converts before multiplying so that a large picture cannot overflow int.
            return double(e.width) * e.height;
        case Kind::Sound:
            // Ranks a sound level with a picture of 2000 by 2000 pixels.
            return 4e6;
        default:
            return 1;
    }
}

// Pictures, particle files, fonts and sounds left from an older generator (renamed or dropped
// names) would mask a missing file; only files of those kinds are removed.
void removeStale(const fs::path& dir) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. Subfolders are not entered.
    for (const auto& f : fs::directory_iterator(dir, ec)) {
        std::string name = f.path().filename().string(), ext = f.path().extension().string();
        // The comparison is case-sensitive, which is why both spellings of the font ending are
        // listed. MANIFEST.txt matches none of these and is kept.
        bool asset = ext == ".png" || ext == ".plist" || ext == ".mp3" || ext == ".ttf" || ext == ".TTF";
        if (f.is_regular_file() && asset && !findEntry(name)) {
            fs::remove(f.path(), ec);
            std::printf("assetgen: removed stale %s\n", name.c_str());
        }
    }
}

int generate(const fs::path& dir, const std::string& stamp, unsigned jobs, const std::string& only) {
    auto t0 = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // Removed before any work starts, so a run that fails halfway cannot leave an old stamp behind
    // that looks like success.
    if (!stamp.empty()) fs::remove(stamp, ec);
    std::vector<const Entry*> work;
    for (const auto& e : manifest()) {
        // Keeps pointers into the manifest, so the list that manifest() returns has to outlive the
        // worker threads.
        if (only.empty() || e.name.find(only) != std::string::npos) work.push_back(&e);
    }
    // Stable, so entries of equal cost stay in manifest order.
    std::stable_sort(work.begin(), work.end(),
                     [](const Entry* a, const Entry* b) { return cost(*a) > cost(*b); });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&] {
        // fetch_add gives each index to exactly one thread. A thread stops at its first index past
        // the end, so with 3 entries and 2 threads the counter finishes at 5.
        for (size_t i; (i = next.fetch_add(1)) < work.size();) {
            std::string error;
            if (!makeEntry(*work[i], dir, &error)) {
                // Keeps messages from different threads from mixing.
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "assetgen: %s: %s\n", work[i]->name.c_str(), error.c_str());
                ++failures;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < std::max(1u, jobs); ++k) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // Skipped for a filtered run, which leaves files outside its filter alone. It runs after the
    // join, when no worker is still writing to the folder.
    if (only.empty()) removeStale(dir);
    // Lists the full manifest even when --only limited which files were made.
    if (!writeText((dir / "MANIFEST.txt").string(), manifestText())) {
        std::fprintf(stderr, "assetgen: cannot write MANIFEST.txt\n");
        ++failures;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (failures > 0) {
        std::fprintf(stderr, "assetgen: %d of %zu files failed\n", failures.load(), work.size());
        return 1;
    }
    std::printf("assetgen: wrote %zu files to %s in %.1f s with %u threads\n", work.size(), dir.c_str(), secs,
                std::max(1u, jobs));
    // Comes last, after the failure count has been checked, so the stamp appears when nothing
    // failed.
    if (!stamp.empty() && !writeText(stamp, "ok\n")) return 1;
    return 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--stamp FILE] [--jobs N] [--only SUBSTRING]\n"
                 "       assetgen --sheet FILE.png [--from DIR]\n"
                 "       assetgen --model FILE.png [--from DIR]\n"
                 "       assetgen --web-icons DIR\n");
}

}  // namespace

// Returns 2 for a bad command line and 1 when the work itself fails. The modes can be combined in
// one call, and generation runs first so that a sheet or model picture can show the new files.
int main(int argc, char** argv) {
    std::string out, stamp, only, sheet, model, icons, from = "build/debug/assets";
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves the loop's own counter past it, so the value is not
        // read again as an option. It returns false when the option is the last word.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--out") {
            ok = value(out);
        } else if (a == "--stamp") {
            ok = value(stamp);
        } else if (a == "--only") {
            ok = value(only);
        } else if (a == "--sheet") {
            ok = value(sheet);
        } else if (a == "--model") {
            ok = value(model);
        } else if (a == "--web-icons") {
            ok = value(icons);
        } else if (a == "--from") {
            ok = value(from);
        } else if (a == "--jobs") {
            std::string n;
            // atoi gives 0 for text that is not a number, so "--jobs x" is refused along with zero
            // and negative counts.
            ok = value(n) && std::atoi(n.c_str()) > 0;
            if (ok) jobs = unsigned(std::atoi(n.c_str()));
        } else {
            ok = false;
        }
        if (!ok) {
            usage();
            return 2;
        }
    }
    if (!out.empty()) {
        int rc = generate(out, stamp, jobs, only);
        if (rc != 0) return rc;
        // Without another --from, the sheet and model pictures read the folder just written.
        if (from == "build/debug/assets") from = out;
    }
    std::string error;
    if (!sheet.empty() && !writeContactSheet(from, sheet, &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    if (!model.empty() && !writeModelComposite(from, model, &error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    if (!icons.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(icons, ec);
        if (!writeWebIcons(icons, &error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (out.empty() && sheet.empty() && model.empty() && icons.empty()) {
        usage();
        return 2;
    }
    return 0;
}
