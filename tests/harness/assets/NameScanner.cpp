// Scanning C++ sources for asset names (see NameScanner.h).
#include "NameScanner.h"

#include <cctype>
#include <cstdio>

namespace packtest {

// Finds the asset names that C++ source text mentions and relates name patterns to real file
// names. collectNames() takes the literals that stringLiterals() cuts from the text and sorts them
// into plain names, printf-like formats and name prefixes. The last two functions work with such
// formats in opposite directions: expandFormat() builds the names a format can give, and
// fitsFormat() checks whether a name could have come from one. Nothing is kept between calls;
// results go to the return value or to the caller's CodeNames.
std::vector<std::string> stringLiterals(const std::string& s) {
    std::vector<std::string> out;
    bool joinNext = false;  // the previous token was a literal: adjacent literals concatenate
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        // Comments are skipped without touching joinNext, so two literals with a comment between
        // them still join, as they do in C++.
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            // A block comment that is never closed ends the scan.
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
            // Built piecewise: GCC 12 warns falsely (-Wrestrict) on a literal + temporary string.
            std::string delim(1, ')');
            // Rebuilds the closing mark from the text between the quote and the bracket: R"x(ab)x"
            // gives )x" as the mark and ab as the literal. Searching for the full mark lets quotes
            // and brackets stand inside the text.
            delim.append(s, i + 2, open - i - 2);
            delim.push_back('"');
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
                    // Newline and tab are decoded; other escapes keep the character after the
                    // backslash. Taking both characters at once stops an escaped quote from ending
                    // the literal.
                    lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                } else {
                    lit += s[i++];
                }
            }
            ++i;
            if (joinNext && !out.empty()) {
                out.back() += lit;
            } else {
                out.push_back(lit);
            }
            joinNext = true;
            continue;
        }
        // Whitespace keeps a join open but any other character closes it: "a" "b" becomes one
        // entry, while "a", "b" stays two.
        if (!std::isspace(static_cast<unsigned char>(c))) joinNext = false;
        ++i;
    }
    return out;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap for a shorter
    // string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isAssetName(const std::string& s) {
    // Asset names are bare file names: text with spaces, folders or a colon is a message or a
    // user's path (the program's help text), not something the game loads from the pack.
    if (s.find_first_of(" \t\n/:") != std::string::npos) return false;
    for (const char* ext : {".png", ".plist", ".mp3", ".ttf", ".TTF"}) {
        // The name must be longer than the extension, so a bare ".png" is refused. This also means
        // an accepted name is never empty. Case counts, which is why two spellings of the font
        // extension are listed.
        if (endsWith(s, ext) && s.size() > std::string(ext).size()) return true;
    }
    return false;
}

// A file-name prefix: capitalised words joined by underscores, ending with one, starting like
// the pack's picture families.
bool isPrefix(const std::string& s) {
    // The length test runs first, so reading the first and last characters is valid even for an
    // empty string.
    if (s.size() < 3 || !std::isupper(static_cast<unsigned char>(s[0])) || s.back() != '_') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '_') {
            // Refuses an empty word: "BT_PLAY_" is accepted, "BT__" is not.
            if (i > 0 && s[i - 1] == '_') return false;
        } else if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    for (const char* family : {"MV_", "MDV_", "LS_", "LSA_", "LD_", "CS_", "AS_", "BT_"}) {
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        if (s.rfind(family, 0) == 0) return true;
    }
    return false;
}

}  // namespace

void collectNames(const std::string& source, CodeNames* out) {
    for (const std::string& lit : stringLiterals(source)) {
        if (isAssetName(lit)) {
            // Tested before the first character is looked at, because a format may itself begin
            // with %.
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
        // The prefix goes in for each %s first, leaving only the number fields for the loop below.
        if (format.compare(i, 2, "%s") == 0) {
            base += prefix;
            ++i;
        } else {
            base += format[i];
        }
    }
    std::vector<std::string> names{base};
    // Each range fills the leftmost %d still left in each name, so the results multiply.
    // "%s%d_%d.png" with prefix "LS_" and ranges 1 to 2 and 0 to 1 gives LS_1_0.png, LS_1_1.png,
    // LS_2_0.png and LS_2_1.png.
    for (const auto& [lo, hi] : ranges) {
        std::vector<std::string> next;
        for (const std::string& n : names) {
            size_t at = n.find("%d");
            // A name with no field left is dropped, so more ranges than fields give an empty
            // result. With fewer ranges, the spare %d stays in the names.
            if (at == std::string::npos) continue;
            for (int v = lo; v <= hi; ++v)
                next.push_back(n.substr(0, at) + std::to_string(v) + n.substr(at + 2));
        }
        names.swap(next);
    }
    return names;
}

bool fitsFormat(const std::string& name, const std::string& format, const std::string& prefix) {
    // n is the read position in name. It moves only past matched text, so it never exceeds the
    // name's length and the compare below cannot throw.
    size_t n = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%s") == 0) {
            if (name.compare(n, prefix.size(), prefix) != 0) return false;
            n += prefix.size();
            ++i;
        } else if (format.compare(i, 2, "%d") == 0) {
            size_t start = n;
            while (n < name.size() && std::isdigit(static_cast<unsigned char>(name[n]))) ++n;
            // A number field needs at least one digit. The whole run is taken, so leading zeros
            // fit as well, though expandFormat() does not produce them.
            if (n == start) return false;
            ++i;
        } else {
            if (n >= name.size() || name[n] != format[i]) return false;
            ++n;
        }
    }
    // The name must be used up too: "BT_1.png.bak" does not fit "BT_%d.png".
    return n == name.size();
}

}  // namespace packtest
