// The manifest covers every file name the game's code can form: literal names, numbered
// formats and "%s" formats filled with the prefixes found in the code.
//
// How numbers are expanded: each "%d" takes the numbers the game forms for that family (the
// table below: item numbers 0..10, or 1..10 on the model for hair, eyeball, eyelash and
// eyebrow; level categories 1..5; the fixed counts of the numbered families). A format the
// table does not know must still match at least one file of the pack. A "%s" is filled with
// every prefix literal of the code ("MV_Hair_"); a combination that fits no file is not a name
// the code forms, but every prefix must fit some "%s" format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Manifest.h"
#include "harness/assets/NameScanner.h"

namespace fs = std::filesystem;
using packtest::CodeNames;
using Ranges = std::vector<std::pair<int, int>>;

namespace {

// Keyed by the whole format with any "%s" already filled in, so the lookup in uncovered() needs
// the exact text. Each entry holds one inclusive range per "%d", from left to right.
const std::map<std::string, Ranges>& knownRanges() {
    static const std::map<std::string, Ranges> table = [] {
        std::map<std::string, Ranges> t = {
            {"CS_AVATAR_%d.png", {{1, 5}}},
            {"MV_BG_%d.png", {{1, 5}}},
            {"CS_BG_%d.png", {{1, 5}}},
            {"AS_BG_%d.png", {{1, 2}}},
            {"LS_Button_Frame_%d.png", {{1, 22}}},
            {"LS_Lock_Item_%d.png", {{1, 8}}},
            {"LS_Unlock_Item_%d.png", {{1, 8}}},
            {"MDV_Gift_%d.png", {{1, 5}}},
            {"LSA_Loading_Ad_%d.png", {{1, 4}}},
            {"MDV_Chat_%d.png", {{1, 5}}},
            {"MDV_Emoji_%d.png", {{1, 4}}},
            {"MV_Hair_Back_%d.png", {{1, 10}}},
            {"MV_Lipstick_Move_%d.png", {{0, 10}}},
            {"Sparkle_%d.mp3", {{1, 4}}},
            {"MV_M_%d.png", {{1, 7}}},
            {"MV_Selected_M_%d.png", {{1, 7}}},
            {"MV_Lock_M_%d.png", {{1, 7}}},
            {"MV_Trophy_Popup_M_%d.png", {{1, 7}}},
            {"MV_D_%d.png", {{1, 9}}},
            {"MV_Selected_D_%d.png", {{1, 9}}},
            {"MV_Lock_D_%d.png", {{1, 9}}},
            {"MV_Trophy_Popup_D_%d.png", {{1, 9}}},
        };
        // These keys equal what fill() makes of "%s%d.png" and the prefix: "MV_Hair_" is looked up
        // as "MV_Hair_%d.png" and stands for ten names, 1 to 10. The list has no 0, so no such
        // picture is asked for.
        for (const char* p : {"MV_Hair_", "MV_Eyeball_", "MV_Eyelash_", "MV_Eyebrow_"}) {
            t[std::string(p) + "%d.png"] = {{1, 10}};
        }
        // Here 0 is a picture of its own, so each prefix stands for eleven names.
        for (const char* p :
             {"MV_Lips_",           "MV_Blush_",         "MV_EyeShadow_",     "MV_Shoes_",
              "MV_Purse_",          "MV_Head_Item_",     "MV_Nacklash_",      "MV_Earring_",
              "MV_Goggles_",        "MV_Tattoo_",        "MV_Hair_Thumb_",    "MV_Lips_Thumb_",
              "MV_Eyeball_Thumb_",  "MV_Blush_Thumb_",   "MV_Eyelash_Thumb_", "MV_EyeShadow_Thumb_",
              "MV_Eyebrow_Thumb_",  "MV_Shoes_Thumb_",   "MV_Purse_Thumb_",   "MV_Head_Item_Thumb_",
              "MV_Nacklash_Thumb_", "MV_Earring_Thumb_", "MV_Goggles_Thumb_", "MV_Tattoo_Thumb_"}) {
            t[std::string(p) + "%d.png"] = {{0, 10}};
        }
        // Two numbers, level category and then item: 5 x 11 = 55 names for each prefix, such as
        // "MV_Top_1_0.png" to "MV_Top_5_10.png".
        for (const char* p : {"MV_Top_", "MV_Bottom_", "MV_Dress_Use_", "MV_Top_Thumb_", "MV_Bottom_Thumb_",
                              "MV_Dress_Thumb_"}) {
            t[std::string(p) + "%d_%d.png"] = {{1, 5}, {0, 10}};
        }
        return t;
    }();
    return table;
}

bool inPack(const std::string& name) {
    return assetgen::findEntry(name) != nullptr;
}

// True as soon as one manifest entry matches. Formats without "%s" are asked about with an empty
// prefix.
bool anyFits(const std::string& format, const std::string& prefix) {
    for (const auto& e : assetgen::manifest()) {
        if (packtest::fitsFormat(e.name, format, prefix)) return true;
    }
    return false;
}

// Replaces the first "%s" only and leaves a format without one unchanged; the 2 skips the two
// characters of "%s".
std::string fill(const std::string& format, const std::string& prefix) {
    auto at = format.find("%s");
    return at == std::string::npos ? format : format.substr(0, at) + prefix + format.substr(at + 2);
}

// Names the code can form that the manifest lacks, as readable lines.
std::vector<std::string> uncovered(const CodeNames& code) {
    std::vector<std::string> missing;
    for (const auto& lit : code.literals) {
        if (!inPack(lit)) missing.push_back(lit);
    }
    // `from` only adds the prefix to the message. A format in the table must have every expanded
    // name in the pack, while one outside it passes with a single matching file, so a new numbered
    // family is checked in full only once it has a row in the table.
    auto checkFormat = [&](const std::string& f, const std::string& from) {
        auto it = knownRanges().find(f);
        if (it == knownRanges().end()) {
            if (!anyFits(f, "")) missing.push_back(f + " (no file fits" + from + ")");
            return;
        }
        for (const auto& n : packtest::expandFormat(f, "", it->second)) {
            if (!inPack(n)) missing.push_back(n + " (from " + f + from + ")");
        }
    };
    bool anyPrefixFormat = false;
    // Each prefix starts as unused and is marked when some "%s" format takes it.
    std::map<std::string, bool> prefixUsed;
    for (const auto& p : code.prefixes) prefixUsed[p] = false;
    for (const auto& f : code.formats) {
        if (f.find("%s") == std::string::npos) {
            checkFormat(f, "");
            continue;
        }
        anyPrefixFormat = true;
        for (const auto& p : code.prefixes) {
            // Pairs that match no file are passed over, not reported: "MV_Hair_" does not fit
            // "%s%d_%d.png", but it does fit "%s%d.png", and that one match marks it as used.
            if (!anyFits(f, p)) continue;
            prefixUsed[p] = true;
            checkFormat(fill(f, p), " with " + p);
        }
    }
    // With no "%s" format in the code there is nothing a prefix could fill, so the prefixes are
    // not reported.
    if (anyPrefixFormat) {
        for (const auto& [p, used] : prefixUsed) {
            if (!used) missing.push_back(p + " (prefix fits no \"%s\" format in the pack)");
        }
    }
    return missing;
}

TEST(NameScanner, FindsLiteralsLikeTheCompiler) {
    struct Case {
        const char* source;
        std::vector<std::string> literals;
    };
    // In turn: a plain literal, quoted text in both kinds of comment, adjacent literals joined
    // into one beside a quote character in single quotes, an escaped quote and a raw string, and
    // two literals in one call.
    const Case cases[] = {
        {R"(auto s = Sprite::create("LS_BG.png");)", {"LS_BG.png"}},
        {R"(// "Commented.png"
            /* "Block.png" */ load("Real.png");)",
         {"Real.png"}},
        {R"(f("MV_" "Hair_%d.png", 'x', '"');)", {"MV_Hair_%d.png"}},
        {R"(g("a\"b.png"); h(R"x(Raw.png)x");)", {"a\"b.png", "Raw.png"}},
        {R"(k("A.png", "B.png");)", {"A.png", "B.png"}},
    };
    for (const Case& c : cases) EXPECT_EQ(packtest::stringLiterals(c.source), c.literals) << c.source;
}

TEST(NameScanner, SortsNamesFormatsAndPrefixes) {
    CodeNames names;
    // Some texts must land in none of the three sets: the "unlock" key has numbers but no file
    // extension, "%d%%" is plain text, "not a prefix_" ends in an underscore yet is no prefix, and
    // ".png" is only an extension.
    packtest::collectNames(R"(
        load("Coin.png"); play("Sparkle_%d.mp3"); font("IMPACT.TTF");
        anim("%s%d.png", "LSA_Loading_Ad_"); key("Other_Item_unlock_%d_%d"); text("%d%%");
        prefix[9] = "MV_Hair_"; log("not a prefix_"); ext(".png");)",
                           &names);
    EXPECT_EQ(names.literals, (std::set<std::string>{"Coin.png", "IMPACT.TTF"}));
    EXPECT_EQ(names.formats, (std::set<std::string>{"Sparkle_%d.mp3", "%s%d.png"}));
    EXPECT_EQ(names.prefixes, (std::set<std::string>{"LSA_Loading_Ad_", "MV_Hair_"}));
}

TEST(NameScanner, ExpandsAndMatchesFormats) {
    // The last number runs fastest, and each range includes both ends, so {1, 2} and {0, 1} give
    // four names.
    EXPECT_EQ(
        packtest::expandFormat("%s%d_%d.png", "MV_Top_", {{1, 2}, {0, 1}}),
        (std::vector<std::string>{"MV_Top_1_0.png", "MV_Top_1_1.png", "MV_Top_2_0.png", "MV_Top_2_1.png"}));
    EXPECT_TRUE(packtest::fitsFormat("MV_Top_3_10.png", "%s%d_%d.png", "MV_Top_"));
    EXPECT_FALSE(packtest::fitsFormat("MV_Top_3_10.png", "%s%d.png", "MV_Top_"));
    // After the prefix "MV_Hair_" the rest is "Back_3", which "%d" must not accept; otherwise the
    // back hair would count as a match for the hair format.
    EXPECT_FALSE(packtest::fitsFormat("MV_Hair_Back_3.png", "%s%d.png", "MV_Hair_"));
}

TEST(NameCoverage, ReportsWhatAFixtureNamesButThePackLacks) {
    CodeNames code;
    // Mixes names the pack has with one gap of each kind: a literal without a file, a format
    // outside the table that no file fits, and a prefix that fits no "%s" format.
    packtest::collectNames(R"(
        a("LS_BG.png"); b("Nowhere.png"); c("MV_BG_%d.png"); d("%s%d.png", "MV_Hair_", "MV_Unknown_");
        e("%s%d_%d.png", "MV_Top_"); f("Ghost_%d.plist");)",
                           &code);
    std::vector<std::string> missing = uncovered(code);
    auto has = [&](const std::string& start) {
        // Compares only the start, since the reported lines carry an explanation after the name.
        for (const auto& m : missing) {
            if (m.rfind(start, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("Nowhere.png"));
    EXPECT_TRUE(has("Ghost_%d.plist"));
    EXPECT_TRUE(has("MV_Unknown_"));
    EXPECT_FALSE(has("LS_BG.png"));
    EXPECT_FALSE(has("MV_BG_"));
    EXPECT_FALSE(has("MV_Hair_"));
    EXPECT_FALSE(has("MV_Top_"));
    // The count shows that nothing beyond the three expected gaps was reported.
    EXPECT_EQ(missing.size(), 3u);
}

TEST(NameCoverage, ManifestCoversEveryNameInTheGameCode) {
    // Names from all sources gather here before the check, so a prefix in one file can fill a "%s"
    // format found in another.
    CodeNames code;
    size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(ROUGELINE_GAME_DIR)) {
        auto ext = f.path().extension();
        // Only C++ sources and headers are scanned; the extension test is case-sensitive.
        if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) continue;
        std::ifstream in(f.path());
        std::stringstream ss;
        ss << in.rdbuf();
        packtest::collectNames(ss.str(), &code);
        ++files;
    }
    // Without sources there would be no names and so no gaps, and the test would pass without
    // checking anything.
    ASSERT_GT(files, 0u) << "no game sources under " << ROUGELINE_GAME_DIR;
    // Adds a failure per gap and goes on, so one run lists them all.
    for (const auto& m : uncovered(code)) ADD_FAILURE() << "the game names " << m << ", which the pack lacks";
}

}  // namespace
