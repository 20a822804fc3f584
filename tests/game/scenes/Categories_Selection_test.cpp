// The mode selection: roster stepping and its saving, the opponent pictures, the fly-apart, the
// carousel's step count and front card, and the single-shot Start button.
#include "scenes/Categories_Selection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Roster.h"
#include "harness/game/MenuTest.h"
#include "overlay/Setting_Panel.h"

namespace {

using eng::test::Harness;
using Kind = eng::RecordingAudioPlayer::Call::Kind;

// Plays the mode selection through on the harness clock: eleven name steps walk the roster and
// save their index while the pictures change, the contestants fly apart, and the card carousel
// turns until Start appears. The fixture seeds the saved index and the previous carousel move,
// then follows the name steps through the globals Name_Show_No and Avtar_Change. The two
// parameterised suites build on it, one for the roster walk and one for the carousel. Checkpoints
// lie just before and after a step, so they depend on the sum of the earlier advances.
class ModeSelectionTest : public MenuTest {
protected:
    // Shows the mode selection with a saved opponent index and the carousel move before the visit.
    Categories_Selection* show(int savedIndex, int move) {
        start(Categories_Selection::createScene, [&](eng::KeyValueStore& store) {
            store.setInt(key::Avatar_Name_NO, savedIndex);
            // The carousel move lives in a global, not in the store, and the screen takes its own
            // step from it: 12 set here reads 13 after creation, and 15 wraps to 11.
            Categories_Move = move;
        });
        return layerOf<Categories_Selection>();
    }

    // Runs the name steps, noting the roster index and the picture after each one.
    void runNameSteps(Categories_Selection* screen, std::vector<int>& indices, std::vector<int>& pictures) {
        int seen = screen->nameStep;
        // The time limit keeps a stalled screen from hanging the test; the lists then come out
        // short and the callers' comparisons fail. It is measured on the harness clock, not from
        // this call.
        while (screen->nameStep < Categories_Selection::kNameSteps && h.time() < 10.0) {
            // One frame at a time, since a longer advance could pass several steps and lose the
            // values between them.
            h.frames(1);
            if (screen->nameStep == seen) continue;
            seen = screen->nameStep;
            indices.push_back(Name_Show_No);
            pictures.push_back(Avtar_Change);
            EXPECT_EQ(screen->opponentName->getString(), rosterName(Name_Show_No));
            EXPECT_EQ(screen->opponentPicture->getTextureFile(),
                      stringFormat("CS_AVATAR_%d.png", Avtar_Change));
            // The store must already hold the new index in the frame that shows it, not just at
            // the end of the walk.
            EXPECT_EQ(h.store().getInt(key::Avatar_Name_NO), Name_Show_No);
        }
    }
};

struct RosterCase {
    int saved;
    int first;  // index shown at creation
    // The eleven indices that follow `first`, which is not repeated here.
    std::vector<int> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RosterCase. It names the case in test output instead of dumping its bytes.
void PrintTo(const RosterCase& c, std::ostream* os) {
    *os << "saved " << c.saved;
}

class RosterStepTest : public ModeSelectionTest, public ::testing::WithParamInterface<RosterCase> {};

TEST_P(RosterStepTest, ElevenNameStepsWalkTheRosterAndSaveEachIndex) {
    const auto c = GetParam();
    auto* screen = show(c.saved, 12);
    EXPECT_EQ(Name_Show_No, c.first);
    EXPECT_EQ(screen->opponentName->getString(), rosterName(c.first));

    std::vector<int> indices, pictures;
    runNameSteps(screen, indices, pictures);
    // Comparing whole vectors checks the number of steps as well as their order.
    EXPECT_EQ(indices, c.steps);
    EXPECT_EQ(h.store().getInt(key::Avatar_Name_NO), c.steps.back());
}

// The walk wraps from 26 to 2, leaving out 1. From 20 that makes six steps up to 26 and five more
// from 2 to 6, eleven in all.
INSTANTIATE_TEST_SUITE_P(Saved, RosterStepTest,
                         ::testing::Values(RosterCase{20, 20, {21, 22, 23, 24, 25, 26, 2, 3, 4, 5, 6}},
                                           RosterCase{2, 2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                                           // "Hazel" is a real name, never reached by stepping.
                                           RosterCase{1, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                           RosterCase{26, 26, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                           // Never written by the game: taken as 2.
                                           RosterCase{30, 2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                                           RosterCase{0, 2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                                           RosterCase{-7, 2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}));

// Only an index that names no one (below 1) or that the game never writes (above 26) becomes 2,
// and silently: the game's log carries only its two named lines.
TEST_F(ModeSelectionTest, AnIndexThatNamesNoOneStartsAgainFromTwoWithoutALogLine) {
    struct Case {
        int saved, first;
    } cases[] = {{-7, 2}, {0, 2}, {1, 1}, {26, 26}, {27, 2}, {30, 2}};
    // The cases share one harness, so the log is emptied before each show; otherwise a line from
    // an earlier case would count against a later one. 26 and 27 are the two sides of the upper
    // limit.
    for (const auto& c : cases) {
        h.clearLog();
        show(c.saved, 12);
        EXPECT_EQ(Name_Show_No, c.first) << c.saved;
        EXPECT_FALSE(h.logContains("out of range")) << c.saved;
        EXPECT_FALSE(h.logContains("opponent index")) << c.saved;
    }
}

TEST_F(ModeSelectionTest, PicturesRunUpFromTwoAndRestartRandomlyAfterFive) {
    auto* screen = show(2, 12);
    EXPECT_EQ(Avtar_Change, 1);
    EXPECT_EQ(Selected_Level, 1);
    std::vector<int> indices, pictures;
    runNameSteps(screen, indices, pictures);
    // Must stop the test on failure, as the range of four taken next would run past the end of a
    // shorter list.
    ASSERT_EQ(pictures.size(), 11u);
    EXPECT_EQ(std::vector<int>(pictures.begin(), pictures.begin() + 4), (std::vector<int>{2, 3, 4, 5}));
    for (size_t i = 4; i < pictures.size(); ++i) {
        // The previous picture decides the rule. After a 5 the next is random from 2 to 4,
        // otherwise it is one higher: a restart at 3 is followed by 4, 5 and then another restart.
        // The loop begins at index 4, just after the first 5.
        if (pictures[i - 1] >= 5) {
            EXPECT_GE(pictures[i], 2);
            EXPECT_LE(pictures[i], 4);
        } else {
            EXPECT_EQ(pictures[i], pictures[i - 1] + 1);
        }
    }
}

TEST_F(ModeSelectionTest, NameStepSoundsAndTheFirstStepsSoundStoppedByItsId) {
    auto* screen = show(2, 12);
    // Still before the first name step, so creation itself must not play the step sound.
    h.advance(0.45);
    EXPECT_EQ(effectCount("Tool_Exit.mp3"), 0u);
    std::vector<int> indices, pictures;
    runNameSteps(screen, indices, pictures);
    EXPECT_EQ(effectCount("Tool_Exit.mp3"), 11u);
    EXPECT_EQ(effectCount("Avtar_Change_SFX.mp3"), 1u);
    EXPECT_EQ(effectCount("RAYS_Show.mp3"), 1u);

    unsigned changeId = 0;
    bool stopped = false;
    // The calls are read in the order they were made. The id is noted when the sound is played, so
    // only a later stop with the same id counts; 0 stands for not played yet.
    for (const auto& call : h.audioCalls()) {
        if (call.kind == Kind::PlayEffect && call.file == "Avtar_Change_SFX.mp3") changeId = call.id;
        if (call.kind == Kind::StopEffect && changeId != 0 && call.id == changeId) stopped = true;
    }
    EXPECT_NE(changeId, 0u);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(changeId, screen->changeSoundId);
}

TEST_F(ModeSelectionTest, TheContestantsFlyApartAndTheCardsAppear) {
    auto* screen = show(2, 12);
    // A lasting emitter, so that its restart shows (a missing particle file has no life at all).
    screen->revealParticle->setDuration(-1.f);
    h.advance(2.4);  // before the tenth step (2.48 s)
    for (auto* card : screen->categoryCard) EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(screen->revealParticle->isActive());
    // Now at 2.5 s, just past the tenth step, which is what restarts the emitter.
    h.advance(0.1);
    EXPECT_TRUE(screen->revealParticle->isActive());
    h.advance(1.8);  // 4.3 s: settled, the carousel not yet started
    EXPECT_EQ(screen->vsBadge->getPosition(), eng::Vec2(312, 846));
    EXPECT_EQ(screen->opponentPicture->getPosition(), eng::Vec2(490, 841));
    EXPECT_EQ(screen->playerPicture->getPosition(), eng::Vec2(150, 841));
    EXPECT_FLOAT_EQ(screen->opponentPicture->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(screen->playerPicture->getScaleY(), 0.6f);
    for (int i = 1; i <= Categories_Selection::kCards; ++i) {
        auto* card = screen->categoryCard[i - 1];
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->getTag(), i);
        EXPECT_EQ(card->getLocalZOrder(), i);
        // Higher slots lie lower on the screen: card 1 sits at y 530 and card 5 at y 410.
        EXPECT_EQ(card->getPosition(), eng::Vec2(330, 560 - 30 * i));
    }
}

// One visit to the carousel: the move left by the previous visit, the move this visit makes of it,
// and the card that must end in front.
struct CarouselCase {
    int before;  // Categories_Move before the visit
    int move;    // after the visit's own step
    int category;
};

void PrintTo(const CarouselCase& c, std::ostream* os) {
    *os << "move " << c.before << " before the visit";
}

class CarouselTest : public ModeSelectionTest, public ::testing::WithParamInterface<CarouselCase> {};

TEST_P(CarouselTest, MakesMovePlusOneStepsAndLeavesTheChosenCardInFront) {
    const auto c = GetParam();
    auto* screen = show(2, c.before);
    EXPECT_EQ(Categories_Move, c.move);
    EXPECT_EQ(Level_Categories, 5);
    h.advance(13.0);

    // The counter ends one past the last step, hence the minus 1. For a move of 11 there are 12
    // steps, the counter stands at 13, and Tool_Exit.mp3 has played 11 + 12 = 23 times.
    EXPECT_EQ(screen->carouselStep - 1, c.move + 1);
    EXPECT_EQ(effectCount("Tool_Exit.mp3"), 11u + static_cast<size_t>(c.move + 1));
    EXPECT_EQ(Level_Categories, c.category);

    // Six entries so that tags 1 to 5 can index it directly; entry 0 stays unused. The two asserts
    // on the tag come first because an out-of-range one would index outside the vector.
    std::vector<bool> slotTaken(6, false);
    for (int i = 1; i <= Categories_Selection::kCards; ++i) {
        auto* card = screen->categoryCard[i - 1];
        const int tag = card->getTag();
        ASSERT_GE(tag, 1);
        ASSERT_LE(tag, 5);
        EXPECT_FALSE(slotTaken[tag]) << "two cards in slot " << tag;
        slotTaken[tag] = true;
        EXPECT_EQ(card->getLocalZOrder(), tag);
        EXPECT_EQ(card->getPosition(), eng::Vec2(330, 560 - 30 * tag));
        // Cards grow towards the front, from 0.50 in slot 1 to 0.70 in slot 5. Opacity rises too,
        // from 215 in slot 2 to 230 in slot 5, and is not checked for slot 1.
        EXPECT_FLOAT_EQ(card->getScale(), 0.45f + 0.05f * tag);
        if (tag >= 2) {
            EXPECT_EQ(card->getOpacity(), 5 * tag + 205) << "card " << i;
        }
    }
    auto* front = screen->categoryCard[c.category - 1];
    EXPECT_EQ(front->getTag(), 5);
    EXPECT_EQ(front->getTextureFile(), stringFormat("CS_BG_%d.png", c.category));
}

// Card 5 starts in front and each step brings the next lower number forward, wrapping from 1 to 5.
// A move of 11 makes 12 steps, two more than two full rounds, so 5 goes to 3. The last row covers
// the wrap of the move from 15 to 11.
INSTANTIATE_TEST_SUITE_P(Moves, CarouselTest,
                         ::testing::Values(CarouselCase{10, 11, 3}, CarouselCase{11, 12, 2},
                                           CarouselCase{12, 13, 1}, CarouselCase{13, 14, 5},
                                           CarouselCase{14, 15, 4}, CarouselCase{15, 11, 3}));

TEST_F(ModeSelectionTest, StartShowsOneSecondAfterTheTriggerStepAndAcceptsOneTap) {
    auto* screen = show(2, 14);  // 15 moves: the trigger is the 14th step, at 4.48 + 13 x 0.31 s
    auto* start = screen->startButton;
    const auto where = [start] { return Harness::worldCentre(start); };

    // Start is still hidden here; a tap on its place must neither sound nor change the tag, which
    // stays -1 until a tap is accepted.
    h.advance(5.0);
    h.tap(where());
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 0u);
    EXPECT_EQ(start->getTag(), -1);

    // Subtracting the clock lands on 9.4 s whatever time the tap took. The trigger falls at 4.48 +
    // 13 x 0.31 = 8.51 s, so Start is due at 9.51 s, between this check and the next at 9.7 s.
    h.advance(9.4 - h.time());
    EXPECT_FALSE(start->isVisible());
    h.advance(0.3);
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(effectCount("Reward_Popup_Open.mp3"), 1u);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(start->getScale(), Item_Scale);

    screen->startParticle->setDuration(-1.f);
    EXPECT_FALSE(screen->startParticle->isActive());
    h.tap(where());
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 1u);
    EXPECT_EQ(start->getTag(), 1);
    EXPECT_TRUE(screen->startParticle->isActive());
    h.tap(where());
    EXPECT_EQ(effectCount("Sparkle_1.mp3"), 1u);

    // The scene change is expected between 1.6 and 1.9 s after the accepted tap.
    h.advance(1.6);
    EXPECT_EQ(h.runningSceneName(), "Categories_Selection");
    EXPECT_TRUE(runUntilScene("Avtar_VS_Screen", 0.3));
}

TEST_F(ModeSelectionTest, StartIgnoresTapsWhileAPopupIsOpen) {
    // A move of 10 becomes 11, the shortest of the carousel runs above, so Start is already
    // showing at 9 s.
    auto* screen = show(2, 10);
    h.advance(9.0);
    ASSERT_TRUE(screen->startButton->isVisible());
    PopupOpen = true;
    h.tap(Harness::worldCentre(screen->startButton));
    EXPECT_EQ(screen->startButton->getTag(), -1);
    PopupOpen = false;
    // The same tap at the same place is accepted once the flag is cleared, so the earlier refusal
    // came from the popup and not from a miss.
    h.tap(Harness::worldCentre(screen->startButton));
    EXPECT_EQ(screen->startButton->getTag(), 1);
}

TEST_F(ModeSelectionTest, FreshInstallEndsTheFirstSelectionOnEmma) {
    launch();
    ASSERT_TRUE(runUntilScene("LevelScreen", 15.0));
    h.advance(1.0);
    auto* play = h.findByTag(100);
    ASSERT_NE(play, nullptr);
    h.tap(Harness::worldCentre(play));
    ASSERT_TRUE(runUntilScene("Categories_Selection", 2.0));
    h.advance(3.0);
    auto* screen = layerOf<Categories_Selection>();
    ASSERT_NE(screen, nullptr);
    // With no index saved the walk starts from 2, and eleven steps end on 13, which is Emma.
    EXPECT_EQ(screen->nameStep, 11);
    EXPECT_EQ(screen->opponentName->getString(), "Emma");
    EXPECT_EQ(h.store().getInt(key::Avatar_Name_NO), 13);
}

TEST_F(ModeSelectionTest, LeavingEarlyKeepsTheIndexOfTheStepsMade) {
    show(20, 12);
    h.advance(1.0);  // three name steps: 21, 22, 23
    h.runScene(eng::Scene::create());
    // Long enough for the remaining name steps to have run, had they outlived their scene; the
    // store must still hold 20 + 3 = 23.
    h.advance(2.0);
    EXPECT_EQ(h.store().getInt(key::Avatar_Name_NO), 23);
}

}  // namespace
