// Scanning C++ sources for asset names (see NameScanner.h).
#include "NameScanner.h"

#include <cctype>
#include <cstdio>
#include <regex>

namespace packtest {

// Pulls string literals out of C++ source text and works with asset-name patterns. The text is cut
// into literals while comments and character literals are skipped; each literal then goes into the
// set of plain file names, of names with a % in them or of file-name prefixes, or is dropped. Two
// further helpers take a pattern: one writes out the names it gives for number ranges, the other
// tells whether a name fits it.
std::vector<std::string> stringLiterals(const std::string& s) {
    std::vector<std::string> out;
    bool joinNext = false;  // the previous token was a literal: adjacent literals concatenate
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            continue;
        }
        if (c == '\'') {
            // Character literal (or a digit separator, which is harmless to skip the same way).
            ++i;
            while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += (s[i] == '\\') ? 2 : 1;
            ++i;
            joinNext = false;
            continue;
        }
        if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
            size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            // A raw literal ends only at its own delimiter: for R"x(a)x" the search is for )x" and
            // the entry is a, with backslashes kept as they stand.
            std::string delim = ")" + s.substr(i + 2, open - i - 2) + "\"";
            size_t end = s.find(delim, open + 1);
            if (end == std::string::npos) break;
            out.push_back(s.substr(open + 1, end - open - 1));
            i = end + delim.size();
            joinNext = true;
            continue;
        }
        if (c == '"') {
            std::string lit;
            ++i;
            while (i < s.size() && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    char e = s[i + 1];
                    lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                } else {
                    lit += s[i++];
                }
            }
            ++i;
            // "LS_" "BG.png" becomes the one entry LS_BG.png, while a comma between the two clears
            // joinNext and gives two entries.
            if (joinNext && !out.empty()) {
                out.back() += lit;
            } else {
                out.push_back(lit);
            }
            joinNext = true;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) joinNext = false;
        ++i;
    }
    return out;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isAssetName(const std::string& s) {
    // Asset names are bare file names: text with spaces, folders or a colon is a message or a
    // user's path (the program's help text), not something the game loads from the pack.
    if (s.find_first_of(" \t\n/:") != std::string::npos) return false;
    // The length test refuses a bare ".png", which is an extension to be added to something and
    // not a name.
    for (const char* ext : {".png", ".plist", ".mp3", ".ttf", ".TTF"}) {
        if (endsWith(s, ext) && s.size() > std::string(ext).size()) return true;
    }
    return false;
}

// A file-name prefix: capitalised words joined by underscores, ending with one, starting like
// the pack's picture families.
bool isPrefix(const std::string& s) {
    // LSA_Loading_Ad_ passes both patterns; LSA_BG fails the first because it lacks the closing
    // underscore, and XX_ fails the second.
    static const std::regex shape("[A-Z][A-Za-z0-9]*(_[A-Za-z0-9]+)*_");
    static const std::regex family("(MV|MDV|LS|LSA|LD|CS|AS|BT)_.*");
    return std::regex_match(s, shape) && std::regex_match(s, family);
}

std::string escapeRegex(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

void collectNames(const std::string& source, CodeNames* out) {
    for (const std::string& lit : stringLiterals(source)) {
        if (isAssetName(lit)) {
            if (lit.find('%') != std::string::npos) {
                out->formats.insert(lit);
            } else if (std::isalnum(static_cast<unsigned char>(lit[0]))) {
                out->literals.insert(lit);
            }
        } else if (isPrefix(lit)) {
            out->prefixes.insert(lit);
        }
    }
}

std::vector<std::string> expandFormat(const std::string& format, const std::string& prefix,
                                      const std::vector<std::pair<int, int>>& ranges) {
    std::string base;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%s") == 0) {
            base += prefix;
            ++i;
        } else {
            base += format[i];
        }
    }
    std::vector<std::string> names{base};
    for (const auto& [lo, hi] : ranges) {
        std::vector<std::string> next;
        for (const std::string& n : names) {
            // Each range fills the first %d still left, so ranges go left to right and the first
            // varies slowest: "%s%d_%d.png" with CS_, {1,2} and {3,4} gives CS_1_3, CS_1_4,
            // CS_2_3, CS_2_4. A range with no %d left for it drops the name, so too many ranges
            // return an empty list.
            size_t at = n.find("%d");
            if (at == std::string::npos) continue;
            for (int v = lo; v <= hi; ++v)
                next.push_back(n.substr(0, at) + std::to_string(v) + n.substr(at + 2));
        }
        names.swap(next);
    }
    return names;
}

bool fitsFormat(const std::string& name, const std::string& format, const std::string& prefix) {
    std::string re;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%s") == 0) {
            re += escapeRegex(prefix);
            ++i;
        } else if (format.compare(i, 2, "%d") == 0) {
            // Any run of digits fits, with no range check: "%s%d.png" with BT_ accepts BT_12.png
            // but not BT_.png.
            re += "[0-9]+";
            ++i;
        } else {
            re += escapeRegex(std::string(1, format[i]));
        }
    }
    return std::regex_match(name, std::regex(re));
}

}  // namespace packtest
