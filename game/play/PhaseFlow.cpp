// The phase switch between dress-up and makeup, picking up the makeup tool and releasing it.
#include "play/Makeup_Dressup_View.h"

// Filled in with the makeup phase.
void Makeup_Dressup_View::phaseSwitchFlow() {}
void Makeup_Dressup_View::pickUpTool(eng::Vec2) {}
void Makeup_Dressup_View::toolReleased(eng::Touch*) {}
