// The app-wide singleton: made once on first use, kept across scene changes, copies in later
// scenes gone at once.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "shell/persistent_singleton.h"

namespace {

// One test takes a world through two scenes: after the first is loaded, Instance() makes the
// singleton, and the second brings its own copy, which must be gone two frames later while the
// first object stays.
constexpr float kStep = 1.0f / 60.0f;

int singletons(engine::World& w) {
    return static_cast<int>(w.findObjectsOfType<PersistentSingleton>().size());
}

TEST(PersistentSingletonTest, MadeOnceKeptAcrossScenesAndCopiesRemoveThemselves) {
    engine::ScopedLogCapture log;
    engine::World world;
    // The pointer is static and outlives a world, so it is cleared before the first scene and
    // again at the end; otherwise a pointer left from another world could pass for this one's
    // object.
    PersistentSingleton::instance = nullptr;
    world.scenes().add("First", [](engine::World&) {});
    world.scenes().add("Second", [](engine::World& w) {
        w.createObject("Copy")->addComponent<PersistentSingleton>();
    });
    ASSERT_TRUE(world.loadSceneNow("First"));
    world.runFrames(1, kStep);

    PersistentSingleton* one = PersistentSingleton::Instance();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(PersistentSingleton::Instance(), one) << "asked again: the same object";
    EXPECT_EQ(singletons(world), 1);

    ASSERT_TRUE(world.loadSceneNow("Second"));
    world.runFrames(2, kStep);
    EXPECT_EQ(PersistentSingleton::instance.get(), one) << "survives the scene change";
    EXPECT_EQ(singletons(world), 1) << "the copy placed in the new scene is gone";
    EXPECT_EQ(world.find("Copy"), nullptr);
    EXPECT_EQ(log.count("This Will Get Called One Time Only, No Matter What Happens"), 1);
    PersistentSingleton::instance = nullptr;
}

}  // namespace
