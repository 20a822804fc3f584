// The bot's games do not depend on where the play scene lands in memory: a new play scene made
// at the address of the last one (as an allocator is free to do, and does depending on what else
// the run allocated, e.g. a renderer) is still a new game. This executable replaces the global
// operator new so that play scenes either always reuse one block or never do.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/host/HostJava.h"
#include "drivers/AutoplayBot.h"
#include "engine/java/HostJavaGate.h"
#include "harness/Harness.h"
#include "play/Makeup_Dressup_View.h"

namespace {

enum class Placement { Normal, SameBlock, FreshBlock };

// Blocks of exactly a play scene's size. SameBlock: one block, handed out again once it is free.
// FreshBlock: a freed block is kept until the test ends, so no two play scenes share an address.
std::atomic<Placement> gPlacement{Placement::Normal};
std::mutex gMutex;
void* gSameBlock = nullptr;
bool gSameBlockBusy = false;
std::vector<void*>* gKept = nullptr;   // freed FreshBlock blocks (allocated with malloc, not new)
std::vector<void*>* gFresh = nullptr;  // live FreshBlock blocks

void* allocate(std::size_t n) {
    if (n == sizeof(Makeup_Dressup_View) && gPlacement.load() != Placement::Normal) {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gPlacement.load() == Placement::SameBlock) {
            if (!gSameBlock) gSameBlock = std::malloc(n);
            if (gSameBlock && !gSameBlockBusy) {
                gSameBlockBusy = true;
                return gSameBlock;
            }
        } else if (gFresh) {
            void* p = std::malloc(n);
            if (p) {
                gFresh->push_back(p);
                return p;
            }
        }
    }
    return std::malloc(n ? n : 1);
}

void* allocateOrThrow(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}

void release(void* p) {
    if (!p) return;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (p == gSameBlock) {
            gSameBlockBusy = false;
            return;
        }
        if (gFresh) {
            for (auto it = gFresh->begin(); it != gFresh->end(); ++it) {
                if (*it != p) continue;
                gFresh->erase(it);
                gKept->push_back(p);
                return;
            }
        }
    }
    std::free(p);
}

// Sets the placement for one run; the kept blocks go with it.
class PlacementScope {
public:
    explicit PlacementScope(Placement p) {
        std::lock_guard<std::mutex> lock(gMutex);
        static std::vector<void*> kept, fresh;  // reserved first: no allocation under the lock later
        kept.reserve(64);
        fresh.reserve(64);
        gKept = &kept;
        gFresh = &fresh;
        gPlacement = p;
    }
    ~PlacementScope() {
        std::lock_guard<std::mutex> lock(gMutex);
        gPlacement = Placement::Normal;
        for (void* p : *gKept) std::free(p);
        gKept->clear();
    }
};

struct BotRun {
    std::vector<std::string> lines;
    std::vector<std::string> scenes;
    std::vector<const void*> views;  // the play scenes, in order
};

BotRun play(uint32_t seed, double seconds, int games, Placement placement) {
    PlacementScope scope(placement);
    BotRun run;
    eng::test::Harness h;
    installHostJava(HostJavaOptions{});
    AppDelegate app;
    EXPECT_TRUE(h.launch(app));
    AutoplayBot bot(seed);
    bot.setDeadline(seconds);
    bot.onGame = [&](const std::string& line) { run.lines.push_back(line); };
    const eng::Node* lastView = nullptr;
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && bot.games() < games; ++i) {
        h.frames(1);
        eng::hostJavaGate().advanceTo(h.time());
        bot.afterFrame(h.time());
        const auto* view = h.find<Makeup_Dressup_View>();
        if (view && view != lastView) run.views.push_back(view);
        lastView = view;
    }
    run.scenes = h.sceneHistory();
    return run;
}

}  // namespace

// Every form that pairs with the deletes below (the library's temporary buffers use nothrow).
void* operator new(std::size_t n) {
    return allocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return allocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

TEST(AutoplayBot, AGameIsNewEvenWhereItsSceneReusesTheLastOnesMemory) {
    const BotRun same = play(31, 200.0, 2, Placement::SameBlock);
    const BotRun fresh = play(31, 200.0, 2, Placement::FreshBlock);
    // The set-up did what it says: one address for both play scenes, then two.
    ASSERT_EQ(same.views.size(), 2u);
    ASSERT_EQ(fresh.views.size(), 2u);
    EXPECT_EQ(same.views[0], same.views[1]);
    EXPECT_NE(fresh.views[0], fresh.views[1]);
    // Both runs play the same two games at the same times.
    ASSERT_EQ(fresh.lines.size(), 2u);
    EXPECT_EQ(same.lines, fresh.lines);
    EXPECT_EQ(same.scenes, fresh.scenes);
}
