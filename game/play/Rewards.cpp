// The win payment, its doubling by a rewarded ad, and the gift.
#include "play/Makeup_Dressup_View.h"

// Filled in with the competition and result.
void Makeup_Dressup_View::Get_Coin_Method_Call(eng::Button*, eng::TouchEventType) {}
void Makeup_Dressup_View::Rewad_OK_Schedule() {}
void Makeup_Dressup_View::Gift_Open() {}
