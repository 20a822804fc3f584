// Small decoding helpers for the pack tests: PNG (stb_image), fonts (stb_truetype), MP3
// (libmpg123) and property lists (tinyxml2).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace packtest {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // straight alpha, top row first
    int alpha(int x, int y) const;    // 0 outside the picture
};

std::optional<Image> loadPng(const std::string& path);
// Size from the header alone; false when the file is not a readable picture.
bool pngSize(const std::string& path, int* w, int* h);

// True when the font parses and renders a glyph for 'A' with some ink.
bool fontRenders(const std::string& path, std::string* why);

struct Audio {
    long rate = 0;
    int channels = 0;
    size_t frames = 0;   // MPEG frames decoded
    double seconds = 0;  // decoded duration
    double peak = 0;     // largest sample magnitude, 0..1
};
std::optional<Audio> decodeMp3(const std::string& path, std::string* why);

// The keys and values of a property list whose root is a <dict> of simple values.
std::optional<std::map<std::string, std::string>> readPlist(const std::string& path, std::string* why);

}  // namespace packtest
