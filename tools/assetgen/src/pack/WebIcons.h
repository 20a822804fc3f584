// The browser build's app icons (the web manifest's and the page's): a lipstick on the game's
// plum, drawn at each size the manifest names, with the safe margin an Android "maskable"
// icon needs.
#pragma once

#include <string>

namespace assetgen {

// Writes icon-192.png, icon-512.png and icon-maskable-512.png into `dir`; false with a message.
bool writeWebIcons(const std::string& dir, std::string* error);

}  // namespace assetgen
