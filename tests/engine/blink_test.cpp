// The blink action: hidden for the first half of each blink and shown for the second, back to
// the node's own visibility at the end or when stopped.
#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

struct Fixture {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Node* node = nullptr;
    Fixture() {
        node = scene->addChild(Node::create());
        h.runScene(scene);
    }
};

}  // namespace

TEST(Blink, TwoBlinksASecond) {
    struct Step {
        int frame;  // frames since the action was run
        bool visible;
    };
    // 1 s, 2 blinks: each blink is 30 frames, hidden for the first 15.
    const Step steps[] = {{1, false},  {14, false}, {16, true}, {29, true}, {31, false},
                          {44, false}, {46, true},  {59, true}, {60, true}};
    Fixture f;
    f.node->runAction(act::blink(1.f, 2));
    int at = 0;
    for (const auto& s : steps) {
        f.h.frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(f.node->isVisible(), s.visible) << "frame " << s.frame;
    }
    EXPECT_FALSE(f.node->isRunningAction());
}

TEST(Blink, RepeatedWithoutEndKeepsBlinking) {
    Fixture f;
    f.node->runAction(act::repeatForever(act::blink(1.f, 2)));
    f.h.frames(600 + 10);
    EXPECT_FALSE(f.node->isVisible());
    f.h.frames(10);
    EXPECT_TRUE(f.node->isVisible());
    EXPECT_TRUE(f.node->isRunningAction());
}

TEST(Blink, StoppingGivesBackTheVisibilityItStartedWith) {
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible ? "started shown" : "started hidden");
        Fixture f;
        f.node->setVisible(startVisible);
        f.node->runAction(act::blink(1.f, 2));
        f.h.frames(20);
        f.node->stopAllActions();
        EXPECT_EQ(f.node->isVisible(), startVisible);
    }
}
