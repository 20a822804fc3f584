// Shared visual effects: a particle burst with a sound, numbered frame animations, a pulse and
// the hit test. Each starts a chain of actions on the node it is given and returns at once.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng {
class Node;
class Particles;
}  // namespace eng

eng::Particles* Particle_Use(eng::Node* parent, const std::string& file, float scale,
                             const std::string& sound, float delay, eng::Vec2 pos, int z);
void Frame_Animation_WO_SOUND(eng::Node* node, float delay, int first, int last, const std::string& prefix,
                              int repeats, float perFrame);
void Scale_In_out(eng::Node* node, float delay, int repeats);
bool Object_Touch(eng::Node* space, eng::Node* object, eng::Vec2 point);
