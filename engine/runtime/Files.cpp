// Asset lookup over the search path.
#include "engine/runtime/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Resolves asset names to files by trying each search folder in order, so the folder listed first
// wins when two hold the same name. Both readers go through fullPathForFilename, and so does
// isFileExist, so they agree on which file a name means.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Names that reach outside the search folders are taken as given, never joined to them.
bool lookedUpAsGiven(const std::string& name) {
    const fs::path p(name);
    if (p.is_absolute()) return true;
    // Compares whole path components: "../a.png" is taken as given, while "a..b.png" is still
    // looked up in the folders.
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

}  // namespace

void Files::addSearchPath(const std::string& dir) {
    // A folder already listed keeps its place, since moving it would change which match wins.
    for (const auto& p : paths_)
        if (p == dir) return;
    paths_.push_back(dir);
}

std::string Files::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (lookedUpAsGiven(name)) return isRegularFile(name) ? name : std::string();
    for (const auto& dir : paths_) {
        fs::path p = fs::path(dir) / name;
        if (isRegularFile(p)) return p.string();
    }
    return {};
}

bool Files::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<unsigned char>> Files::readBytes(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // A file that is found but cannot be opened gives nullopt, as a missing one does; an empty
    // file gives an empty vector.
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Files::readText(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace eng
