// The competition after submitting: the saved counter decides the result, the opponent's figure,
// the score sparks, the audience chat (not in the guided game), the trophy bar and the ad break;
// the figure built with the scene, the opponent's name and the every-frame fit.
#include <algorithm>
#include <regex>

#include "engine/core/Random.h"
#include "harness/game/ResultTest.h"
#include "overlay/Setting_Panel.h"

namespace {

// CoinFlip marks the counters whose result is left to the random generator, so the test has to
// predict the draw instead of naming a winner.
enum class Outcome { Win, Loss, CoinFlip };

struct CounterCase {
    int n;
    Outcome outcome;
};

// n is the counter after it has been raised for this competition.
const CounterCase kCounter[] = {
    {1, Outcome::Win},      {2, Outcome::Win},       {3, Outcome::Loss},  {4, Outcome::Win},
    {5, Outcome::CoinFlip}, {6, Outcome::Loss},      {7, Outcome::Win},   {8, Outcome::Win},
    {9, Outcome::Loss},     {10, Outcome::CoinFlip}, {15, Outcome::Loss},  // a multiple of 3 first
};

}  // namespace

// Runs the competition entry once per table row in a newly opened scene and checks the result, the
// in-memory counter and the saved one together, since all three must agree on the raised value.
TEST_F(ResultTest, TheSavedCounterDecidesTheResult) {
    for (const auto& c : kCounter) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        // Saved one lower because entering the competition raises the counter before using it: for
        // n = 3 the store holds 2, the entry makes it 3, and 3 loses.
        Open(1, true, [&](eng::KeyValueStore& store) { store.setInt(key::Winner_Generate, c.n - 1); });
        // A coin flip is the shared engine's next draw.
        eng::Random oracle = h.engine().random;
        // The oracle is a copy, so this draw leaves the engine's own sequence where it was. It has
        // to be taken after Open, whose random dressing also draws, and right before the entry; a
        // draw in between would make the prediction meaningless. The range 1 to 2 must match the
        // game's own.
        const bool flipWins = oracle.uniformInt(1, 2) == 2;
        view->Enter_Compitition_Character();
        const bool expected = c.outcome == Outcome::Win || (c.outcome == Outcome::CoinFlip && flipWins);
        EXPECT_EQ(view->Player_Wins, expected);
        EXPECT_EQ(Winner_Random, c.n);
        EXPECT_EQ(h.store().getInt(key::Winner_Generate), c.n);
    }
}

// The result is decided on entry and then shapes the opponent's outfit: after a win the parts
// missing on the player's model are hidden on the opponent too, after a loss all sixteen stay on.
TEST_F(ResultTest, OnAWinTheOpponentWearsOnlyWhatTheModelWears) {
    struct Case {
        const char* name;
        int counterBefore;
        bool win;
    };
    // The counters 0 and 2 are raised to 1 and 3, a sure win and a sure loss, so no coin flip can
    // disturb the cases.
    for (const Case& c : {Case{"win", 0, true}, Case{"loss", 2, false}}) {
        SCOPED_TRACE(c.name);
        Open(1, true,
             [&](eng::KeyValueStore& store) { store.setInt(key::Winner_Generate, c.counterBefore); });
        // Shoes on besides the parts every model starts with.
        view->Dress_Category = 3;
        // The selection is set directly and applied by the call below, which skips the taps and
        // their waits.
        view->Dress_Selected[3] = 2;
        view->Apply_Dressup_Item();
        h.advance(0.6);
        view->Enter_Compitition_Character();
        ASSERT_EQ(view->Player_Wins, c.win);
        for (int p = 1; p <= Makeup_Dressup_View::kParts; ++p) {
            // Parts 1 to 6, 9 and 12 are on the model here. Part 7, for example, must be hidden on
            // the opponent after a win but visible after a loss.
            const bool worn = p <= 6 || p == 9 || p == 12;
            EXPECT_EQ(view->Opponent_Part[p]->isVisible(), c.win ? worn : true) << "part " << p;
        }
        h.advance(1.0);
        EXPECT_TRUE(view->Opponent_Avatar->isVisible());
        EXPECT_EQ(view->Opponent_Layer->getOpacity(), 255);
    }
}

// The two sides count one after the other, so the test stops once between them and once after
// both.
TEST_F(ResultTest, ScoreSparksCountUpBothSides) {
    struct Case {
        const char* name;
        int counterBefore;
        int opponentTicks;
    };
    // At 8 points a spark the opponent ends a win at 6 * 8 = 48, below the player's lowest total
    // of 54, and a loss at 8 * 8 = 64.
    for (const Case& c : {Case{"win", 0, 6}, Case{"loss", 2, 8}}) {
        SCOPED_TRACE(c.name);
        Submit(1, true, c.counterBefore);
        // 12.5 s in all; six sparks have five one-second gaps between them. The zero opponent
        // ticks below show that the other side has not started yet.
        Advance(4.5 + 2.0 + 5 * 1.0 + 1.0);  // the player's six sparks have landed
        EXPECT_EQ(view->Player_Ticks, 6);
        EXPECT_EQ(view->Opponent_Ticks, 0);
        // The player's total varies, so a range is checked: 54 to 66 over six sparks is 9 to 11 a
        // spark on average.
        EXPECT_GE(view->Player_Score, 54);
        EXPECT_LE(view->Player_Score, 66);
        EXPECT_EQ(view->Player_Score_Label->getString(), std::to_string(view->Player_Score));
        // This brings the clock to 23.0 s, past the last opponent spark in both cases.
        Advance(10.5);  // through the opponent's sparks
        EXPECT_EQ(view->Opponent_Ticks, c.opponentTicks);
        EXPECT_EQ(view->Opponent_Score, 8 * c.opponentTicks);
        EXPECT_EQ(view->Opponent_Score_Label->getString(), std::to_string(8 * c.opponentTicks));
        // Each player spark sounds once, each opponent spark twice.
        EXPECT_EQ(EffectCount("OkTap.mp3"), static_cast<size_t>(6 + 2 * c.opponentTicks));
    }
}

TEST_F(ResultTest, TheResultComesAtItsTimeAndShowsTheBanner) {
    struct Case {
        const char* name;
        int counterBefore;
        double resultAfterSubmit;
        const char* banner;
    };
    // The loss result comes 3 s later because the opponent has two more sparks, 1.5 s each.
    for (const Case& c :
         {Case{"win", 0, 22.5, "MDV_You_Win.png"}, Case{"loss", 2, 25.5, "MDV_You_Lose.png"}}) {
        SCOPED_TRACE(c.name);
        Submit(1, true, c.counterBefore);
        // The button's tag tells whether the result is out. Looking 0.1 s before and 0.1 s after
        // pins the moment: for a win the tag is still 1 at 22.4 s and 2 at 22.6 s.
        Advance(c.resultAfterSubmit - 0.1);
        EXPECT_EQ(view->Submit_Button->getTag(), 1);
        Advance(0.2);
        EXPECT_EQ(view->Submit_Button->getTag(), 2);
        EXPECT_EQ(view->Result_Banner->getTextureFile(), c.banner);
        EXPECT_FALSE(view->Player_Score_Label->isVisible());
        EXPECT_EQ(EffectCount("Cheer_SFX.mp3"), 1u);
    }
}

TEST_F(ResultTest, AWinPaysTrophiesAndFillsTheBarFromTheSavedProgress) {
    struct Case {
        const char* name;
        int trophies;
        bool bar;
    };
    const Case cases[] = {{"100 trophies", 100, true}, {"280 trophies: past the last level", 280, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A restarted game: the progress is saved, the process's copy of it is 0.
        Per_Fill = 0.f;
        Submit(1, true, 0, [&](eng::KeyValueStore& store) {
            store.setInt(key::TROPHY_STORE, c.trophies);
            store.setFloat(key::Trophy_Progress, 33.f);
            store.setFloat(key::Line_Progress_PER, 10.f);
        });
        Advance(22.6);  // just past the result
        // The trophies are saved as soon as the result is out, before the bar moves, so 100 is
        // already 112 here.
        EXPECT_EQ(h.store().getInt(key::TROPHY_STORE), c.trophies + 12);
        EXPECT_EQ(Collected_Trophy, c.trophies + 12);
        EXPECT_FLOAT_EQ(h.store().getFloat(key::Line_Progress_PER), 14.f);
        // The bar has to start from the saved 33, although the process's own copy was set to 0
        // above.
        EXPECT_FLOAT_EQ(view->Trophy_Bar->getPercentage(), 33.f);
        // Banner in, celebration, then the bar fills (the ad break pauses the scene for 2.5 s).
        Advance(1.5 + 1.0 + 1.0 + 2.5 + 2.0);
        // With 280 trophies the win still pays 12, but no bar appears and the saved progress stays
        // at 33.
        EXPECT_EQ(view->Progress_Back->isVisible(), c.bar);
        if (c.bar) {
            // One win adds 33, so 33 becomes 66; a fill started from the process's 0 would end at
            // 33 instead.
            EXPECT_FLOAT_EQ(h.store().getFloat(key::Trophy_Progress), 66.f);
            EXPECT_FLOAT_EQ(view->Trophy_Bar->getPercentage(), 66.f);
            EXPECT_EQ(view->Trophy_Label->getString(), stringFormat("%d/%d", c.trophies + 12, Trophy_CNT));
        } else {
            EXPECT_FLOAT_EQ(h.store().getFloat(key::Trophy_Progress), 33.f);
        }
    }
}

TEST_F(ResultTest, TheGuidedGameHasNoChatEmojiOrAdBreak) {
    struct Case {
        const char* name;
        bool hintsDone;
    };
    for (const Case& c : {Case{"guided game", false}, Case{"later game", true}}) {
        SCOPED_TRACE(c.name);
        Submit(1, c.hintsDone, 0);
        // Read before time advances, so that any later difference means the chat has moved the
        // bubble.
        const float bubbleY = view->Chat_Bubble[1]->getPositionY();
        Advance(8.0);
        EXPECT_EQ(view->Chat_Bubble[1]->getPositionY() != bubbleY, c.hintsDone);
        EXPECT_EQ(view->Emoji_Index != 0, c.hintsDone);
        EXPECT_EQ(view->Emoji_Particle->isActive(), c.hintsDone);
        // Counter 0 makes this a sure win, which is what brings the popup up in both cases.
        ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
        const auto& history = h.sceneHistory();
        // The history keeps scenes that have already closed, so the ad break can still be found
        // after play has resumed.
        const bool adBreak = std::find(history.begin(), history.end(), "Loading_Screen_AD") != history.end();
        EXPECT_EQ(adBreak, c.hintsDone);
        // The chat has faded away with the result.
        for (int i = 1; i <= Makeup_Dressup_View::kChatBubbles; ++i)
            EXPECT_FALSE(view->Chat_Bubble[i]->isVisible() && view->Chat_Bubble[i]->getOpacity() > 0) << i;
    }
}

TEST_F(ResultTest, ALossShowsTheHomeButtonAfterTheAdBreak) {
    Submit(1, true, 2);
    // Just past the loss result at 25.5 s.
    Advance(25.6);
    EXPECT_FALSE(view->Player_Wins);
    EXPECT_EQ(h.store().getInt(key::TROPHY_STORE), 0);
    ASSERT_TRUE(RunUntil([&] { return view->Home_Button->isVisible(); }, 10.0));
    EXPECT_FALSE(view->Double_Popup->isVisible());
    EXPECT_EQ(Coin_CNT, coinsBefore);
    const auto& history = h.sceneHistory();
    EXPECT_NE(std::find(history.begin(), history.end(), "Loading_Screen_AD"), history.end());
}

// Two levels are opened because the file names of parts 1 and 2 carry the level number, while the
// other parts are shared between levels.
TEST_F(PlayTest, TheOpponentIsDressedAtRandomInEveryPartAndHidden) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Open(level, true);
        // Before the competition the figure is hidden through its layer's opacity, so its parts
        // can be fully set up already.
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
            // The captured group is the item number: at level 1, MV_Top_1_3.png gives 3.
            const std::regex pattern(p <= 2 ? prefix + std::to_string(level) + "_([0-9]+)\\.png"
                                            : prefix + "([0-9]+)\\.png");
            std::smatch m;
            // Must stop on a mismatch, since the number is parsed from the match below.
            ASSERT_TRUE(std::regex_match(file, m, pattern)) << file;
            const int n = std::stoi(m[1]);
            // Parts 1 and 2 are drawn from item 2 upwards, the rest from item 1.
            EXPECT_GE(n, p <= 2 ? 2 : 1);
            EXPECT_LE(n, 10);
            if (p == 9) {
                // Hair is two sprites, and the back one must carry the same number as the front:
                // MV_Hair_3.png goes with MV_Hair_Back_3.png.
                EXPECT_EQ(view->Opponent_Hair_Back->getTextureFile(), stringFormat("MV_Hair_Back_%d.png", n));
            }
            if (p == 14) {
                // The purse's place depends on which item was drawn, so it is looked up by item
                // number instead of being compared with the player's sprite.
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
    // The last two indexes lie outside the roster, one above and one below, and must both give an
    // empty label.
    for (const Case c : {Case{5, "Lena"}, Case{26, "Jolie"}, Case{40, ""}, Case{-3, ""}}) {
        SCOPED_TRACE(c.saved);
        Open(
            1, true, [&](eng::KeyValueStore& s) { s.setInt(key::Avatar_Name_NO, c.saved); }, 0.1);
        EXPECT_EQ(view->Opponent_Name_Label->getString(), c.name);
        // As a child of the avatar, the label stays hidden along with it.
        EXPECT_EQ(view->Opponent_Name_Label->getParent(), view->Opponent_Avatar);
        EXPECT_FALSE(view->Opponent_Avatar->isVisible());
    }
    // A damaged index reads as no name, silently: the game logs only its two named lines.
    EXPECT_FALSE(h.logContains("out of range"));
}

// The same fixture on a 1080 by 2400 frame, tall enough to make Device_Height nonzero.
class TallPlayTest : public PlayTest {
protected:
    TallPlayTest() : PlayTest(Options()) {}
    // Static because it runs as an argument to the base constructor, before this object's own part
    // exists.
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

TEST_F(TallPlayTest, OnATallScreenTheCoinLayerIsLiftedAndTheCoinsAimAtTheLiftedCounter) {
    Open(1, true);
    // The lift must exceed 60 for the test to tell the two targets apart: at exactly 60, a fixed
    // offset of 60 and the real lift would both give 1130.
    ASSERT_GT(Device_Height, 60.f);
    EXPECT_EQ(view->Coin_Layer->getPositionY(), Device_Height);
    EXPECT_EQ(MDV_STN->getPositionY(), Device_Height);
    // Where the counter is drawn in the scene's space, not 60 units above its unlifted place.
    const eng::Vec2 counter = view->convertToNodeSpace(view->Coin_Panel->convertToWorldSpace(
        {view->Coin_Panel->getContentSize().width / 2, view->Coin_Panel->getContentSize().height / 2}));
    // Half a unit of tolerance absorbs the rounding of the trip through world space.
    EXPECT_NEAR(view->Coin_Target_Y, counter.y, 0.5f);
    // Ties the result to the design frame, where the same counter sits at 1070 with no lift.
    EXPECT_FLOAT_EQ(view->Coin_Target_Y, 1070.f + Device_Height);
}
