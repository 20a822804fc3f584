// The harness services other tests build on: the store across a reopen and a restart, queries
// that reach pushed scenes, and two live engines.
#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace eng;

TEST(Harness, StoreSurvivesReopenAndRestart) {
    test::Harness h;
    ASSERT_FALSE(h.storePath().empty());
    h.store().setInt("Coins", 42);
    h.store().flush();
    h.reopenStore();
    EXPECT_EQ(h.store().getInt("Coins"), 42);
    h.runScene(Scene::create());
    h.restartEngine();
    EXPECT_EQ(h.runningScene(), nullptr);
    EXPECT_EQ(h.store().getInt("Coins"), 42);
}

TEST(Harness, FindsNodesInPushedScenesBeneath) {
    test::Harness h;
    Ref<Scene> a = Scene::create();
    Node* tagged = a->addChild(Node::create(), 0, 77);
    tagged->setName("deep");
    h.runScene(a);
    h.director().pushScene(Scene::create());
    h.frames(1);
    EXPECT_EQ(h.findByTag(77), tagged);
    EXPECT_EQ(h.findByName("deep"), tagged);
    EXPECT_EQ(h.findAll<Scene>().size(), 2u);
}

TEST(Harness, TwoLiveEnginesTearDownInEitherOrder) {
    auto a = std::make_unique<test::Harness>();
    a->runScene(Scene::create());
    a->runningScene()->addChild(Node::create())->schedule([](float) {}, "k", 0.1f);
    auto b = std::make_unique<test::Harness>();
    b->runScene(Scene::create());
    EXPECT_EQ(a->engine().random.uniformInt(1, 1000000), b->engine().random.uniformInt(1, 1000000));
    a.reset();  // the older one first, while the newer is current
    b->frames(2);
    b.reset();
    EXPECT_EQ(Engine::instance(), nullptr);
}
