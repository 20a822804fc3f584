// Structure checks on TrueType / OpenType data before stb_truetype reads it. stb_truetype trusts
// every offset and count in the file: a cut or crafted font makes it read past the end of the
// bytes (or recurse without end). The check walks what stb_truetype will follow and refuses the
// font when any of it lies outside the file, so the rasteriser only ever sees fonts it can read.
//
// Checked: the table directory (every table inside the file), the tables stb_truetype needs and
// their fixed fields, the character map it will use, horizontal metrics, glyph locations and
// outlines (points, composite references, nesting and size), the kerning and pair-positioning
// tables it reads, and the CFF structures (INDEXes, private dictionaries, subroutines, CID
// font selection). Glyph indices the map returns past the glyph count are the caller's to clamp.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

struct FontCheck {
    bool ok = false;
    int offset = -1;      // where the first font starts in the file (a collection holds several)
    std::string problem;  // what is wrong, when !ok
};

// Checks the first font in `data` (a font file or a font collection of `size` bytes).
FontCheck checkFont(const unsigned char* data, size_t size);

}  // namespace eng
