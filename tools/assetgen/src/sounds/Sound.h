// Sounds of the pack: synthesised in code and encoded as MP3 with libmp3lame.
#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] of a sound entry; empty when the name is unknown.
std::vector<float> synthesise(const Entry& e);

// Encodes mono samples as MP3 (with the encoder's gapless tag); false with a message on failure.
bool encodeMp3(const std::vector<float>& samples, int kbps, const std::string& path, std::string* error);

}  // namespace assetgen
