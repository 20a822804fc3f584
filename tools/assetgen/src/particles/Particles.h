// Particle description files: Apple XML property lists with the usual particle-designer keys.
#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// The property-list text of a particle entry; empty when the name is unknown.
std::string particleText(const Entry& e);

}  // namespace assetgen
