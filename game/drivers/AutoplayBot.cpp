// The autoplay bot: reads the running scene, acts only through queued input events.
#include "drivers/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Hand_Indication.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/scene/Widget.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "scenes/Categories_Selection.h"
#include "scenes/LevelScreen.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A game is begun only with this much time to spare beyond the longest one so far.
constexpr double kDeadlineMargin = 5.0;
// How long the bot waits for a rewarded ad before it gives up on it.
constexpr double kAdPatience = 8.0;

// Where a person would touch a node: the middle of its picture, in design coordinates.
eng::Vec2 centreOf(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

bool onScreen(eng::Vec2 p) {
    return p.x > 8.f && p.x < 632.f && p.y > 8.f && p.y < 1128.f;
}

// A clipping strip takes touches only inside its window: is the node's middle there?
bool inStripWindow(const eng::Node* n) {
    for (const eng::Node* p = n->getParent(); p; p = p->getParent()) {
        const auto* strip = dynamic_cast<const eng::ScrollStrip*>(p);
        if (!strip) continue;
        if (!strip->isClippingEnabled()) return true;
        const eng::Vec2 c = strip->convertToNodeSpace(centreOf(n));
        const eng::Size s = strip->getContentSize();
        return c.x >= 0.f && c.y >= 0.f && c.x <= s.width && c.y <= s.height;
    }
    return true;
}

// A node that is on screen and settled (not sliding or pulsing into place).
bool ready(const eng::Node* n) {
    return n && n->isVisibleWithAncestors() && !n->isRunningAction() && onScreen(centreOf(n));
}

}  // namespace

AutoplayBot::AutoplayBot(uint32_t seed) : random_(seed ^ 0x5eed0b07u) {}

std::string AutoplayBot::gameLine(int n, bool win, int trophies, int coins, double at) {
    char line[128];
    std::snprintf(line, sizeof line, "game %d %s trophies %d coins %d at %.2f", n, win ? "win" : "loss",
                  trophies, coins, at);
    return line;
}

// --- gestures -------------------------------------------------------------------------------

void AutoplayBot::tap(eng::Vec2 p) {
    const int id = nextTouchId_++;
    planned_.push_back({frame_, {eng::InputEvent::Kind::TouchBegan, id, p, eng::KeyCode::None}});
    planned_.push_back({frame_ + 1, {eng::InputEvent::Kind::TouchEnded, id, p, eng::KeyCode::None}});
}

void AutoplayBot::drag(const std::vector<eng::Vec2>& points, double seconds) {
    if (points.empty()) return;
    const int id = nextTouchId_++;
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    planned_.push_back({frame_, {eng::InputEvent::Kind::TouchBegan, id, points.front(), eng::KeyCode::None}});
    // Evenly along the polyline, by length.
    std::vector<float> at(points.size(), 0.f);
    for (size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + (points[i] - points[i - 1]).length();
    const float total = at.back();
    size_t seg = 1;
    for (int s = 1; s <= steps; ++s) {
        eng::Vec2 p = points.back();
        if (total > 0.f && points.size() > 1) {
            const float d = total * static_cast<float>(s) / static_cast<float>(steps);
            while (seg + 1 < points.size() && at[seg] < d) ++seg;
            const float len = at[seg] - at[seg - 1];
            const float t = len > 0.f ? (d - at[seg - 1]) / len : 1.f;
            p = points[seg - 1] + (points[seg] - points[seg - 1]) * std::clamp(t, 0.f, 1.f);
        }
        planned_.push_back({frame_ + static_cast<uint64_t>(s),
                            {eng::InputEvent::Kind::TouchMoved, id, p, eng::KeyCode::None}});
    }
    planned_.push_back({frame_ + static_cast<uint64_t>(steps) + 1,
                        {eng::InputEvent::Kind::TouchEnded, id, points.back(), eng::KeyCode::None}});
}

void AutoplayBot::think(double seconds) {
    wait_ = std::max(wait_, static_cast<int>(std::lround(seconds / kFrame)));
}

void AutoplayBot::thinkSome(double lo, double hi) {
    const int a = static_cast<int>(std::lround(lo / kFrame));
    const int b = static_cast<int>(std::lround(hi / kFrame));
    wait_ = std::max(wait_, random_.uniformInt(a, b));
}

// --- the frame ------------------------------------------------------------------------------

void AutoplayBot::flushDue() {
    // Hand over what is due; it is dispatched at the start of the next frame.
    while (!planned_.empty() && planned_.front().frame <= frame_) {
        eng::eventDispatcher().queue(planned_.front().event);
        planned_.pop_front();
    }
}

void AutoplayBot::afterFrame(double gameTime) {
    ++frame_;
    flushDue();
    step(gameTime);
    // What was just planned for now goes out with this frame, so a tap's press and lift land
    // in two frames.
    flushDue();
}

void AutoplayBot::step(double gameTime) {
    eng::Scene* scene = eng::director().getRunningScene();
    auto* play = scene ? scene->getChildOfType<Makeup_Dressup_View>() : nullptr;
    // Game bookkeeping runs every frame, gesture or not.
    if (play) {
        inPlay_ = true;
        if (play->Submit_Button && play->Submit_Button->getTag() == 2) lastWin_ = play->Player_Wins;
    } else if (inPlay_ && scene && scene->getChildOfType<LevelScreen>()) {
        noteGameEnd(gameTime);
    }
    if (paint_.active) {
        if (play)
            continuePainting(*play);
        else
            paint_.active = false;
        return;
    }
    if (!planned_.empty()) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // Nothing reaches the game while input is off (locks, transitions): wait like a person.
    if (!eng::eventDispatcher().isEnabled() || eng::director().isInTransition()) return;
    decide(scene, gameTime);
}

void AutoplayBot::noteGameEnd(double now) {
    inPlay_ = false;
    ++games_;
    if (gameStartedAt_ >= 0.0) longestGame_ = std::max(longestGame_, now - gameStartedAt_);
    gameStartedAt_ = -1.0;
    auto& store = eng::store();
    if (onGame)
        onGame(
            gameLine(games_, lastWin_, store.getInt(key::TROPHY_STORE), store.getInt(key::COIN_STORE), now));
}

void AutoplayBot::decide(eng::Scene* scene, double now) {
    if (!scene) return;
    if (auto* v = scene->getChildOfType<Makeup_Dressup_View>()) return playScene(*v, now);
    if (auto* l = scene->getChildOfType<LevelScreen>()) return levelScreen(l, now);
    if (auto* c = scene->getChildOfType<Categories_Selection>()) return modeSelection(c);
    // The loading screen, the versus intro and the ad break run by themselves.
}

void AutoplayBot::levelScreen(eng::Node* node, double now) {
    auto* l = static_cast<LevelScreen*>(node);
    if (l->unlockPopup && l->unlockPopup->isVisible()) {
        if (ready(l->unlockPopup) && l->okButton) {
            tap(centreOf(l->okButton));
            thinkSome(0.4, 0.8);
        }
        return;
    }
    if (PopupOpen || !l->playButton || !ready(l->playButton) || !l->playButton->isEnabled()) return;
    if (now + longestGame_ + kDeadlineMargin > deadline_) return;  // no time left for a whole game
    gameStartedAt_ = now;
    tap(centreOf(l->playButton));
    think(2.0);
}

void AutoplayBot::modeSelection(eng::Node* node) {
    auto* c = static_cast<Categories_Selection*>(node);
    if (!c->startButton || c->startButton->getTag() != -1 || !c->startButton->isVisible()) return;
    // Tap once it has popped in to its full size.
    if (c->startButton->getScale() < Item_Scale - 0.01f) return;
    tap(centreOf(c->startButton));
    thinkSome(0.5, 1.0);
}

// --- the play scene ---------------------------------------------------------------------------

void AutoplayBot::playScene(Makeup_Dressup_View& v, double now) {
    if (playSeen_ != v.getOrderOfCreation()) {
        // A new game: decide how much styling this look gets and whether to ask for double.
        playSeen_ = v.getOrderOfCreation();
        styleGoal_ = random_.uniformInt(5, 7);
        styleDone_ = 0;
        wantDouble_ = random_.uniformInt(0, 1) == 1;
        checkDecided_ = okTapped_ = coinPopupDecided_ = paintPending_ = wantItem_ = false;
        handPrev_ = {-1.f, -1.f};
        handStill_ = 0;
    }
    if (PopupOpen && !(v.Get_Coin_Button && v.Get_Coin_Button->isVisible())) {
        // The not-enough popup is the only one to answer; the gift's button is handled below.
        if (v.Not_Enough_Popup && v.Not_Enough_Popup->isVisible() && !v.Not_Enough_Popup->isRunningAction() &&
            v.Not_Enough_OK_Button) {
            tap(centreOf(v.Not_Enough_OK_Button));
            thinkSome(0.4, 0.7);
        }
        return;
    }
    if (resultStep(v, now)) return;
    // The scene ignores its own sprites while these run.
    for (const eng::Node* n :
         {static_cast<const eng::Node*>(v.Background), static_cast<const eng::Node*>(v.Character_Layer),
          static_cast<const eng::Node*>(v.Tool_Tray), static_cast<const eng::Node*>(v.Unlock_Coin_Follower)})
        if (n && n->isRunningAction()) return;
    if (v.Submit_Button && v.Submit_Button->getTag() == 1) return;  // judging
    if (!eng::store().getBool(key::First_Time_Hint)) return guidedStep(v);
    if (coinPopupStep(v, now)) return;
    styleStep(v);
}

bool AutoplayBot::resultStep(Makeup_Dressup_View& v, double now) {
    if (v.Get_Coin_Button && v.Get_Coin_Button->isVisible()) {
        if (ready(v.Get_Coin_Button) && !v.Unlock_Coin_Follower->isRunningAction()) {
            tap(centreOf(v.Get_Coin_Button));
            thinkSome(0.5, 1.0);
        }
        return true;
    }
    if (v.Double_Popup && v.Double_Popup->isVisible()) {
        if (v.Double_Popup->isRunningAction() || v.Double_OK_Button->isRunningAction()) return true;
        if (!checkDecided_) {
            checkDecided_ = true;
            if (wantDouble_ != v.Double_Check->isVisible()) {
                tap(centreOf(v.Double_Check));
                thinkSome(0.3, 0.6);
                return true;
            }
        }
        if (!okTapped_) {
            okTapped_ = true;
            okTappedAt_ = now;
            tap(centreOf(v.Double_OK_Button));
            thinkSome(0.4, 0.8);
        } else if (now - okTappedAt_ > kAdPatience) {
            // The doubled reward's ad has not paid: take the single amount instead.
            if (v.Double_Check->isVisible()) {
                tap(centreOf(v.Double_Check));
            } else {
                okTappedAt_ = now;
                tap(centreOf(v.Double_OK_Button));
            }
            thinkSome(0.4, 0.8);
        }
        return true;
    }
    if (v.Home_Button && v.Home_Button->isVisible()) {
        if (ready(v.Home_Button)) {
            tap(centreOf(v.Home_Button));
            think(2.0);
        }
        return true;
    }
    if (v.Submit_Button && v.Submit_Button->getTag() == 2) return true;  // the result is being shown
    return false;
}

bool AutoplayBot::coinPopupStep(Makeup_Dressup_View& v, double now) {
    if (!v.Coin_Popup || !v.Coin_Popup->isVisible() || v.Coin_Popup->getScale() <= 0.f) {
        coinPopupDecided_ = false;
        return false;
    }
    if (v.Coin_Popup->isRunningAction()) return true;
    if (!coinPopupDecided_) {
        coinPopupDecided_ = true;
        coinPopupSince_ = now;
        const int roll = random_.uniformInt(1, 10);
        if (Coin_CNT >= Makeup_Dressup_View::kItemPrice && roll <= 6) {
            tap(centreOf(v.Coin_Buy_Button));
        } else if (roll <= 8) {
            tap(centreOf(v.Watch_AD_Button));
        } else {
            tap(centreOf(v.Coin_Close_Button));
        }
        thinkSome(0.5, 0.9);
        return true;
    }
    // Still open: an ad is awaited, or a purchase was refused. Give up after a while.
    if (now - coinPopupSince_ > kAdPatience) {
        tap(centreOf(v.Coin_Close_Button));
        coinPopupDecided_ = false;
        thinkSome(0.5, 0.9);
    }
    return true;
}

void AutoplayBot::guidedStep(Makeup_Dressup_View& v) {
    // The guided game: do what the hand shows, nothing else.
    if (!MDV_Hand || !MDV_Hand->hand) return;
    eng::Sprite* hand = MDV_Hand->hand;
    const eng::Vec2 at = MDV_Hand->convertToWorldSpace(hand->getPosition());
    const bool active = hand->getPositionX() < Hand_Indication::kPark / 2 && hand->getDisplayedOpacity() > 0;
    const bool moving = (at - handPrev_).length() > 0.5f;
    handPrev_ = at;
    // Stillness counts only while the hand is shown: a slide waits unseen at its start.
    handStill_ = moving || !active ? 0 : handStill_ + 1;
    if (!active) return;
    if (!moving) {
        // Tapping: a couple of still frames show it is a press in place, not a slide.
        if (handStill_ < 3 || !onScreen(at)) return;
        tap(at);
        thinkSome(0.5, 0.9);
        return;
    }
    if (at.y < 250.f) {
        // Sliding along the item strip: choose an item.
        if (tapItem(v)) thinkSome(0.5, 0.9);
        return;
    }
    // Sliding from the tool tray to the face: pick the tool up and paint.
    if (startPainting(v)) thinkSome(0.3, 0.5);
}

void AutoplayBot::styleStep(Makeup_Dressup_View& v) {
    // A painted item waits for its tray: paint it before anything else.
    if (paintPending_) {
        if (v.Tool_Tray->getName() == Makeup_Dressup_View::kSlidIn && ready(v.Tool_Tray)) {
            paintPending_ = false;
            if (startPainting(v)) return;
        } else if (v.Makeup_Phase && frame_ < paintPendingUntil_) {
            return;
        }
        // No tray came (nothing to paint for that choice): style on.
        paintPending_ = false;
    }
    const bool styled = styleDone_ >= styleGoal_;
    // Preview (and from there submit) once the look is done and the scene allows it.
    if (v.Submit_Button->isVisible() && ready(v.Submit_Button) && styled) {
        tap(centreOf(v.Submit_Button));
        think(1.0);
        return;
    }
    if (v.Preview_Button->isVisible() && v.Preview_Button->getOpacity() == 255 &&
        v.Preview_Button->getName() != "1" && !v.Preview_Button->isRunningAction()) {
        if (styled && v.Preview_Button->getTag() == -1) {
            tap(centreOf(v.Preview_Button));
            think(1.2);
            return;
        }
        if (v.Preview_Button->getTag() == 1) {
            // In the preview without wanting to submit yet: go back to styling.
            if (styled) return;
            tap(centreOf(v.Preview_Button));
            think(1.2);
            return;
        }
    }
    if (v.Preview_Button->getTag() == 1) return;

    eng::Button** buttons = v.Makeup_Phase ? v.Makeup_Category_Button : v.Dress_Category_Button;
    const int count =
        v.Makeup_Phase ? Makeup_Dressup_View::kMakeupCategories : Makeup_Dressup_View::kDressCategories;
    const int current = v.Makeup_Phase ? v.Makeup_Category : v.Dress_Category;
    eng::Node* strip = v.Makeup_Phase ? static_cast<eng::Node*>(v.Makeup_Bottom_Panel) : v.Dress_Bottom_Panel;
    const bool stripIn = strip && strip->getName() == Makeup_Dressup_View::kSlidIn &&
                         strip->isVisibleWithAncestors() && !strip->isRunningAction();
    auto used = [&](bool makeup, int c) { return makeup ? v.Makeup_Used[c] : v.Dress_Used[c]; };
    auto open = [&](bool makeup, int c) {
        return makeup ? !v.isMakeupCategoryLocked(c)
                      : !v.isDressCategoryLocked(c) && v.Dress_Category_Button[c] &&
                            v.Dress_Category_Button[c]->isVisible();
    };

    // A category just chosen gets an item; so does a current category not used yet.
    if (stripIn && (wantItem_ || !used(v.Makeup_Phase, current))) {
        wantItem_ = false;
        if (tapItem(v)) {
            ++styleDone_;
            thinkSome(0.4, 0.8);
        }
        return;
    }
    if (!stripIn) return;  // the strip is on its way

    // Categories of this phase still to try; the other phase when there are none.
    std::vector<int> fresh, shownFresh, shownAny;
    for (int c = 1; c <= count; ++c) {
        if (c == current || !open(v.Makeup_Phase, c)) continue;
        eng::Button* b = buttons[c];
        const bool visible = b && b->isVisibleWithAncestors() && b->isInteractive() &&
                             onScreen(centreOf(b)) && inStripWindow(b);
        if (!used(v.Makeup_Phase, c)) {
            fresh.push_back(c);
            if (visible) shownFresh.push_back(c);
        }
        if (visible) shownAny.push_back(c);
    }
    bool otherFresh = false;
    const int otherCount =
        v.Makeup_Phase ? Makeup_Dressup_View::kDressCategories : Makeup_Dressup_View::kMakeupCategories;
    for (int c = 1; c <= otherCount; ++c)
        if (open(!v.Makeup_Phase, c) && !used(!v.Makeup_Phase, c)) otherFresh = true;

    const int roll = random_.uniformInt(1, 10);
    if ((fresh.empty() && otherFresh) || roll == 1) {
        if (ready(v.Phase_Button)) {
            tap(centreOf(v.Phase_Button));
            think(2.2);
        }
        return;
    }
    const std::vector<int>& pick = !shownFresh.empty() ? shownFresh : shownAny;
    if (!fresh.empty() && shownFresh.empty()) {
        // The categories still to try are scrolled away: drag the category strip.
        eng::Node* side = v.Makeup_Phase ? static_cast<eng::Node*>(v.Makeup_Side_Strip) : v.Dress_Side_Strip;
        if (side && side->isVisibleWithAncestors()) {
            const eng::Vec2 mid = centreOf(side);
            const float dy = random_.uniformInt(0, 1) ? 300.f : -300.f;
            drag({mid, mid + eng::Vec2(0, dy)}, 0.4);
            thinkSome(0.6, 0.9);
        }
        return;
    }
    if (roll <= 3 || pick.empty()) {
        // Another item of the current category.
        if (tapItem(v)) {
            ++styleDone_;
            thinkSome(0.4, 0.8);
        }
        return;
    }
    tap(centreOf(buttons[pick[random_.uniformInt(0, static_cast<int>(pick.size()) - 1)]]));
    wantItem_ = true;
    think(1.2);
}

bool AutoplayBot::tapItem(Makeup_Dressup_View& v) {
    eng::Button** slots = v.Makeup_Phase ? v.Makeup_Slot : v.Dress_Slot;
    eng::Sprite** locks = v.Makeup_Phase ? v.Makeup_Lock : v.Dress_Lock;
    const int category = v.Makeup_Phase ? v.Makeup_Category : v.Dress_Category;
    const int selected = v.Makeup_Phase ? v.Makeup_Selected[category] : v.Dress_Selected[category];
    std::vector<int> choices;
    for (int i = 0; i <= Makeup_Dressup_View::kLastItem; ++i) {
        eng::Button* s = slots[i];
        if (!s || !s->isVisibleWithAncestors() || !s->isInteractive()) continue;
        const eng::Vec2 c = centreOf(s);
        if (!onScreen(c) || !inStripWindow(s)) continue;
        if (i == selected && !(locks[i] && locks[i]->isVisible())) continue;  // already on
        choices.push_back(i);
    }
    if (choices.empty()) {
        // Everything in view is on already: scroll the strip for more.
        eng::Node* strip = v.Makeup_Phase ? static_cast<eng::Node*>(v.Makeup_Strip) : v.Dress_Strip;
        if (!strip || !strip->isVisibleWithAncestors()) return false;
        const eng::Vec2 mid = centreOf(strip);
        const float dx = random_.uniformInt(0, 1) ? 320.f : -320.f;
        drag({mid, mid + eng::Vec2(dx, 0)}, 0.4);
        return false;
    }
    const int item = choices[random_.uniformInt(0, static_cast<int>(choices.size()) - 1)];
    tap(centreOf(slots[item]));
    // A painted makeup item brings the tool tray; paint once it is in.
    if (v.Makeup_Phase && category != 1 && category != 3) {
        paintPending_ = true;
        paintPendingUntil_ = frame_ + static_cast<uint64_t>(3.0 / kFrame);
    }
    return true;
}

bool AutoplayBot::startPainting(Makeup_Dressup_View& v) {
    if (!v.Tool_Tray || !v.Tool_Sprite || !v.Tool_Sprite->isVisibleWithAncestors() ||
        v.Character_Layer->getName() != Makeup_Dressup_View::kSlidIn)
        return false;
    paint_ = {};
    paint_.active = true;
    paint_.press = centreOf(v.Tool_Tray);
    paint_.touchId = nextTouchId_++;
    planned_.push_back(
        {frame_, {eng::InputEvent::Kind::TouchBegan, paint_.touchId, paint_.press, eng::KeyCode::None}});
    return true;
}

void AutoplayBot::continuePainting(Makeup_Dressup_View& v) {
    // Wait for the press to be dispatched and the tool to be in the hand.
    if (!planned_.empty()) return;
    if (!v.Tool_Held) {
        if (++paint_.waitedFrames > 3) {
            // The tray did not give the tool: let go.
            planned_.push_back(
                {frame_,
                 {eng::InputEvent::Kind::TouchEnded, paint_.touchId, paint_.press, eng::KeyCode::None}});
            paint_.active = false;
            thinkSome(0.3, 0.6);
        }
        return;
    }
    // The tool hangs off the finger: aim its tip, not the finger, at each area of the face.
    // Its tip is the top of its picture.
    const eng::Size toolSize = v.Tool_Sprite->getContentSize();
    const eng::Vec2 tip = v.Tool_Sprite->convertToWorldSpace({toolSize.width / 2, toolSize.height});
    const eng::Vec2 offset = tip - paint_.press;
    std::vector<eng::Vec2> path{paint_.press};
    for (int k = 1; k <= Makeup_Dressup_View::kPaintAreas; ++k) {
        eng::Sprite* area = v.Paint_Area[k];
        if (!area || area->getPositionX() > 1e6f) continue;
        path.push_back(area->getParent()->convertToWorldSpace(area->getPosition()) - offset);
    }
    // Back over the first areas so every stroke joins up.
    if (path.size() > 2) path.push_back(path[1]);
    const int steps = std::max(20, static_cast<int>(path.size()) * 12);
    std::vector<float> at(path.size(), 0.f);
    for (size_t i = 1; i < path.size(); ++i) at[i] = at[i - 1] + (path[i] - path[i - 1]).length();
    size_t seg = 1;
    for (int s = 1; s <= steps; ++s) {
        const float d = at.back() * static_cast<float>(s) / static_cast<float>(steps);
        while (seg + 1 < path.size() && at[seg] < d) ++seg;
        const float len = at[seg] - at[seg - 1];
        const float t = len > 0.f ? (d - at[seg - 1]) / len : 1.f;
        const eng::Vec2 p = path[seg - 1] + (path[seg] - path[seg - 1]) * std::clamp(t, 0.f, 1.f);
        planned_.push_back({frame_ + static_cast<uint64_t>(s),
                            {eng::InputEvent::Kind::TouchMoved, paint_.touchId, p, eng::KeyCode::None}});
    }
    planned_.push_back(
        {frame_ + static_cast<uint64_t>(steps) + 1,
         {eng::InputEvent::Kind::TouchEnded, paint_.touchId, path.back(), eng::KeyCode::None}});
    paint_.active = false;
    ++styleDone_;
    thinkSome(0.4, 0.7);
}
