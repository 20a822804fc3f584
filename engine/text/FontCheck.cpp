// Font structure checks. The stb_truetype implementation is compiled here so that the CFF
// dictionaries are read by its own parser, over a buffer that ends where the table ends.
//
// stb_truetype's asserts guard unsupported formats, not memory: every path past a failed assert
// returns or reads through a bounded buffer. A bad font must not abort a debug build, so they are off.
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/text/FontCheck.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace eng {
namespace {

// Composite glyphs nest a few levels in real fonts; stb_truetype follows them by recursion.
constexpr int kMaxCompositeDepth = 8;
// Points a glyph may expand to with its components: far above any real glyph, far below what
// would exhaust memory.
constexpr uint64_t kMaxGlyphPoints = 1u << 20;

// A directory entry. The offset counts from the start of the file, also in a collection, and
// readDirectory keeps only entries that lie inside the file, so a position inside the table can be
// read directly.
struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Walks a font along the paths stb_truetype takes and tests that the parts it reads lie in their
// tables. The checks share the fields at the end: the directory first, then the counts and formats
// from the headers, which the later checks use for their sizes. The first problem ends the run.
class Checker {
public:
    Checker(const uint8_t* data, size_t size) : d_(data), n_(size) {}

    FontCheck run() {
        FontCheck out;
        // The order matters: readDirectory fills the tables, checkHeaders makes sure of the
        // required ones and reads the counts, and the checks after it use both without asking
        // again. The && stops at the first failure, so problem_ holds its reason.
        if (findStart() && readDirectory() && checkHeaders() && checkCmap() && checkMetrics() &&
            checkOutlines() && checkKern() && checkGpos()) {
            out.ok = true;
            out.offset = static_cast<int>(start_);
        }
        out.problem = problem_;
        return out;
    }

private:
    // --- bytes ---------------------------------------------------------------------------
    bool has(uint64_t at, uint64_t len) const { return at <= n_ && len <= n_ - at; }
    // The readers below do no bounds checks: a caller first shows with has or inTable that the
    // bytes exist. Multi-byte numbers are big-endian, so 01 02 reads as 258.
    uint8_t u8(uint64_t at) const { return d_[at]; }
    uint16_t u16(uint64_t at) const { return static_cast<uint16_t>(d_[at] << 8 | d_[at + 1]); }
    int16_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint64_t at) const {
        return static_cast<uint32_t>(d_[at]) << 24 | static_cast<uint32_t>(d_[at + 1]) << 16 |
               static_cast<uint32_t>(d_[at + 2]) << 8 | d_[at + 3];
    }
    bool tagIs(uint64_t at, const char* tag) const {
        return d_[at] == uint8_t(tag[0]) && d_[at + 1] == uint8_t(tag[1]) && d_[at + 2] == uint8_t(tag[2]) &&
               d_[at + 3] == uint8_t(tag[3]);
    }

#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    bool
    fail(const char* fmt, ...) {
        char buf[192];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        problem_ = buf;
        return false;
    }

    // Bytes [at, at + len) of table `t` (offsets relative to the table).
    bool inTable(const Table& t, uint64_t at, uint64_t len) const {
        // Compared by subtraction, so a huge length cannot wrap: in a table of 10 bytes, 4 bytes
        // at 8 fail because 4 is more than 10 - 8.
        return at <= t.length && len <= t.length - at;
    }
    uint64_t abs(const Table& t, uint64_t at) const {
        return uint64_t(t.offset) + at;
    }

    // --- header and directory -----------------------------------------------------------
    bool findStart() {
        if (n_ < 12) return fail("%zu bytes is too short for a font", n_);
        if (tagIs(0, "ttcf")) {
            // A collection has its font count at 8 and the first font's offset at 12. That first
            // font is the one checked, and run returns its offset.
            const uint32_t version = u32(4);
            if ((version != 0x00010000 && version != 0x00020000) || !has(8, 8) || u32(8) < 1)
                return fail("malformed font collection header");
            start_ = u32(12);
        }
        if (!has(start_, 12))
            return fail("font start %llu lies outside the file", (unsigned long long)start_);
        const bool sfnt = (u32(start_) == 0x00010000) || tagIs(start_, "OTTO") || tagIs(start_, "true") ||
                          tagIs(start_, "typ1") || (u32(start_) == 0x31000000);
        if (!sfnt) return fail("not a TrueType or OpenType font");
        return true;
    }

    bool readDirectory() {
        const uint32_t count = u16(start_ + 4);
        if (!has(start_ + 12, uint64_t(count) * 16))
            return fail("table directory of %u tables runs past the end of the file", count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t rec = start_ + 12 + uint64_t(i) * 16;
            const std::string tag(reinterpret_cast<const char*>(d_ + rec), 4);
            Table t{u32(rec + 8), u32(rec + 12)};
            if (!has(t.offset, t.length))
                return fail("table '%s' (offset %u, length %u) lies outside the %zu-byte file", tag.c_str(),
                            t.offset, t.length, n_);
            // stb_truetype takes the first entry of a tag, and an offset of 0 as absent.
            if (t.offset != 0) tables_.try_emplace(tag, t);
        }
        return true;
    }

    // Null when the font has no such table. The map does not change after readDirectory, so the
    // pointer stays good for the checker's life, which glyf_ needs.
    const Table* table(const char* tag) const {
        auto it = tables_.find(tag);
        return it == tables_.end() ? nullptr : &it->second;
    }

    bool checkHeaders() {
        for (const char* tag : {"cmap", "head", "hhea", "hmtx"})
            if (!table(tag)) return fail("required table '%s' is missing", tag);
        // 'glyf' goes before 'CFF ', as in stb_truetype: a font with both has only its 'glyf'
        // checked.
        glyf_ = table("glyf");
        if (glyf_ && !table("loca")) return fail("table 'glyf' without 'loca'");
        if (!glyf_ && !table("CFF ")) return fail("no outlines ('glyf' or 'CFF ')");

        const Table& head = *table("head");
        if (head.length < 54) return fail("table 'head' is %u bytes, needs 54", head.length);
        // 0 means 'loca' entries of two bytes, 1 means four. Read unsigned, a negative format
        // lands above 1 and is taken by checkGlyf as an unknown one.
        locFormat_ = u16(abs(head, 50));

        const Table& hhea = *table("hhea");
        if (hhea.length < 36) return fail("table 'hhea' is %u bytes, needs 36", hhea.length);
        longMetrics_ = u16(abs(hhea, 34));
        // stb_truetype takes the advance of later glyphs from entry longMetrics_ - 1; with zero
        // that would lie before the table.
        if (longMetrics_ == 0) return fail("no horizontal metrics");
        // stb_truetype scales by the ascent less the descent: a font of no height has no scale.
        if (s16(abs(hhea, 4)) - s16(abs(hhea, 6)) <= 0)
            return fail("the font has no height (ascent not above descent)");

        numGlyphs_ = 0xffff;  // stb_truetype's value without 'maxp'
        if (const Table* maxp = table("maxp")) {
            if (maxp->length < 6) return fail("table 'maxp' is %u bytes, needs 6", maxp->length);
            numGlyphs_ = u16(abs(*maxp, 4));
        }
        if (numGlyphs_ == 0) return fail("the font has no glyphs");
        return true;
    }

    // --- character map ------------------------------------------------------------------
    bool checkCmap() {
        const Table& cmap = *table("cmap");
        if (cmap.length < 4) return fail("table 'cmap' is too short");
        const uint32_t count = u16(abs(cmap, 2));
        if (!inTable(cmap, 4, uint64_t(count) * 8)) return fail("'cmap' records run past the table");
        // The subtable stb_truetype will use: the last Unicode one.
        uint64_t sub = 0;
        bool found = false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t rec = abs(cmap, 4 + uint64_t(i) * 8);
            const uint16_t platform = u16(rec), encoding = u16(rec + 2);
            if (platform == STBTT_PLATFORM_ID_UNICODE ||
                (platform == STBTT_PLATFORM_ID_MICROSOFT &&
                 (encoding == STBTT_MS_EID_UNICODE_BMP || encoding == STBTT_MS_EID_UNICODE_FULL))) {
                sub = u32(rec + 4);
                found = true;
            }
        }
        if (!found) return fail("no Unicode character map");
        if (!inTable(cmap, sub, 2)) return fail("character map lies outside 'cmap'");
        const uint64_t rest = cmap.length - sub;  // bytes from the subtable to the end of 'cmap'
        const uint64_t at = abs(cmap, sub);
        // Each case asks for its fixed header first and only then reads the size or count in it:
        // the || keeps that order. A format 6 map with 100 entries needs 10 + 200 = 210 bytes.
        auto needs = [&](uint64_t bytes) { return bytes <= rest; };
        switch (u16(at)) {
            case 0:
                if (!needs(4) || !needs(u16(at + 2))) return fail("character map (format 0) is cut");
                return true;
            case 6:
                if (!needs(10) || !needs(10 + 2 * uint64_t(u16(at + 8))))
                    return fail("character map (format 6) is cut");
                return true;
            case 12:
            case 13:
                if (!needs(16) || !needs(16 + 12 * uint64_t(u32(at + 12))))
                    return fail("character map (format 12/13) is cut");
                return true;
            case 4:
                return checkCmap4(at, rest);
            default:
                return true;  // formats stb_truetype maps to nothing
        }
    }

    bool checkCmap4(uint64_t at, uint64_t rest) {
        if (rest < 14) return fail("character map (format 4) is cut");
        // The fields hold byte sizes, twice the counts. For 5 segments they are 10, 8 and 2,
        // giving segs 5, range 4 and shift 1. The search test below then gives 1 + 3 = 4, the last
        // segment, which passes.
        const uint64_t segs = u16(at + 6) >> 1, range = u16(at + 8) >> 1, shift = u16(at + 12) >> 1;
        if (segs == 0) return fail("character map (format 4) has no segments");
        // Four arrays of two bytes a segment, and two bytes of padding between the first two: 5
        // segments need 56 bytes.
        if (14 + 8 * segs + 2 > rest) return fail("character map (format 4) is cut");
        // The binary search starts at `shift` and steps by halves of `range`: it must stay
        // within the segments.
        if (shift + (range ? range - 1 : 0) > segs - 1)
            return fail("character map (format 4) search fields point past its segments");
        const uint64_t ends = at + 14, starts = ends + 2 * segs + 2, rangeOffsets = starts + 4 * segs;
        for (uint64_t i = 0; i < segs; ++i) {
            const uint32_t start = u16(starts + 2 * i), last = u16(ends + 2 * i);
            const uint32_t offset = u16(rangeOffsets + 2 * i);
            // With a range offset of 0 the glyph is computed from the delta and no array is read;
            // a segment that ends before it starts holds no character.
            if (offset == 0 || last < start) continue;
            // A range offset counts from its own position. With one segment that position is 22;
            // an offset of 2 and characters 65 to 90 give 22 + 2 + 50 + 2 = 76 bytes needed, up to
            // the end of the last glyph number.
            const uint64_t read = (rangeOffsets + 2 * i - at) + offset + 2 * uint64_t(last - start) + 2;
            if (read > rest) return fail("character map (format 4) glyph array is cut");
        }
        return true;
    }

    // --- metrics --------------------------------------------------------------------------
    bool checkMetrics() {
        const Table& hmtx = *table("hmtx");
        // Long entries take 4 bytes, and glyphs after them have 2 bytes each. With 100 glyphs and
        // 40 long entries that is 160 + 120 = 280 bytes; with 10 glyphs and 40 entries only the 10
        // in use are needed, 40 bytes.
        const uint64_t longs = std::min<uint64_t>(longMetrics_, numGlyphs_);
        const uint64_t shorts = numGlyphs_ > longMetrics_ ? numGlyphs_ - longMetrics_ : 0;
        const uint64_t need =
            std::max<uint64_t>(4 * longs, shorts ? 4 * uint64_t(longMetrics_) + 2 * shorts : 0);
        if (need > hmtx.length)
            return fail("table 'hmtx' is %u bytes, needs %llu", hmtx.length, (unsigned long long)need);
        return true;
    }

    // --- outlines -------------------------------------------------------------------------
    bool checkOutlines() {
        return glyf_ ? checkGlyf() : checkCff(*table("CFF "));
    }

    bool checkGlyf() {
        if (locFormat_ >= 2) return true;  // stb_truetype then finds no glyph at all
        const Table& loca = *table("loca");
        const uint64_t entry = locFormat_ == 0 ? 2 : 4;
        // One entry more than glyphs: a glyph ends where the next one starts.
        if ((uint64_t(numGlyphs_) + 1) * entry > loca.length) return fail("table 'loca' is cut");
        auto location = [&](uint32_t g) {
            const uint64_t at = abs(loca, g * entry);
            return locFormat_ == 0 ? uint64_t(u16(at)) * 2 : uint64_t(u32(at));
        };
        glyphs_.assign(numGlyphs_, Glyph{});
        for (uint32_t g = 0; g < numGlyphs_; ++g) {
            const uint64_t from = location(g), to = location(g + 1);
            if (from == to) continue;  // an empty glyph
            if (to < from || to > glyf_->length) return fail("glyph %u lies outside 'glyf'", g);
            // This pass looks at each glyph alone. A composite may name glyphs with higher
            // numbers, so components are followed only after all are read.
            if (!checkGlyph(g, glyf_->offset + from, to - from)) return false;
        }
        // Composite references: no cycles, bounded depth and size.
        for (uint32_t g = 0; g < numGlyphs_; ++g)
            if (!resolve(g, 0)) return false;
        return true;
    }

    struct Glyph {
        std::vector<uint16_t> parts;  // component glyphs of a composite
        uint64_t points = 0;          // points of a simple glyph; expanded total once resolved
        int height = 0;               // levels of components beneath it, once resolved
        enum State : uint8_t { Open, Visiting, Done } state = Open;
    };

    bool checkGlyph(uint32_t g, uint64_t at, uint64_t len) {
        if (len < 10) return fail("glyph %u is cut", g);
        // Positive for a simple glyph, negative for a composite; with 0 it has no points and no
        // parts and passes with its 10-byte header.
        const int contours = s16(at);
        const uint64_t end = at + len;
        if (contours > 0) {
            uint64_t p = at + 10;
            if (p + 2 * uint64_t(contours) + 2 > end) return fail("glyph %u is cut", g);
            // Contour ends must rise, or stb_truetype starts more contours than it made room for.
            int previous = -1;
            for (int c = 0; c < contours; ++c) {
                const int last = u16(p + 2 * c);
                if (last <= previous) return fail("glyph %u has contour ends out of order", g);
                previous = last;
            }
            const uint64_t points = uint64_t(previous) + 1;
            // The first point of the last contour: with ends 3 and 7 there are 8 points and the
            // last contour starts at 4.
            const uint64_t lastStart = contours > 1 ? uint64_t(u16(p + 2 * (contours - 2))) + 1 : 0;
            p += 2 * uint64_t(contours);
            // The length is read before p moves. One that runs past the glyph is caught by the
            // first flag read, which takes place because there is at least one point.
            p += 2 + u16(p);  // instructions
            // Flags, then x and y coordinates whose sizes the flags give.
            std::vector<uint8_t> flags;
            flags.reserve(points);
            while (flags.size() < points) {
                if (p >= end) return fail("glyph %u is cut", g);
                const uint8_t f = u8(p++);
                uint32_t repeat = 0;
                // Bit 8 means that the next byte says how many more points share this flag. A run
                // that goes past the last point is cut there, so flags ends with exactly one entry
                // a point.
                if (f & 8) {
                    if (p >= end) return fail("glyph %u is cut", g);
                    repeat = u8(p++);
                }
                for (uint32_t r = 0; r <= repeat && flags.size() < points; ++r) flags.push_back(f);
            }
            uint64_t coords = 0;
            for (uint8_t f : flags) {
                // Bit 2 makes x one byte. Otherwise bit 16 means x is unchanged and takes none,
                // else two. Bits 4 and 32 do the same for y, so flag 1 alone takes 4 bytes and
                // flag 3 takes 3.
                coords += (f & 2) ? 1 : (f & 16) ? 0 : 2;
                coords += (f & 4) ? 1 : (f & 32) ? 0 : 2;
            }
            if (p + coords > end) return fail("glyph %u is cut", g);
            // A last contour of one point off the curve makes stb_truetype look one point past it.
            if (lastStart == points - 1 && !(flags.back() & 1))
                return fail("glyph %u ends with a lone off-curve point", g);
            // stb_truetype makes room for two extra vertices a contour; counting them lets the
            // limit in resolve follow what it allocates: 8 points in 2 contours count as 12.
            glyphs_[g].points = points + 2 * uint64_t(contours);
        } else if (contours < 0) {
            uint64_t p = at + 10;
            for (bool more = true; more;) {
                if (p + 4 > end) return fail("composite glyph %u is cut", g);
                // Flags and glyph number, then an optional offset and scale. The steps follow
                // stb_truetype: bit 2 says there is an offset, in words with bit 1 and in bytes
                // without; bits 8, 64 and 128 choose a scale of one, two or four values; bit 32
                // announces another component.
                const uint16_t flags = u16(p);
                glyphs_[g].parts.push_back(u16(p + 2));
                p += 4;
                if (flags & 2) p += (flags & 1) ? 4 : 2;
                if (flags & 8)
                    p += 2;
                else if (flags & 64)
                    p += 4;
                else if (flags & 128)
                    p += 8;
                if (p > end) return fail("composite glyph %u is cut", g);
                more = (flags & 32) != 0;
            }
        }
        return true;
    }

    // Expands glyph g's components (each glyph once). `depth` bounds this walk's own recursion.
    bool resolve(uint32_t g, int depth) {
        Glyph& glyph = glyphs_[g];  // glyphs_ never grows during the walk
        if (glyph.state == Glyph::Done) return true;
        if (glyph.state == Glyph::Visiting) return fail("composite glyph %u contains itself", g);
        if (depth > kMaxCompositeDepth)
            return fail("composite glyphs nest deeper than %d", kMaxCompositeDepth);
        glyph.state = Glyph::Visiting;
        uint64_t total = glyph.points;
        int height = 0;
        for (uint16_t part : glyph.parts) {
            if (part >= numGlyphs_) continue;  // stb_truetype draws nothing for it
            if (!resolve(part, depth + 1)) return false;
            // The part is Done here, so its points include its own components. The limit is tested
            // after each part, as totals can multiply level by level: ten parts of ten parts of
            // 1000 points are 100000.
            total += glyphs_[part].points;
            height = std::max(height, glyphs_[part].height + 1);
            if (total > kMaxGlyphPoints) return fail("composite glyph %u is too large", g);
            // The depth test alone would miss this: a glyph finished earlier is not walked again.
            // If glyph 5 is done with height 8 and glyph 6 uses it, the walk is one level deep but
            // the height is 9.
            if (height > kMaxCompositeDepth)
                return fail("composite glyphs nest deeper than %d", kMaxCompositeDepth);
        }
        glyph.points = total;
        glyph.height = height;
        glyph.state = Glyph::Done;
        return true;
    }

    // --- CFF ------------------------------------------------------------------------------
    // Extent of the CFF INDEX at `at` (relative to the table), or false when it does not fit.
    bool cffIndex(const Table& cff, uint64_t at, uint64_t* end, uint32_t* count = nullptr) {
        if (!inTable(cff, at, 2)) return false;
        const uint32_t n = u16(abs(cff, at));
        if (count) *count = n;
        if (n == 0) {
            *end = at + 2;
            return true;
        }
        if (!inTable(cff, at + 2, 1)) return false;
        const uint32_t size = u8(abs(cff, at + 2));
        if (size < 1 || size > 4) return false;
        const uint64_t offsets = at + 3;
        if (!inTable(cff, offsets, (uint64_t(n) + 1) * size)) return false;
        auto offset = [&](uint32_t i) {
            uint64_t v = 0;
            for (uint32_t k = 0; k < size; ++k) v = v << 8 | u8(abs(cff, offsets + uint64_t(i) * size + k));
            return v;
        };
        // The last offset gives the size of the data. For an INDEX at 10 with 2 entries and
        // offsets 1, 4 and 9 of one byte, the offsets start at 13, the data at 16, and 8 bytes of
        // data end at 24.
        const uint64_t last = offset(n);
        if (last < 1) return false;
        const uint64_t data = offsets + (uint64_t(n) + 1) * size;  // offsets count from data - 1
        if (!inTable(cff, data, last - 1)) return false;
        *end = data + last - 1;
        return true;
    }

    // The private dictionary named by `dict` and its local subroutines, if any, lie in the table.
    bool cffPrivate(const Table& cff, stbtt__buf dict) {
        stbtt_uint32 loc[2] = {0, 0};
        // Operator 18 gives the size first and then the offset. With either left at 0 there is no
        // private data, as stb_truetype sees it.
        stbtt__dict_get_ints(&dict, 18, 2, loc);
        if (!loc[0] || !loc[1]) return true;
        if (!inTable(cff, loc[1], loc[0])) return fail("CFF private dictionary lies outside the table");
        stbtt__buf whole = stbtt__new_buf(d_ + cff.offset, cff.length);
        stbtt__buf priv = stbtt__buf_range(&whole, static_cast<int>(loc[1]), static_cast<int>(loc[0]));
        stbtt_uint32 subrs = 0;
        // Operator 19 counts from the start of the private dictionary, not of the table.
        stbtt__dict_get_ints(&priv, 19, 1, &subrs);
        uint64_t end = 0;
        if (subrs && !cffIndex(cff, uint64_t(loc[1]) + subrs, &end))
            return fail("CFF local subroutines lie outside the table");
        return true;
    }

    bool checkCff(const Table& cff) {
        // stb_truetype's own reads use int offsets.
        if (cff.length < 4 || cff.length > 0x7fffffff) return fail("table 'CFF ' is too short");
        // The byte at 2 is the header's size, and the name index follows the header. The four
        // indexes lie back to back: name, top dictionary, strings, global subroutines. Each end is
        // the start of the next.
        uint64_t at = u8(abs(cff, 2)), end = 0;
        uint32_t topCount = 0;
        if (!cffIndex(cff, at, &end)) return fail("CFF name index is cut");
        const uint64_t topAt = end;
        if (!cffIndex(cff, topAt, &end, &topCount) || topCount < 1) return fail("CFF top dictionary is cut");
        if (!cffIndex(cff, end, &end)) return fail("CFF string index is cut");
        if (!cffIndex(cff, end, &end)) return fail("CFF global subroutines are cut");

        // From here on stb_truetype's parser reads, over buffers that end with the table.
        stbtt__buf whole = stbtt__new_buf(d_ + cff.offset, cff.length);
        uint64_t topEnd = 0;
        cffIndex(cff, topAt, &topEnd);
        stbtt__buf topIndex =
            stbtt__buf_range(&whole, static_cast<int>(topAt), static_cast<int>(topEnd - topAt));
        stbtt__buf top = stbtt__cff_index_get(topIndex, 0);
        stbtt_uint32 charstrings = 0, fdarray = 0, fdselect = 0;
        // Operators of two bytes, 12 and a second one, are 0x100 plus the second in stb_truetype.
        // A value not in the dictionary stays 0, which means absent.
        stbtt__dict_get_ints(&top, 17, 1, &charstrings);
        stbtt__dict_get_ints(&top, 0x100 | 36, 1, &fdarray);
        stbtt__dict_get_ints(&top, 0x100 | 37, 1, &fdselect);
        uint32_t glyphCount = 0;
        if (charstrings && !cffIndex(cff, charstrings, &end, &glyphCount))
            return fail("CFF charstrings are cut");
        if (!cffPrivate(cff, top)) return false;
        if (!fdarray) return true;

        // A CID font: every font dictionary's private data, and a selector for every glyph that
        // names an existing dictionary.
        uint32_t dicts = 0;
        if (!cffIndex(cff, fdarray, &end, &dicts)) return fail("CFF font dictionaries are cut");
        stbtt__buf dictIndex =
            stbtt__buf_range(&whole, static_cast<int>(fdarray), static_cast<int>(end - fdarray));
        for (uint32_t i = 0; i < dicts; ++i)
            if (!cffPrivate(cff, stbtt__cff_index_get(dictIndex, static_cast<int>(i)))) return false;
        if (!fdselect) return true;
        if (!inTable(cff, fdselect, 1)) return fail("CFF font selector lies outside the table");
        const uint64_t sel = abs(cff, fdselect);
        const uint64_t rest = cff.length - fdselect;
        const uint8_t format = u8(sel);
        if (format == 0) {
            if (1 + uint64_t(numGlyphs_) > rest) return fail("CFF font selector is cut");
            for (uint32_t g = 0; g < numGlyphs_; ++g)
                if (u8(sel + 1 + g) >= dicts) return fail("CFF font selector names a missing dictionary");
        } else if (format == 3) {
            if (rest < 5) return fail("CFF font selector is cut");
            const uint64_t ranges = u16(sel + 1);
            // Format byte, range count, 3 bytes a range (first glyph and dictionary) and a closing
            // glyph number: 1 + 2 + 3 * ranges + 2. The dictionary of range 0 is at byte 5.
            if (5 + 3 * ranges > rest) return fail("CFF font selector is cut");
            for (uint64_t r = 0; r < ranges; ++r)
                if (u8(sel + 5 + 3 * r) >= dicts) return fail("CFF font selector names a missing dictionary");
        }
        return true;
    }

    // --- kerning ---------------------------------------------------------------------------
    bool checkKern() {
        const Table* kern = table("kern");
        if (!kern) return true;
        if (kern->length < 4) return fail("table 'kern' is cut");
        if (u16(abs(*kern, 2)) < 1) return true;
        if (kern->length < 12) return fail("table 'kern' is cut");
        // Only the first subtable matters, as stb_truetype reads no other. It is used when its
        // coverage field is 1, horizontal pairs in format 0; otherwise no kerning is read from the
        // table.
        if (u16(abs(*kern, 8)) != 1) return true;
        if (18 + 6 * uint64_t(u16(abs(*kern, 10))) > kern->length) return fail("table 'kern' pairs are cut");
        return true;
    }

    // Largest coverage index a coverage table can give (-1: none), or false when it is cut.
    bool coverage(const Table& t, uint64_t at, int64_t* maxIndex) {
        *maxIndex = -1;
        if (!inTable(t, at, 4)) return false;
        const uint16_t format = u16(abs(t, at));
        const uint64_t count = u16(abs(t, at + 2));
        if (format == 1) {
            if (!inTable(t, at + 4, 2 * count)) return false;
            *maxIndex = int64_t(count) - 1;
        } else if (format == 2) {
            if (!inTable(t, at + 4, 6 * count)) return false;
            for (uint64_t r = 0; r < count; ++r) {
                const uint64_t rec = abs(t, at + 4 + 6 * r);
                const int64_t start = u16(rec), last = u16(rec + 2), index = u16(rec + 4);
                // A range gives its first glyph the index and counts up: glyphs 10 to 14 from
                // index 3 reach 7. A reversed range matches nothing.
                if (last >= start) *maxIndex = std::max(*maxIndex, index + last - start);
            }
        }
        return true;
    }

    bool classDef(const Table& t, uint64_t at) {
        if (!inTable(t, at, 2)) return false;
        const uint16_t format = u16(abs(t, at));
        // Format 1 has a count at 4 and two bytes a glyph, format 2 a count at 2 and six bytes a
        // range. The && tests the header before the count in it is read.
        if (format == 1) return inTable(t, at, 6) && inTable(t, at + 6, 2 * uint64_t(u16(abs(t, at + 4))));
        if (format == 2) return inTable(t, at, 4) && inTable(t, at + 4, 6 * uint64_t(u16(abs(t, at + 2))));
        return true;
    }

    // The pair-adjustment lookups stb_truetype reads for kerning.
    bool checkGpos() {
        const Table* gpos = table("GPOS");
        if (!gpos) return true;
        const Table& t = *gpos;
        if (t.length < 10) return fail("table 'GPOS' is cut");
        if (u16(abs(t, 0)) != 1 || u16(abs(t, 2)) != 0) return true;  // a version stb_truetype skips
        const uint64_t list = u16(abs(t, 8));
        if (!inTable(t, list, 2)) return fail("GPOS lookup list is cut");
        const uint64_t lookups = u16(abs(t, list));
        if (!inTable(t, list + 2, 2 * lookups)) return fail("GPOS lookup list is cut");
        for (uint64_t i = 0; i < lookups; ++i) {
            // Offsets nest: a lookup counts from the list, a subtable from its lookup, and the
            // tables in it from the subtable.
            const uint64_t lookup = list + u16(abs(t, list + 2 + 2 * i));
            if (!inTable(t, lookup, 6)) return fail("GPOS lookup is cut");
            const uint64_t subtables = u16(abs(t, lookup + 4));
            if (u16(abs(t, lookup)) != 2) continue;
            if (!inTable(t, lookup + 6, 2 * subtables)) return fail("GPOS lookup is cut");
            for (uint64_t s = 0; s < subtables; ++s)
                if (!checkPairSubtable(t, lookup + u16(abs(t, lookup + 6 + 2 * s)))) return false;
        }
        return true;
    }

    bool checkPairSubtable(const Table& t, uint64_t sub) {
        if (!inTable(t, sub, 4)) return fail("GPOS pair subtable is cut");
        int64_t maxCoverage = -1;
        if (!coverage(t, sub + u16(abs(t, sub + 2)), &maxCoverage)) return fail("GPOS coverage table is cut");
        if (maxCoverage < 0) return true;
        const uint16_t format = u16(abs(t, sub));
        if (format != 1 && format != 2) return true;
        if (!inTable(t, sub, format == 1 ? 10 : 16)) return fail("GPOS pair subtable is cut");
        // The sizes below rest on this: with one 2-byte value for the first glyph and none for the
        // second, a pair takes 4 bytes and a class pair 2.
        if (u16(abs(t, sub + 4)) != 4 || u16(abs(t, sub + 6)) != 0) return true;  // read as no adjustment
        if (format == 1) {
            // stb_truetype reads the pair set's offset and count before comparing the index to
            // the set count.
            if (!inTable(t, sub + 10, 2 * (uint64_t(maxCoverage) + 1))) return fail("GPOS pair sets are cut");
            const uint64_t sets = u16(abs(t, sub + 8));
            // Runs over coverage indexes, not sets, because those are what is read. An index past
            // the sets needs only its 2-byte count; its pairs are not reached.
            for (int64_t k = 0; k <= maxCoverage; ++k) {
                const uint64_t set = sub + u16(abs(t, sub + 10 + 2 * uint64_t(k)));
                if (!inTable(t, set, 2)) return fail("GPOS pair set is cut");
                if (uint64_t(k) < sets && !inTable(t, set + 2, 4 * uint64_t(u16(abs(t, set)))))
                    return fail("GPOS pair set is cut");
            }
            return true;
        }
        if (!classDef(t, sub + u16(abs(t, sub + 8))) || !classDef(t, sub + u16(abs(t, sub + 10))))
            return fail("GPOS class definition is cut");
        // Widened first: two 16-bit counts can multiply past the range of int. 10 by 20 classes
        // need 400 bytes after the 16-byte header.
        const uint64_t classes = uint64_t(u16(abs(t, sub + 12))) * u16(abs(t, sub + 14));
        if (!inTable(t, sub + 16, 2 * classes)) return fail("GPOS class pairs are cut");
        return true;
    }

    const uint8_t* d_;
    size_t n_;
    uint64_t start_ = 0;
    std::map<std::string, Table> tables_;
    const Table* glyf_ = nullptr;
    uint32_t locFormat_ = 0;
    uint32_t longMetrics_ = 0;
    uint32_t numGlyphs_ = 0;
    std::vector<Glyph> glyphs_;
    std::string problem_;
};

}  // namespace

FontCheck checkFont(const unsigned char* data, size_t size) {
    // A pointer with a size of 0 is left to findStart, which fails it for its length.
    if (!data) return {false, -1, "no data"};
    return Checker(data, size).run();
}

}  // namespace eng
