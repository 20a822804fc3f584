// Placeholder until the shared effects land.
#include "effects/Effects.h"

eng::Particles* Particle_Use(eng::Node*, const std::string&, float, const std::string&, float, eng::Vec2, int) {
    return nullptr;
}
void Frame_Animation_WO_SOUND(eng::Node*, float, int, int, const std::string&, int, float) {}
void Scale_In_out(eng::Node*, float, int) {}
bool Object_Touch(eng::Node*, eng::Node*, eng::Vec2) { return false; }
