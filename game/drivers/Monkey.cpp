// The input storm and its checks (see Monkey.h).
#include "drivers/Monkey.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "drivers/AutoplayBot.h"
#include "effects/Hand_Indication.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Widget.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"

namespace {

// Design size in scene units: random points are drawn within it, drag ends are clamped to it, and
// targets centred outside it are dropped.
constexpr float kDesignW = 640.f, kDesignH = 1136.f;
constexpr double kInputOffLimit = 6.0;     // s of game time with input off
constexpr double kLonePopupLimit = 1.0;    // s of PopupOpen with no popup on screen
constexpr double kStoreCheckEvery = 10.0;  // s of game time between store checks
// How many entries lastEvents_ may hold. switchPhase and queueDue both drop the oldest entry when
// a new one takes it past 24.
constexpr size_t kLastEvents = 24;

bool finite(float v) {
    return std::isfinite(v);
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The picture a node shows, if it is one that can show one.
std::string pictureOf(const eng::Node* n) {
    // Each cast is tried in turn and the first match wins. An empty result means no picture, which
    // weightOf and looksLikeAPopup both handle.
    if (auto* b = dynamic_cast<const eng::Button*>(n)) return b->getNormalFile();
    if (auto* m = dynamic_cast<const eng::MenuItemImage*>(n)) return m->getNormalFile();
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) return s->getTextureFile();
    return {};
}

// How much a node invites a press: controls most, small pictures that look like buttons or
// items next, any other picture a little.
int weightOf(const eng::Node* n, const std::string& picture) {
    if (dynamic_cast<const eng::Button*>(n) || dynamic_cast<const eng::MenuItemImage*>(n)) return 6;
    // Weight 0 keeps plain containers out of targets_, since survey adds a node only when its
    // weight is above 0.
    if (picture.empty()) return 0;
    // The pack names its buttons BT_...
    if (picture.rfind("BT", 0) == 0 && picture.size() > 2 && picture[2] == '_') return 6;
    // The parts match anywhere in the name and are case-sensitive, so "Coin" matches but "coin"
    // does not.
    for (const char* part : {"Button", "Start", "_M_", "_D_", "Lock", "Item", "Gift", "Watch", "Reward",
                             "New_Game", "Selected", "Makeup", "Dress", "Coin", "Icon"})
        if (picture.find(part) != std::string::npos) return 3;
    return 1;
}

// The name is lowered first, so the three parts are matched whatever their case, unlike those in
// weightOf.
bool looksLikeAPopup(const std::string& picture) {
    const std::string p = lower(picture);
    return p.find("popup") != std::string::npos || p.find("not_enough") != std::string::npos ||
           p.find("gift_") != std::string::npos;
}

std::string describe(const eng::Node* n) {
    const std::string picture = pictureOf(n);
    if (!picture.empty()) return picture;
    return n->getName().empty() ? std::string("a node without a picture") : n->getName();
}

}  // namespace

// The seed drives both players: the storm draws from rng_, while the bot gets the seed with some
// bits flipped, so the two do not start from the same number.
Monkey::Monkey(uint32_t seed, double deadline)
    : seed_(seed), rng_(seed), bot_(std::make_unique<AutoplayBot>(seed ^ 0x9e3779b9u)) {
    bot_->setDeadline(deadline);
    // The first stretch is the storm's (the loading screen and the level selection).
    phaseEnds_ = static_cast<uint64_t>(std::uniform_int_distribution<int>(15 * 60, 40 * 60)(rng_));
}

// Defined here, where AutoplayBot is a complete type. The header only forward-declares it, and
// unique_ptr needs the full type to delete the bot.
Monkey::~Monkey() = default;

// planned_ stays non-empty until queueDue has sent a gesture's last event, so a stretch cannot end
// between a press and its release.
bool Monkey::inGesture() const {
    return !planned_.empty() || bot_->inGesture();
}

// Flips the player and draws the length of the new stretch. Lengths are counted at 60 frames a
// second: a 20 s stretch begun at frame 1000 may end from frame 2200. It can run longer, because
// afterFrame waits for the gesture under way to end.
void Monkey::switchPhase(uint64_t frame) {
    botPlays_ = !botPlays_;
    botStretches_ += botPlays_ ? 1 : 0;
    // Storm stretches of 15 to 40 s; the bot's long enough to carry a game a good way on.
    const int seconds = botPlays_ ? std::uniform_int_distribution<int>(20, 70)(rng_)
                                  : std::uniform_int_distribution<int>(15, 40)(rng_);
    phaseEnds_ = frame + static_cast<uint64_t>(seconds) * 60;
    char note[64];
    std::snprintf(note, sizeof note, "%s for %d s", botPlays_ ? "the bot plays" : "the storm plays", seconds);
    lastEvents_.push_back(note);
    if (lastEvents_.size() > kLastEvents) lastEvents_.pop_front();
    // Drops any wait left from the last storm stretch. A storm that takes over now plans its first
    // gesture on the next frame.
    nextGesture_ = frame + 1;
}

// --- the walk of the running scene -------------------------------------------------------------

namespace {

// Whether a popup shows in any scene on screen: one pushed over another (the ad break over the
// play scene) leaves the popups beneath in view.
bool popupOnScreen() {
    struct Walk {
        const eng::Node* node;
        bool shown;
    };
    for (const eng::Scene* scene : eng::director().scenesInDrawOrder()) {
        std::vector<Walk> stack{{scene, scene->isVisible()}};
        while (!stack.empty()) {
            const Walk w = stack.back();
            stack.pop_back();
            // A hidden node's children are never pushed, so its whole subtree is left out.
            if (!w.shown) continue;
            const eng::Node* n = w.node;
            // Children are pushed before the opacity test, so a fully transparent node is passed
            // over itself but what lies beneath it is still examined.
            for (const auto& child : n->getChildren()) stack.push_back({child.get(), child->isVisible()});
            if (n->getOpacity() == 0 || !looksLikeAPopup(pictureOf(n))) continue;
            const eng::Affine2D t = n->getNodeToWorldTransform();
            // A zero determinant means the node is squashed to a line or a point, so it covers no
            // area on screen and does not count as showing.
            if (t.a * t.d - t.b * t.c != 0.f) return true;
        }
    }
    return false;
}

}  // namespace

// Rebuilds what check and plan read, so it has to run before both in each frame. The popup test
// covers all the scenes in draw order, while the walk below covers just the running one. With no
// running scene the target list stays empty and no area is forbidden.
void Monkey::survey() {
    targets_.clear();
    popupShown_ = popupOnScreen();
    badTransform_.clear();
    hasForbidden_ = false;
    eng::Scene* scene = eng::director().getRunningScene();
    if (!scene) return;

    // The level selection's YES ends the game: the storm leaves it alone while its popup is up.
    const eng::Node* yes = nullptr;
    // The pointer is compared with the walked nodes further down and is not dereferenced here
    // beyond this lookup. If the button is not met in the walk, no area is forbidden.
    if (Selected_Level == -1 && LS_STN && LS_STN->exitOpen == 1 && LS_STN->yesItem) yes = LS_STN->yesItem;

    struct Walk {
        const eng::Node* node;
        // True when the node and all its ancestors are visible. Hidden nodes are still walked,
        // because their transforms are checked too.
        bool shown;
    };
    inPlay_ = scene->getName() == "Makeup_Dressup_View";
    const bool inPlay = inPlay_;
    std::vector<const Hand_Indication*> guides;
    std::vector<Walk> stack{{scene, scene->isVisible()}};
    while (!stack.empty()) {
        const Walk w = stack.back();
        stack.pop_back();
        const eng::Node* n = w.node;
        const eng::Affine2D t = n->getNodeToWorldTransform();
        // Keeps the first bad node found. A bad number in a parent usually spreads to its
        // children's world transforms, and parents are visited first, so the name points near the
        // source.
        if (badTransform_.empty()) {
            const bool ok = finite(n->getPositionX()) && finite(n->getPositionY()) &&
                            finite(n->getScaleX()) && finite(n->getScaleY()) && finite(n->getRotation()) &&
                            finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) &&
                            finite(t.ty);
            if (!ok) badTransform_ = describe(n);
        }
        for (const auto& child : n->getChildren())
            stack.push_back({child.get(), w.shown && child->isVisible()});
        if (!w.shown || n->getOpacity() == 0) continue;

        const eng::Size size = n->getContentSize();
        // Written as a negated "greater than" so that a NaN size is rejected as well as a zero or
        // negative one.
        if (!(size.width > 0.f && size.height > 0.f) || t.a * t.d - t.b * t.c == 0.f) continue;
        const std::string picture = pictureOf(n);
        // The node's box on screen.
        const eng::Vec2 corners[] = {
            n->convertToWorldSpace({0.f, 0.f}), n->convertToWorldSpace({size.width, 0.f}),
            n->convertToWorldSpace({0.f, size.height}), n->convertToWorldSpace({size.width, size.height})};
        // Takes the smallest and largest coordinates over all four corners, because rotation or a
        // negative scale can make any corner the lowest or leftmost.
        eng::Vec2 lo = corners[0], hi = corners[0];
        for (const auto& c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        // Records the box and skips the node, so it never becomes a target itself. Random points
        // and other targets that fall inside the box are caught by forbidden().
        if (n == yes) {
            forbiddenMin_ = lo;
            forbiddenMax_ = hi;
            hasForbidden_ = true;
            continue;
        }
        const eng::Vec2 centre = (lo + hi) * 0.5f;
        if (centre.x < 0.f || centre.y < 0.f || centre.x > kDesignW || centre.y > kDesignH) continue;
        // The limit is half the design area, 0.5 * 640 * 1136 = 363520 square units. A 640 by 600
        // picture (384000) is dropped, a 600 by 600 one (360000) is kept.
        if ((hi.x - lo.x) * (hi.y - lo.y) > 0.5f * kDesignW * kDesignH) continue;  // backdrops
        int weight = weightOf(n, picture);
        // In the play scene the way out is one control among many, not the likeliest press.
        if (inPlay && (picture == "BT_Back_Button.png" || picture == "BT_YES.png")) weight = 1;
        if (weight > 0) targets_.push_back({centre, picture.empty() ? describe(n) : picture, weight});
    }

    // The tutorial hand shows what to press in the guided screens: follow it often. (Found in
    // the walk: the scenes' hand pointers outlive their scenes.)
    for (const Hand_Indication* guide : guides) {
        const eng::Sprite* hand = guide->hand;
        if (!hand || hand->getPositionX() >= Hand_Indication::kPark / 2 || hand->getDisplayedOpacity() == 0)
            continue;
        const eng::Vec2 at = guide->convertToWorldSpace(hand->getPosition());
        if (at.x >= 0.f && at.y >= 0.f && at.x <= kDesignW && at.y <= kDesignH && !forbidden(at))
            targets_.push_back({at, "the tutorial hand", 40});
    }
}

// --- checks ------------------------------------------------------------------------------------

void Monkey::fail(const std::string& what) {
    // The first failure wins. Later ones in the same frame are often consequences of it and would
    // hide the cause. frame_ and time_ must already be those of the current frame, as they are
    // copied here.
    if (!broken_.empty()) return;
    broken_ = what;
    brokenFrame_ = frame_;
    brokenTime_ = time_;
}

void Monkey::check(double gameTime, double dt) {
    eng::Scene* scene = eng::director().getRunningScene();
    // A change in the creation number counts as a new visit, so going back into a scene of the
    // same name is counted again.
    if (scene && scene->getOrderOfCreation() != scene_) {
        scene_ = scene->getOrderOfCreation();
        ++visits_[scene->getName()];
        order_.push_back(scene->getName());
    }

    if (!badTransform_.empty())
        fail("a transform in the running scene is not finite (" + badTransform_ + ")");

    // Adds up the time since input went off and returns to zero on the first frame it is on, so
    // separate short spells do not add together.
    inputOffFor_ = eng::director().isInputEnabled() ? 0.0 : inputOffFor_ + dt;
    if (inputOffFor_ > kInputOffLimit) fail("input has been off for more than 6 s");

    // Uses popupShown_ from this frame's survey. Either the flag clearing or a popup appearing
    // restarts the count, which leaves room for a popup that comes in slightly after the flag.
    popupAloneFor_ = PopupOpen && !popupShown_ ? popupAloneFor_ + dt : 0.0;
    if (popupAloneFor_ > kLonePopupLimit)
        fail("PopupOpen has been set for more than 1 s with no popup on screen");

    // Coins fall only by a purchase; trophies never. Both as saved and as the scenes hold them.
    auto& store = eng::store();
    // The values are compared frame by frame, and -1 means there is no earlier reading yet. A drop
    // passes only if it equals one item price exactly, so two purchases saved within a single
    // frame would be reported.
    const int coins = store.getInt(key::COIN_STORE), trophies = store.getInt(key::TROPHY_STORE);
    if (coins_ >= 0 && coins < coins_ && coins_ - coins != Makeup_Dressup_View::kItemPrice)
        fail("the saved coins fell from " + std::to_string(coins_) + " to " + std::to_string(coins));
    if (trophies_ >= 0 && trophies < trophies_)
        fail("the saved trophies fell from " + std::to_string(trophies_) + " to " + std::to_string(trophies));
    coins_ = coins;
    trophies_ = trophies;

    // The small margin lets a time that falls just short of the mark through rounding still count.
    // The next check is set from the current time, so a late one is not followed by a burst.
    if (gameTime + 1e-9 >= nextStoreCheck_) {
        nextStoreCheck_ = gameTime + kStoreCheckEvery;
        checkStore();
    }
}

void Monkey::checkStore() {
    auto& store = eng::store();
    // Memory and disk can be compared only when the store has a file, writes to it and has nothing
    // waiting. A periodic check skipped here is not retried until the next one is due, 10 s later.
    if (store.path().empty() || store.isReadOnly() || store.pendingWrites() > 0) return;
    eng::KeyValueStore disk;
    std::string why;
    if (!disk.openExisting(store.path(), eng::KeyValueStore::Access::ReadOnly, &why)) {
        fail("the saved progress cannot be read back: " + why);
        return;
    }
    const auto onDisk = disk.dump(), inMemory = store.dump();
    if (onDisk == inMemory) return;
    std::map<std::string, std::string> a(onDisk.begin(), onDisk.end()), b(inMemory.begin(), inMemory.end());
    // Looks for the first key that is missing or different on disk, so the report can name it. If
    // the loop ends without one, everything in memory matched and the difference is put down to
    // the file.
    for (const auto& [key, value] : b) {
        auto it = a.find(key);
        if (it == a.end() || it->second != value) {
            fail("flushed key " + key + " is " + value + " in memory but " +
                 (it == a.end() ? std::string("missing") : it->second) + " on disk");
            return;
        }
    }
    fail("the file holds keys the game does not");
}

// --- input -------------------------------------------------------------------------------------

eng::Vec2 Monkey::randomPoint() {
    std::uniform_real_distribution<float> x(0.f, kDesignW), y(0.f, kDesignH);
    return {x(rng_), y(rng_)};
}

bool Monkey::forbidden(eng::Vec2 p) const {
    // The edges count as inside, so a point exactly on the button's border is refused too.
    return hasForbidden_ && p.x >= forbiddenMin_.x && p.x <= forbiddenMax_.x && p.y >= forbiddenMin_.y &&
           p.y <= forbiddenMax_.y;
}

// One roll from 0 to 99 picks the gesture: below 68 a tap, 68 to 87 a drag, then a back key, then
// a pause. Taps below 55 and drags below 80 aim at a target if there is one. The whole gesture is
// laid out in planned_ at once, and queueDue releases it frame by frame.
void Monkey::plan(uint64_t frame) {
    using K = eng::InputEvent::Kind;
    std::uniform_int_distribution<int> percent(0, 99);
    const int roll = percent(rng_);
    // Uses the current touchId_, so each gesture raises the id before its first call and its
    // press, moves and release all share one id.
    auto touch = [&](uint64_t at, K kind, eng::Vec2 p, std::string note = {}) {
        eng::InputEvent e{};
        e.kind = kind;
        e.touchId = touchId_;
        e.location = p;
        planned_.push_back({at, e, std::move(note)});
    };
    auto pickTarget = [&](Target& out) {
        int total = 0;
        for (const Target& t : targets_) total += t.weight;
        if (total <= 0) return false;
        // Weighted choice: with weights 6, 3 and 1 the pick runs from 0 to 9. A pick of 7 becomes
        // 1 after the first target and -2 after the second, so the second is chosen. It has 3
        // chances in 10.
        int pick = std::uniform_int_distribution<int>(0, total - 1)(rng_);
        for (const Target& t : targets_) {
            if ((pick -= t.weight) < 0) {
                out = t;
                return true;
            }
        }
        return false;
    };
    char note[160];
    Target target;
    uint64_t busy = 1;
    if (roll < 68) {
        // A tap: on something that invites it, or anywhere.
        eng::Vec2 p;
        std::string what = "anywhere";
        if (roll < 55 && pickTarget(target)) {
            p = target.at;
            what = target.name;
        } else {
            p = randomPoint();
        }
        // Nothing has been planned and nextGesture_ is unchanged, so the next frame simply rolls
        // again.
        if (forbidden(p)) return;
        ++touchId_;
        ++taps_;
        std::snprintf(note, sizeof note, "tap (%.0f, %.0f) %s", p.x, p.y, what.c_str());
        touch(frame, K::TouchBegan, p, note);
        touch(frame + 1, K::TouchEnded, p);
        busy = 2;
    } else if (roll < 88) {
        // A drag from something (or anywhere) to anywhere or nearby, a move a frame.
        eng::Vec2 from = randomPoint();
        std::string what = "anywhere";
        if (roll < 80 && pickTarget(target)) {
            from = target.at;
            what = target.name;
        }
        std::uniform_real_distribution<float> near(-220.f, 220.f);
        // Half the drags end anywhere, the rest within 220 units of the start on each axis. The
        // clamp below brings ends that fall outside back to the design area.
        eng::Vec2 to = percent(rng_) < 50 ? randomPoint() : from + eng::Vec2(near(rng_), near(rng_));
        to = {std::clamp(to.x, 0.f, kDesignW), std::clamp(to.y, 0.f, kDesignH)};
        if (forbidden(from) || forbidden(to)) return;
        const int moves = std::uniform_int_distribution<int>(4, 40)(rng_);
        ++touchId_;
        ++drags_;
        std::snprintf(note, sizeof note, "drag (%.0f, %.0f) to (%.0f, %.0f) in %d frames from %s", from.x,
                      from.y, to.x, to.y, moves, what.c_str());
        touch(frame, K::TouchBegan, from, note);
        // Moves are evenly spaced and the last lands exactly on the end point, with the release
        // one frame later. With 10 moves from frame f, the press is at f, the moves at f+1 to f+10
        // and the release at f+11, hence a busy time of 12.
        for (int m = 1; m <= moves; ++m)
            touch(frame + static_cast<uint64_t>(m), K::TouchMoved,
                  from + (to - from) * (static_cast<float>(m) / static_cast<float>(moves)));
        touch(frame + static_cast<uint64_t>(moves) + 1, K::TouchEnded, to);
        busy = static_cast<uint64_t>(moves) + 2;
    } else if (roll < (inPlay_ ? 90 : 94)) {
        ++backKeys_;
        eng::InputEvent down{}, up{};
        down.kind = K::KeyPressed;
        up.kind = K::KeyReleased;
        down.key = up.key = eng::KeyCode::Back;
        planned_.push_back({frame, down, "back key"});
        planned_.push_back({frame + 1, up, {}});
        busy = 2;
    } else {
        // A pause: timed steps get to happen untouched.
        busy = static_cast<uint64_t>(std::uniform_int_distribution<int>(30, 150)(rng_));
    }
    // The gap is added after the gesture's own length, so the next one starts 3 to 30 frames after
    // this one is over and gestures do not overlap.
    nextGesture_ = frame + busy + static_cast<uint64_t>(std::uniform_int_distribution<int>(3, 30)(rng_));
}

void Monkey::queueDue(uint64_t frame, double gameTime) {
    // Includes frames already past, so an event whose exact frame was missed is still sent rather
    // than kept forever.
    auto due = [frame](const Planned& p) { return p.frame <= frame; };
    for (const Planned& p : planned_) {
        if (!due(p)) continue;
        eng::eventDispatcher().queue(p.event);
        // Moves and releases carry no note, so they are queued but not listed. A gesture takes one
        // entry in the log.
        if (p.note.empty()) continue;
        char stamp[48];
        // Stamped with frame + 1 because the event is queued after this frame has run.
        std::snprintf(stamp, sizeof stamp,
                      "frame %llu (%.2f s): ", static_cast<unsigned long long>(frame + 1), gameTime);
        lastEvents_.push_back(stamp + p.note);
        if (lastEvents_.size() > kLastEvents) lastEvents_.pop_front();
    }
    // Erasing comes after the loop, which is still reading the list. remove_if keeps the remaining
    // events in their order.
    planned_.erase(std::remove_if(planned_.begin(), planned_.end(), due), planned_.end());
}

// --- the frame -------------------------------------------------------------------------------

bool Monkey::afterFrame(double gameTime, uint64_t frame) {
    // Must be taken before time_ is overwritten, as it is the time since the previous call.
    const double dt = gameTime - time_;
    frame_ = frame;
    time_ = gameTime;
    survey();
    check(gameTime, dt);
    // Stops before any more input is queued, so the last events in the report are those that led
    // up to the failure.
    if (broken()) return false;
    if (frame >= phaseEnds_ && !inGesture()) switchPhase(frame);
    if (botPlays_) {
        bot_->afterFrame(gameTime);
        return true;
    }
    // Planning comes before sending, so a gesture planned now has its first event queued in the
    // same call.
    if (planned_.empty() && frame >= nextGesture_) plan(frame);
    queueDue(frame, gameTime);
    return true;
}

void Monkey::finish(double gameTime, uint64_t frame) {
    // An earlier failure keeps its own report. Otherwise the time is updated first, so a failure
    // found here is stamped with the end of the run and summary() shows the full length.
    if (broken()) return;
    frame_ = frame;
    time_ = gameTime;
    checkStore();
}

std::string Monkey::brokenReport() const {
    char head[256];
    std::snprintf(head, sizeof head, "monkey: broken at frame %llu (%.2f s of game time), seed %u: ",
                  static_cast<unsigned long long>(brokenFrame_), brokenTime_, seed_);
    // The message is appended as a string rather than formatted into head, so a long key or value
    // is not cut at 256 characters.
    std::string out = head + broken_ + "\nmonkey: the last events, oldest first:\n";
    for (const auto& e : lastEvents_) out += "  " + e + "\n";
    return out;
}

std::string Monkey::summary() const {
    char head[256];
    std::snprintf(head, sizeof head,
                  "monkey: seed %u, %.2f s: %d taps, %d drags, %d back keys (and %d stretches of the bot, %d "
                  "games); %zu scenes visited",
                  seed_, time_, taps_, drags_, backKeys_, botStretches_, bot_->games(), order_.size());
    std::string out = head;
    // The separator starts as an opening bracket and becomes a comma after the first name, giving
    // for example " (A 2, B 1)". With no visits neither bracket is written.
    std::string sep = " (";
    for (const auto& [name, n] : visits_) {
        out += sep + name + " " + std::to_string(n);
        sep = ", ";
    }
    out += visits_.empty() ? "" : ")";
    // How deep the storm went into the play scene.
    const auto& store = eng::store();
    // These figures come from the live store, so the summary has to be made while the engine's
    // services still exist.
    char tail[160];
    std::snprintf(tail, sizeof tail, "; %d competitions, %d trophies, %d coins, guided game %s",
                  store.getInt(key::Winner_Generate), store.getInt(key::TROPHY_STORE),
                  store.getInt(key::COIN_STORE), store.getBool(key::First_Time_Hint) ? "done" : "not done");
    return out + tail;
}

eng::RunHooks monkeyHooks(std::shared_ptr<Monkey> monkey, eng::RunHooks inner) {
    // Starting from a copy keeps the other hooks of `inner` as they are. Both lambdas hold the
    // shared pointer, so the monkey lives at least as long as the hooks.
    eng::RunHooks h = inner;
    h.afterFrame = [monkey, previous = inner.afterFrame](double gameTime, uint64_t frame) {
        // If the inner hook asks to stop, the monkey does not see that frame.
        if (previous && !previous(gameTime, frame)) return false;
        return monkey->afterFrame(gameTime, frame);
    };
    h.beforeExit = [monkey, previous = inner.beforeExit] {
        // The last store check runs before the inner exit hook, so it sees the store as the run
        // left it.
        monkey->finish(eng::director().getTotalTime(), eng::director().getTotalFrames());
        if (previous) previous();
    };
    return h;
}
