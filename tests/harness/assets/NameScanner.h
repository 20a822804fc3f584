// Finds the asset file names a C++ source can form: its string literals ending in a picture,
// particle, sound or font extension, the printf-style formats among them, and the file-name
// prefixes ("MV_Hair_") that fill their "%s".
#pragma once

#include <set>
#include <string>
#include <vector>

namespace packtest {

// String literals of a C++ source in order, escapes resolved, adjacent literals joined;
// comments and character literals are skipped.
std::vector<std::string> stringLiterals(const std::string& source);

struct CodeNames {
    std::set<std::string> literals;  // "LS_BG.png"
    std::set<std::string> formats;   // "MV_BG_%d.png", "%s%d.png"
    std::set<std::string> prefixes;  // "MV_Hair_"
};

void collectNames(const std::string& source, CodeNames* out);

// Names of a format with "%s" replaced by `prefix` and each "%d" by the numbers of `ranges`
// (one inclusive range per "%d", in order).
std::vector<std::string> expandFormat(const std::string& format, const std::string& prefix,
                                      const std::vector<std::pair<int, int>>& ranges);

// True when `name` fits `format` with "%s" replaced by `prefix` and each "%d" by digits.
bool fitsFormat(const std::string& name, const std::string& format, const std::string& prefix);

}  // namespace packtest
