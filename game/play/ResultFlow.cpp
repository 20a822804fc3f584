// The preview, the submission, the doubled win payment's OK and the way home.
#include "play/Makeup_Dressup_View.h"

// Filled in with the competition and result.
void Makeup_Dressup_View::rewardOkFlow() {}
void Makeup_Dressup_View::previewFlow() {}
void Makeup_Dressup_View::submitFlow() {}
void Makeup_Dressup_View::homeFlow() {}
