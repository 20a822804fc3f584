// Font structure check: real fonts pass, cut and crafted ones are refused before stb_truetype
// reads them, and a refused font draws nothing with one log line.
#include "engine/text/FontCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/text/TextRaster.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The offsets that the crafted cases patch depend on the outline format: 'loca' and 'glyf' offsets
// fit only the TrueType fonts, and the 'CFF ' offsets fit only this OpenType one.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";         // glyf outlines
const char* const kBebas = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";  // CFF outlines
const char* const kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Font files are big-endian: bytes 0x01 0x02 read as 0x0102. at() throws on an index past the end,
// so a wrong offset in a helper ends the test instead of reading stray memory.
uint16_t u16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) << 8 | b.at(at + 1));
}
uint32_t u32(const Bytes& b, size_t at) {
    return uint32_t(u16(b, at)) << 16 | u16(b, at + 2);
}
void put16(Bytes& b, size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v >> 8);
    b.at(at + 1) = static_cast<uint8_t>(v);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, static_cast<uint16_t>(v >> 16));
    put16(b, at + 2, static_cast<uint16_t>(v));
}

// The directory record of table `tag` (the table's offset is at +8, its length at +12).
size_t record(const Bytes& b, const char* tag) {
    // The file header takes 12 bytes, with the table count at 4, and each directory record takes
    // 16, so the third record starts at 12 + 32 = 44.
    const size_t count = u16(b, 4);
    for (size_t i = 0; i < count; ++i)
        if (std::string(reinterpret_cast<const char*>(&b[12 + 16 * i]), 4) == tag) return 12 + 16 * i;
    // ADD_FAILURE marks the test failed but does not stop it, so the caller carries on with offset
    // 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t tableAt(const Bytes& b, const char* tag) {
    return u32(b, record(b, tag) + 8);
}

// Start of glyph g in 'glyf' and its length (TrueType outlines).
std::pair<size_t, size_t> glyph(const Bytes& b, uint32_t g) {
    // The 16-bit field at 'head' + 50 gives the width of the 'loca' entries: 0 means 16-bit
    // entries that hold half the offset, otherwise they are 32-bit and hold it whole. A short
    // entry of 150 therefore means byte 300 of 'glyf'.
    const bool shortLoca = u16(b, tableAt(b, "head") + 50) == 0;
    const size_t loca = tableAt(b, "loca");
    auto at = [&](uint32_t i) {
        return shortLoca ? size_t(u16(b, loca + 2 * i)) * 2 : size_t(u32(b, loca + 4 * i));
    };
    // 'loca' has one entry more than there are glyphs, so g + 1 is valid for the last glyph too.
    // Two equal neighbours mean an empty glyph, and the length comes out as 0.
    return {tableAt(b, "glyf") + at(g), at(g + 1) - at(g)};
}
// The first non-empty glyph whose contour count satisfies `pick`.
uint32_t findGlyph(const Bytes& b, const std::function<bool(int16_t)>& pick) {
    const uint32_t count = u16(b, tableAt(b, "maxp") + 4);
    for (uint32_t g = 0; g < count; ++g) {
        const auto [at, len] = glyph(b, g);
        // A glyph header is 10 bytes: the contour count, then four box coordinates. Empty glyphs
        // have no header, so they are passed over. The cast to int16_t matters because composite
        // glyphs store a negative count: 0xffff must reach `pick` as -1, not 65535.
        if (len >= 10 && pick(static_cast<int16_t>(u16(b, at)))) return g;
    }
    ADD_FAILURE() << "no such glyph";
    return 0;
}

// The character map in use: the last Unicode one.
size_t cmapInUse(const Bytes& b) {
    // The table opens with 4 bytes, the record count being at 2, followed by 8-byte records whose
    // offsets count from the start of 'cmap'. The loop does not stop at a match, so a later
    // Unicode map replaces an earlier one, as in stb_truetype's own search; damaging another map
    // would leave the one it reads intact.
    const size_t cmap = tableAt(b, "cmap");
    size_t sub = 0;
    for (size_t i = 0; i < u16(b, cmap + 2); ++i) {
        const size_t rec = cmap + 4 + 8 * i;
        const uint16_t platform = u16(b, rec), encoding = u16(b, rec + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            sub = cmap + u32(b, rec + 4);
    }
    EXPECT_NE(sub, 0u);
    return sub;
}

// Where the last table ends: the bytes past it are padding.
size_t tablesEnd(const Bytes& b) {
    // Records need not follow the order of the data in the file, so the furthest end is searched
    // for among all of them. Cutting one byte before this point is sure to take a byte from a
    // table, where cutting one byte off the file might remove only padding.
    size_t end = 0;
    for (size_t i = 0; i < u16(b, 4); ++i)
        end = std::max<size_t>(end, u32(b, 12 + 16 * i + 8) + u32(b, 12 + 16 * i + 12));
    return end;
}

// Each test goes the same way: read an installed font, perhaps change its bytes, ask checkFont
// directly, then save the bytes under a new name and draw with them through files_ and raster_, so
// that the check and the rasteriser are seen to agree.
class FontCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // empty font.
        for (const char* f : {kDejaVu, kBebas, kComfortaa})
            if (!fs::exists(f)) FAIL() << f << " is missing (tools/deps.sh installs the font packages)";
        // The process id keeps test processes that run at the same time out of each other's
        // folder; remove_all clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("rougeline_fontcheck_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        files_.setSearchPaths({dir_.string()});
        eng::clearCapturedLog();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Saves `bytes` as `name`; a raster caches fonts by name, so each name is written once.
    void save(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before a draw looks for it.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Width of "Ag" drawn in font file `name`.
    int drawWidth(const std::string& name) {
        return raster_.render(name, 40.f, "Ag", eng::Color4B::white(), eng::Color4B::black(), 2).width;
    }
    // Adds 1 for each captured line that contains `part`, however often it occurs within that
    // line.
    static int logLinesNaming(const std::string& part) {
        int n = 0;
        for (const auto& l : eng::capturedLogLines()) n += l.find(part) != std::string::npos;
        return n;
    }

    // files_ must stay declared before raster_, which is given its address: members are built in
    // this order and destroyed in reverse.
    fs::path dir_;
    eng::Files files_;
    eng::TextRaster raster_{&files_};
};

TEST_F(FontCheckTest, RealFontsPassAndDraw) {
    for (const char* path : {kDejaVu, kBebas, kComfortaa}) {
        SCOPED_TRACE(path);
        const Bytes font = readFile(path);
        const eng::FontCheck check = eng::checkFont(font.data(), font.size());
        EXPECT_TRUE(check.ok) << check.problem;
        // A plain font file starts at its first byte; only a collection gives another offset.
        EXPECT_EQ(check.offset, 0);
        save(fs::path(path).filename().string(), font);
        EXPECT_GT(drawWidth(fs::path(path).filename().string()), 20);
    }
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

// The fonts cut at every length tried draw nothing and say so once; none is read past its end.
TEST_F(FontCheckTest, CutFontsAreRefusedAndDrawNothing) {
    for (const char* path : {kDejaVu, kBebas, kComfortaa}) {
        const Bytes font = readFile(path);
        // The short cuts fall around the 12-byte header: an empty file, less than the 4-byte tag,
        // one byte short of the header, and the header with no records. The later ones fall inside
        // the directory or the table data.
        const size_t cuts[] = {
            0, 3, 11, 12, 100, 400, 1000, 5000, font.size() / 4, font.size() / 2, tablesEnd(font) - 1};
        for (size_t cut : cuts) {
            SCOPED_TRACE(std::string(path) + " cut to " + std::to_string(cut) + " bytes");
            const Bytes part(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(eng::checkFont(part.data(), part.size()).ok);
            // The name holds both the cut and the font, so the raster cannot answer from what it
            // cached for another pair.
            const std::string name = "cut" + std::to_string(cut) + "-" + fs::path(path).filename().string();
            save(name, part);
            eng::clearCapturedLog();
            EXPECT_EQ(drawWidth(name), 0);
            EXPECT_EQ(drawWidth(name), 0);  // refused once, remembered
            EXPECT_EQ(logLinesNaming(name), 1);
        }
    }
}

// Every case starts from a fresh copy of a real font and damages one thing. The expected part of
// the reason shows that the intended check refused it, not some other one.
TEST_F(FontCheckTest, CraftedStructuresAreRefused) {
    struct Case {
        const char* name;
        const char* font;
        std::function<void(Bytes&)> damage;
        const char* problem;  // part of the reason given
    };
    const Case cases[] = {
        {"a table past the end of the file", kDejaVu,
         [](Bytes& b) { put32(b, record(b, "glyf") + 12, 0x7fffffff); }, "lies outside"},
        {"a table directory longer than the file", kComfortaa, [](Bytes& b) { put16(b, 4, 0xffff); },
         "table directory"},
        {"no horizontal metrics", kDejaVu, [](Bytes& b) { put16(b, tableAt(b, "hhea") + 34, 0); },
         "horizontal metrics"},
        {"no height (ascent equal to descent)", kBebas,
         [](Bytes& b) { put16(b, tableAt(b, "hhea") + 6, u16(b, tableAt(b, "hhea") + 4)); }, "no height"},
        {"metrics for more glyphs than 'hmtx' holds", kComfortaa,
         [](Bytes& b) { put16(b, tableAt(b, "hhea") + 34, 0xffff); }, "'hmtx'"},
        {"character map search past its segments", kComfortaa,
         [](Bytes& b) {
             // In a format 4 map the field at +12 is the range shift, which the binary search adds
             // to its start; 0xfffe would carry it 65534 bytes on, past the segments. The offset
             // holds for format 4 only. A failed ASSERT leaves just this lambda, not the test.
             ASSERT_EQ(u16(b, cmapInUse(b)), 4);
             put16(b, cmapInUse(b) + 12, 0xfffe);
         },
         "search fields"},
        {"glyph locations past 'glyf'", kComfortaa, [](Bytes& b) { put32(b, record(b, "glyf") + 12, 64); },
         "outside 'glyf'"},
        {"contour ends out of order", kDejaVu,
         [](Bytes& b) {
             // Contour end points follow the 10-byte glyph header, two bytes each, so the second
             // is at +12 and the glyph needs at least two contours.
             const auto [at, len] = glyph(b, findGlyph(b, [](int16_t c) { return c >= 2; }));
             put16(b, at + 12, 0);  // the second contour ends before the first
         },
         "out of order"},
        {"a composite glyph that contains itself", kDejaVu,
         [](Bytes& b) {
             // The first component's flags are at +10 and its glyph index at +12. Naming the glyph
             // itself there would send a reader that follows components round without end.
             const uint32_t g = findGlyph(b, [](int16_t c) { return c < 0; });
             put16(b, glyph(b, g).first + 12, static_cast<uint16_t>(g));
         },
         "contains itself"},
        {"a CFF index with no offset size", kBebas,
         [](Bytes& b) {
             // Byte 2 of the CFF header is the header's own size, which is where the name index
             // starts. The index opens with a 16-bit count, so its offset size is 2 bytes further
             // on.
             const size_t cff = tableAt(b, "CFF ");
             b.at(cff + b.at(cff + 2) + 2) = 0;  // the name index's offset size
         },
         "CFF name index"},
        {"a collection naming a font past its end", kDejaVu,
         [](Bytes& b) {
             // A collection header with one font, whose offset 0x7f000000 is far beyond the end of
             // the file.
             Bytes header = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0x7f, 0, 0, 0};
             b.insert(b.begin(), header.begin(), header.end());
         },
         "outside the file"},
    };
    // Numbers the saved files, as the raster would reuse its earlier answer for a repeated name.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes font = readFile(c.font);
        c.damage(font);
        const eng::FontCheck check = eng::checkFont(font.data(), font.size());
        EXPECT_FALSE(check.ok);
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
        const std::string name = "crafted" + std::to_string(n++) + ".ttf";
        save(name, font);
        EXPECT_EQ(drawWidth(name), 0);
    }
}

TEST_F(FontCheckTest, TheFirstFontOfACollectionIsFound) {
    Bytes font = readFile(kComfortaa);
    const size_t tables = u16(font, 4);
    // Table offsets in a collection count from the start of the file, so the 16-byte header
    // inserted below moves each one: 300 becomes 316. This has to come before the insertion, while
    // the directory is still at byte 12.
    for (size_t i = 0; i < tables; ++i) put32(font, 12 + 16 * i + 8, u32(font, 12 + 16 * i + 8) + 16);
    const Bytes header = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
    font.insert(font.begin(), header.begin(), header.end());
    const eng::FontCheck check = eng::checkFont(font.data(), font.size());
    EXPECT_TRUE(check.ok) << check.problem;
    EXPECT_EQ(check.offset, 16);
    save("collection.ttc", font);
    EXPECT_GT(drawWidth("collection.ttc"), 20);
}

}  // namespace
