// Asset lookup over the search path.
#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The error_code overload turns a failed query, such as a missing folder, into false instead of an
// exception, so the search moves on to the next folder.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

bool Files::isPlainName(const std::string& name) {
    // System file calls stop at a zero byte, so a name holding one would open a different file
    // from the one checked here.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const fs::path p(name);
    // Joining a rooted name to a folder with fs::path's operator/ can drop the folder, which would
    // take the lookup outside it.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared: "a/../b.png" is refused, while "a..b.png" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

void Files::addSearchPath(const std::string& dir) {
    for (const auto& p : paths_)
        if (p == dir) return;
    paths_.push_back(dir);
}

std::string Files::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (!isPlainName(name)) {
        // The insert succeeds once per name, so a name asked for repeatedly logs a single line.
        if (refused_.insert(name).second)
            log("Files: asset name \"%s\" is refused: only plain names inside the asset folders are looked "
                "up",
                name.c_str());
        return {};
    }
    // Folders are tried in the order they were added, so an earlier one overrides a later one.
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
    // An unreadable file gives nullopt, whereas an empty file gives an empty vector.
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
