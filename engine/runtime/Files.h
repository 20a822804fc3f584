// Asset lookup over a search path of folders; file names are relative ("LS_BG.png").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    void addSearchPath(const std::string& dir);
    void setSearchPaths(std::vector<std::string> dirs) { paths_ = std::move(dirs); }
    const std::vector<std::string>& searchPaths() const { return paths_; }
    // True when a regular file of that name is found in a search folder. Names with ".." or an
    // absolute path are looked up as given.
    bool isFileExist(const std::string& name) const;
    // Full path of the first match, or "" when missing.
    std::string fullPathForFilename(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<unsigned char>> readBytes(const std::string& name) const;

private:
    std::vector<std::string> paths_;
};

}  // namespace eng
