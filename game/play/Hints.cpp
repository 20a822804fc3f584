// First-time hints: closing the locked-category messages, and the painting hint of a makeup
// category shown once per installation. The guided game's steps live in the handlers that
// trigger them (creation, the panels, the touch chain).
#include "play/Makeup_Dressup_View.h"

void Makeup_Dressup_View::Text_Close() {
    // Every category reads as open until Lock_Item marks it again.
    for (int j = 1; j <= kDressCategories; ++j) {
        if (Dress_Category_Button[j]) Dress_Category_Button[j]->setName("0");
        if (Dress_Category_Popup[j]) Dress_Category_Popup[j]->setScale(0.f);
        if (j <= kMakeupCategories) {
            if (Makeup_Category_Button[j]) Makeup_Category_Button[j]->setName("0");
            if (Makeup_Category_Popup[j]) Makeup_Category_Popup[j]->setScale(0.f);
        }
    }
}

// The painting hint; filled in with the makeup phase.
void Makeup_Dressup_View::Indication_Call() {}
