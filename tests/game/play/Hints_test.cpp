// Closing the locked-category messages: any touch on the scene shrinks them at once, and the
// category buttons read as open until the lock marks come back with the next highlight.
#include "harness/game/PlayTest.h"

TEST_F(PlayTest, AnyTouchClosesALockedCategorysMessageAtOnce) {
    Open(1, true);
    TapDressCategory(5);  // head items need 180 trophies
    h.advance(0.2);
    ASSERT_FLOAT_EQ(view->Dress_Category_Popup[5]->getScale(), 0.6f);
    h.press({200, 800});  // on the backdrop
    EXPECT_FLOAT_EQ(view->Dress_Category_Popup[5]->getScale(), 0.f);
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(view->Dress_Category_Button[d]->getName(), "0");
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(view->Makeup_Category_Button[c]->getName(), "0");
    h.release({200, 800});
    // The next highlight marks the locked ones again.
    view->Side_Panel_Dressup_Selected_Effect();
    EXPECT_EQ(view->Dress_Category_Button[5]->getName(), "1");
    EXPECT_EQ(view->Dress_Category_Button[3]->getName(), "0");
    EXPECT_EQ(view->Makeup_Category_Button[4]->getName(), "1");
}
