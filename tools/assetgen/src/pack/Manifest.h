// The asset pack's manifest: every file the game can name, with its size and what it shows.
// Shared by the generator (which draws each entry) and the pack test (which checks each one).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Picture, Particles, Font, Sound };

struct Entry {
    std::string name;  // file name inside the pack ("MV_Hair_3.png")
    Kind kind = Kind::Picture;
    int width = 0;  // pixels (pictures only)
    int height = 0;
    std::string what;    // one line on what it shows
    std::string family;  // the format it was expanded from ("MV_Hair_%d.png"), or the name itself
    int n1 = -1;         // first number of the format (item, level category, frame...)
    int n2 = -1;         // second number ("%s%d_%d.png": level category, then item)
};

// Every entry, in a stable order (families in the order the game meets them).
const std::vector<Entry>& manifest();

// The entry of that file name, or null.
const Entry* findEntry(const std::string& name);

// The manifest as text: one line per file, "name<TAB>size<TAB>what".
std::string manifestText();

}  // namespace assetgen
