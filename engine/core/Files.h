// Asset lookup over a search path of folders; file names are relative ("LS_BG.png"). Asset names
// come from code and from asset files (a particle file names its picture), so a name is looked up
// only inside the search folders: an absolute name or one with a ".." part is refused, with one
// log line per name.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    void addSearchPath(const std::string& dir);
    void setSearchPaths(std::vector<std::string> dirs) { paths_ = std::move(dirs); }
    const std::vector<std::string>& searchPaths() const { return paths_; }
    // True when a regular file of that name is found in a search folder.
    bool isFileExist(const std::string& name) const;
    // Full path of the first match, or "" when missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    // A plain relative name: not absolute, no ".." part, not empty.
    static bool isPlainName(const std::string& name);
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<unsigned char>> readBytes(const std::string& name) const;

private:
    std::vector<std::string> paths_;
    mutable std::set<std::string> refused_;  // names already reported
};

}  // namespace eng
