// Every file of the manifest is in the pack, has the manifest's size and decodes as what it
// claims to be; nothing stale lies beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Manifest.h"
#include "harness/assets/Decoders.h"

namespace fs = std::filesystem;
using assetgen::Entry;
using assetgen::Kind;

namespace {

// The folder comes from ROUGELINE_ASSET_DIR, the same macro the scan for stale files walks, so
// lookups by name and the folder scan look at one place.
std::string pack(const std::string& name) {
    return std::string(ROUGELINE_ASSET_DIR) + "/" + name;
}

TEST(AssetPack, EveryPictureHasItsSizeAndDecodes) {
    for (const Entry& e : assetgen::manifest()) {
        if (e.kind != Kind::Picture) continue;
        SCOPED_TRACE(e.name);
        // An ASSERT ends the whole test, not just this round of the loop, so the first missing or
        // unreadable picture hides the results of the later ones.
        ASSERT_TRUE(fs::exists(pack(e.name))) << "missing";
        auto img = packtest::loadPng(pack(e.name));
        // This has to be an ASSERT, because the size checks below dereference the optional.
        ASSERT_TRUE(img.has_value()) << "does not decode as PNG";
        EXPECT_EQ(img->width, e.width);
        EXPECT_EQ(img->height, e.height);
    }
}

TEST(AssetPack, ParticleFilesAreEmitterPropertyLists) {
    const char* required[] = {"duration",
                              "maxParticles",
                              "particleLifespan",
                              "speed",
                              "angle",
                              "gravityx",
                              "gravityy",
                              "startParticleSize",
                              "finishParticleSize",
                              "startColorRed",
                              "startColorAlpha",
                              "finishColorAlpha",
                              "emitterType",
                              "blendFuncSource",
                              "blendFuncDestination",
                              "textureFileName",
                              "positionType",
                              "sourcePositionVariancex"};
    for (const Entry& e : assetgen::manifest()) {
        if (e.kind != Kind::Particles) continue;
        SCOPED_TRACE(e.name);
        std::string why;
        auto dict = packtest::readPlist(pack(e.name), &why);
        ASSERT_TRUE(dict.has_value()) << why;
        // EXPECT lets the loop go on, so the absent keys of one emitter are reported together;
        // only the presence of a key is checked here, not its value.
        for (const char* key : required) EXPECT_TRUE(dict->count(key)) << "no key " << key;
        // The texture is looked up in the manifest, not on disk. The ASSERT below guards the read
        // of tex->kind, and the kind check rejects an emitter whose texture name belongs to a
        // sound or a font.
        const Entry* tex = assetgen::findEntry((*dict)["textureFileName"]);
        ASSERT_NE(tex, nullptr) << "texture " << (*dict)["textureFileName"] << " is not in the pack";
        EXPECT_EQ(tex->kind, Kind::Picture);
        EXPECT_GT(std::stoi((*dict)["maxParticles"]), 0);
        EXPECT_GT(std::stod((*dict)["particleLifespan"]), 0.0);
    }
}

// Emitters the game restarts but never stops or times must end by themselves, within the moment
// they mark (the buy flight's coin trail lasts its 1 s flight).
TEST(AssetPack, EmittersNothingStopsEndOnTheirOwn) {
    struct Case {
        const char* file;
        double seconds;
    } cases[] = {{"CoinFollower.plist", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        auto dict = packtest::readPlist(pack(c.file), &why);
        ASSERT_TRUE(dict.has_value()) << why;
        const double duration = std::stod((*dict)["duration"]);
        // Zero and negative durations fail here, and the next line sets the upper limit: for
        // CoinFollower.plist 1.0 passes and 1.2 fails.
        EXPECT_GT(duration, 0.0) << "emits forever";
        EXPECT_LE(duration, c.seconds);
    }
}

TEST(AssetPack, FontsRenderWithStbTruetype) {
    int fonts = 0;
    for (const Entry& e : assetgen::manifest()) {
        if (e.kind != Kind::Font) continue;
        SCOPED_TRACE(e.name);
        ++fonts;
        std::string why;
        EXPECT_TRUE(packtest::fontRenders(pack(e.name), &why)) << why;
    }
    // The names and the count work together: both fonts must be in the manifest, and exactly two
    // entries may be of kind Font. Adding a font means raising the 2.
    EXPECT_TRUE(assetgen::findEntry("IMPACT.TTF") && assetgen::findEntry("MilkyNice-Clean.ttf"));
    EXPECT_EQ(fonts, 2);
}

TEST(AssetPack, SoundsAreAudibleMp3) {
    for (const Entry& e : assetgen::manifest()) {
        if (e.kind != Kind::Sound) continue;
        SCOPED_TRACE(e.name);
        std::string why;
        auto audio = packtest::decodeMp3(pack(e.name), &why);
        ASSERT_TRUE(audio.has_value()) << why;
        EXPECT_EQ(audio->rate, 44100);
        EXPECT_GT(audio->frames, 2u);
        EXPECT_GT(audio->peak, 0.2) << "nearly silent";
        // Music is told from effects by these two exact names. Any other sound is held to the
        // limits for effects, so a new long track has to be added here or it fails at 4 seconds.
        bool music = e.name == "MainBgSound.mp3" || e.name == "Playarea_bg.mp3";
        if (music) {
            EXPECT_GE(audio->seconds, 15.0);
            EXPECT_LE(audio->seconds, 30.5);
        } else {
            EXPECT_GE(audio->seconds, 0.05);
            EXPECT_LE(audio->seconds, 4.0);
        }
    }
}

TEST(AssetPack, ManifestTextListsEveryFileAndNothingStaleIsBeside) {
    std::ifstream f(pack("MANIFEST.txt"));
    ASSERT_TRUE(f) << "no MANIFEST.txt";
    std::set<std::string> listed;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        std::string name, size, what;
        // Columns are separated by tabs. The size is read only to step past it and is not
        // compared; the last getline takes the rest of the line, so a row with too few columns
        // leaves `what` empty and fails.
        std::getline(cols, name, '\t');
        std::getline(cols, size, '\t');
        std::getline(cols, what);
        EXPECT_FALSE(what.empty()) << name << " has no description";
        listed.insert(name);
    }
    std::set<std::string> expected;
    for (const Entry& e : assetgen::manifest()) expected.insert(e.name);
    // Comparing whole sets catches both a manifest entry absent from the text and a text row with
    // no manifest entry.
    EXPECT_EQ(listed, expected);
    // A set keeps one copy of a name, so three entries of which two share a name would give 2
    // against 3.
    EXPECT_EQ(expected.size(), assetgen::manifest().size()) << "duplicate names in the manifest";
    for (const auto& file : fs::directory_iterator(ROUGELINE_ASSET_DIR)) {
        std::string name = file.path().filename().string();
        // MANIFEST.txt is not expected to be an entry of its own, and names starting with a dot
        // are passed over. The scan does not descend, but a subfolder's own name is checked like a
        // file's.
        if (name == "MANIFEST.txt" || name[0] == '.') continue;
        EXPECT_TRUE(expected.count(name)) << name << " is in the pack but not in the manifest";
    }
}

}  // namespace
