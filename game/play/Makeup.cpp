// Makeup: hair and eyeballs by picture swap, the painted categories with the dragged tool.
#include "play/Makeup_Dressup_View.h"

// Filled in with the makeup phase.
void Makeup_Dressup_View::Side_M_Panel_Click(eng::Button*, eng::TouchEventType) {}
void Makeup_Dressup_View::Bottom_M_Panel_Click(eng::Button*, eng::TouchEventType) {}
void Makeup_Dressup_View::Apply_Makeup_Item() {}
void Makeup_Dressup_View::Move_Panel_In_OUT() {}
void Makeup_Dressup_View::Makeup_Visit() {}
void Makeup_Dressup_View::Move_Smooth(eng::Vec2, eng::Vec2) {}
void Makeup_Dressup_View::Clear_Texture() {}
void Makeup_Dressup_View::Makeup_Particle_Call() {}
void Makeup_Dressup_View::toolMoved(eng::Touch*) {}
