// The opponent's figure built with the scene, the opponent's name, and the every-frame fit.
#include <regex>

#include "harness/game/PlayTest.h"
#include "overlay/Setting_Panel.h"

TEST_F(PlayTest, TheOpponentIsDressedAtRandomInEveryPartAndHidden) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Open(level, true);
        EXPECT_EQ(view->Opponent_Layer->getOpacity(), 0);
        EXPECT_FLOAT_EQ(view->Opponent_Layer->getScale(), 0.18f);
        EXPECT_EQ(view->Opponent_Layer->getPosition(), eng::Vec2(177, 330));
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(view->Opponent_Body[i]->getTextureFile(), view->Body_File[i]);
            EXPECT_EQ(view->Opponent_Body[i]->getPosition(), view->Body_Sprite[i]->getPosition());
            EXPECT_EQ(view->Opponent_Body[i]->getLocalZOrder(), view->Body_Sprite[i]->getLocalZOrder());
        }
        for (int p = 1; p <= 16; ++p) {
            SCOPED_TRACE(p);
            const std::string& prefix = view->Part_Prefix[p];
            const std::string file = view->Opponent_Part[p]->getTextureFile();
            const std::regex pattern(p <= 2 ? prefix + std::to_string(level) + "_([0-9]+)\\.png"
                                            : prefix + "([0-9]+)\\.png");
            std::smatch m;
            ASSERT_TRUE(std::regex_match(file, m, pattern)) << file;
            const int n = std::stoi(m[1]);
            EXPECT_GE(n, p <= 2 ? 2 : 1);
            EXPECT_LE(n, 10);
            if (p == 9) {
                EXPECT_EQ(view->Opponent_Hair_Back->getTextureFile(), StringFormat("MV_Hair_Back_%d.png", n));
            }
            if (p == 14) {
                EXPECT_EQ(view->Opponent_Part[p]->getPosition(), view->Purse_Position[n]);
            } else {
                // Where the player's model wears the same part.
                EXPECT_EQ(view->Opponent_Part[p]->getPosition(), view->Part_Sprite[p]->getPosition());
                EXPECT_EQ(view->Opponent_Part[p]->getLocalZOrder(), view->Part_Sprite[p]->getLocalZOrder());
            }
            EXPECT_FLOAT_EQ(view->Opponent_Part[p]->getScale(), p <= 2 ? 2.f : 0.85f);
        }
    }
}

TEST_F(PlayTest, TheOpponentsNameComesFromTheRosterAndADamagedIndexShowsNone) {
    struct Case {
        int saved;
        const char* name;
    };
    for (const Case c : {Case{5, "Lena"}, Case{26, "Jolie"}, Case{40, ""}, Case{-3, ""}}) {
        SCOPED_TRACE(c.saved);
        Open(
            1, true, [&](eng::KeyValueStore& s) { s.setInt(key::Avatar_Name_NO, c.saved); }, 0.1);
        EXPECT_EQ(view->Opponent_Name_Label->getString(), c.name);
        EXPECT_EQ(view->Opponent_Name_Label->getParent(), view->Opponent_Avatar);
        EXPECT_FALSE(view->Opponent_Avatar->isVisible());
    }
    EXPECT_TRUE(h.logContains("roster index 40 out of range"));
}

class TallPlayTest : public PlayTest {
protected:
    TallPlayTest() : PlayTest(Options()) {}
    static eng::test::HarnessOptions Options() {
        eng::test::HarnessOptions o;
        o.frame = {1080, 2400};
        return o;
    }
};

TEST_F(PlayTest, CoinsFlyToTheCoinPanelOnTheDesignFrame) {
    Open(1, true);
    EXPECT_EQ(Device_Height, 0.f);
    EXPECT_EQ(view->Coin_Target_Y, 1070.f);
    EXPECT_EQ(view->Coin_Layer->getPositionY(), 0.f);
}

TEST_F(TallPlayTest, OnATallScreenTheCoinLayerIsLiftedAndTheCoinsAimHigher) {
    Open(1, true);
    ASSERT_GT(Device_Height, 0.f);
    EXPECT_EQ(view->Coin_Layer->getPositionY(), Device_Height);
    EXPECT_EQ(MDV_STN->getPositionY(), Device_Height);
    EXPECT_EQ(view->Coin_Target_Y, 1130.f);
}
