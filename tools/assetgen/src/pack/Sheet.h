// Looking at the pack: a labelled contact sheet of every picture, and the dressed model
// composited from the part pictures at the game's positions and z-orders.
#pragma once

#include <string>

namespace assetgen {

// Writes one or more contact-sheet pages (FILE.png, FILE-2.png, ...) from the pack in `packDir`.
bool writeContactSheet(const std::string& packDir, const std::string& file, std::string* error);

// Writes the model composite from `packDir`: far views (plain, dressed, gown), the dress-up
// close view and the makeup close view side by side in FILE.png, the makeup close view at full
// size in FILE-2.png, and the dress-up screen as the layout places the pack in FILE-3.png.
bool writeModelComposite(const std::string& packDir, const std::string& file, std::string* error);

}  // namespace assetgen
