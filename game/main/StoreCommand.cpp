// Store commands over the same store the game uses.
#include "main/StoreCommand.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/SavedProgress.h"
#include "engine/store/KeyValueStore.h"

namespace {

bool yes(std::string answer) {
    answer.erase(
        std::remove_if(answer.begin(), answer.end(), [](unsigned char c) { return std::isspace(c); }),
        answer.end());
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return answer == "y" || answer == "yes";
}

// A value for `store set`, typed as the game reads the key (or, for a key the game does not read,
// by its look: true/false, an integer, a decimal).
struct TypedValue {
    SavedType type = SavedType::Unknown;
    bool b = false;
    int i = 0;
    float f = 0.f;
};

bool parseWhole(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

bool parseDecimal(const std::string& text, float& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    // Decimals only: no hexadecimal floats, no "inf" or "nan".
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    out = v;
    return true;
}

// Reads `text` for `type`; false when it does not fit.
bool parseTyped(const std::string& text, SavedType type, TypedValue& out) {
    out.type = type;
    switch (type) {
        case SavedType::Bool:
            if (text != "true" && text != "false") return false;
            out.b = text == "true";
            return true;
        case SavedType::Int:
            return parseWhole(text, out.i);
        case SavedType::Float:
            return parseDecimal(text, out.f);
        case SavedType::Unknown:
            if (parseTyped(text, SavedType::Bool, out)) return true;
            if (parseTyped(text, SavedType::Int, out)) return true;
            return parseTyped(text, SavedType::Float, out);
    }
    return false;
}

// "from 0 to 1", "0 or 1", "2 to 26", "0 or more".
std::string rangeText(const SavedKeyForm& r) {
    auto number = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return std::string(buf);
    };
    const bool open = r.hi >= std::numeric_limits<int>::max();
    if (open) return number(r.lo) + " or more";
    if (r.type == SavedType::Int && r.hi - r.lo == 1) return number(r.lo) + " or " + number(r.hi);
    return number(r.lo) + " to " + number(r.hi);
}

const char* typeName(SavedType type) {
    switch (type) {
        case SavedType::Bool:
            return "true or false";
        case SavedType::Int:
            return "a whole number";
        case SavedType::Float:
            return "a decimal number";
        case SavedType::Unknown:
            break;
    }
    return "true, false, a whole number or a decimal";
}

}  // namespace

int runStoreCommand(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::string folder = dataFolder(options, error);
    if (folder.empty()) {
        err << "rougeline: " << error << "\n";
        return 1;
    }
    const std::string file = storeFile(folder);
    std::error_code ec;

    TypedValue value;
    const bool setting = options.command == Options::Command::StoreSet;
    if (setting) {
        // A key with a control character would read as something else in the dump (a newline
        // splits it into two lines) and is never one of the game's.
        for (unsigned char c : options.storeKey) {
            if (c < 0x20 || c == 0x7f) {
                err << "rougeline: bad key for 'store set': it holds a control character (code " << int(c)
                    << ")\n";
                return 2;
            }
        }
        const SavedKeyForm range = savedKeyForm(options.storeKey);
        const SavedType type = range.type;
        if (!parseTyped(options.storeValue, type, value)) {
            err << "rougeline: bad value '" << options.storeValue << "' for " << options.storeKey
                << " (expected " << typeName(type) << ")\n";
            return 2;
        }
        // Only what the game itself ever writes: anything else would start it in a state no play
        // can reach (negative coins, an opponent nobody is, a lock that is neither).
        if (range.bounded) {
            const double v =
                type == SavedType::Int ? static_cast<double>(value.i) : static_cast<double>(value.f);
            const bool exact = type == SavedType::Float && range.hi == 1 && range.lo == 0;
            const bool fits = exact ? (v == 0.0 || v == 1.0) : (v >= range.lo && v <= range.hi);
            if (!fits) {
                err << "rougeline: bad value '" << options.storeValue << "' for " << options.storeKey
                    << " (expected " << (exact ? "0 or 1" : rangeText(range)) << ")\n";
                return 2;
            }
        }
        if (type == SavedType::Unknown)
            err << "rougeline: the game does not read " << options.storeKey << "; saving it all the same\n";
        // Setting up a run may come before the first one: make the folder.
        std::filesystem::create_directories(folder, ec);
    } else if (!std::filesystem::exists(file, ec)) {
        // Nothing to show or delete; do not create a store just to look at it.
        err << "rougeline: no saved progress in " << folder << "\n";
        return 0;
    }

    // The file is used as it is: a damaged, foreign or unreadable store is reported, never set
    // aside, repaired or replaced (the game does that on its next start, keeping what it can).
    eng::KeyValueStore store;
    std::string why;
    if (setting && !std::filesystem::exists(file, ec)) {
        // No store yet: a new one (nothing there to lose).
        if (!store.open(file)) {
            err << "rougeline: cannot create the saved progress in " << file << "\n";
            return 1;
        }
    } else if (!store.openExisting(
                   file,
                   setting ? eng::KeyValueStore::Access::ReadWrite : eng::KeyValueStore::Access::ReadOnly,
                   &why)) {
        err << "rougeline: cannot " << (setting ? "change" : "read") << " the saved progress: " << why
            << "\n";
        return 1;
    }

    if (options.command == Options::Command::StoreDump) {
        for (const auto& [key, text] : store.dump()) out << key << " = " << text << "\n";
        return 0;
    }
    if (setting) {
        switch (value.type) {
            case SavedType::Bool:
                store.setBool(options.storeKey, value.b);
                break;
            case SavedType::Int:
                store.setInt(options.storeKey, value.i);
                break;
            default:
                store.setFloat(options.storeKey, value.f);
                break;
        }
        store.flush();
        for (const auto& [key, text] : store.dump())
            if (key == options.storeKey) out << key << " = " << text << "\n";
        return 0;
    }

    const size_t keys = store.dump().size();
    store.close();
    if (!options.yes) {
        out << "Delete the saved progress in " << file << " (" << keys << " keys)? [y/N] " << std::flush;
        std::string answer;
        if (!std::getline(in, answer) || !yes(answer)) {
            out << "Nothing deleted.\n";
            return 0;
        }
    }
    eng::KeyValueStore writable;
    if (!writable.openExisting(file, eng::KeyValueStore::Access::ReadWrite, &why)) {
        err << "rougeline: cannot delete the saved progress: " << why << "\n";
        return 1;
    }
    writable.clearAll();
    writable.close();
    out << "Saved progress deleted (" << keys << " keys).\n";
    return 0;
}
