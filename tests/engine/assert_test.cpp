// Assertions for programmer mistakes: on in every build (this suite is built with NDEBUG),
// reported with their place, and raised at the engine's misuse points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/assert.h"
#include "engine/world.h"
#include "support/throwing_asserts.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::World;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Runs what it is given in its first update, so that a mistake happens inside the frame once.
class OnUpdate : public Behaviour {
public:
    TILT_TYPE(OnUpdate)
    explicit OnUpdate(std::function<void()> action) : action_(std::move(action)) {}
    void update() override {
        if (auto action = std::exchange(action_, nullptr)) action();
    }

private:
    std::function<void()> action_;
};

class Plain : public Behaviour {
public:
    TILT_TYPE(Plain)
};

void returningHandler(const engine::AssertionFailure&) {}

void inUpdate(World& w, std::function<void()> action) {
    w.createObject("culprit")->addComponent<OnUpdate>(std::move(action));
    w.step(kStep);
}

}  // namespace

TEST(AssertDeathTest, AFailureNamesTheConditionMessageAndPlaceThenAborts) {
    EXPECT_DEATH(
        TILTRIDE_ASSERT(1 + 1 == 3, "arithmetic is off"),
        "Assertion failed: 1 \\+ 1 == 3 \\(arithmetic is off\\) at .*assert_test\\.cpp:[0-9]+");
}

TEST(AssertDeathTest, AHandlerThatReturnsStillEndsTheProgram) {
    EXPECT_DEATH(
        {
            engine::setAssertHandler(&returningHandler);
            TILTRIDE_ASSERT(false, "no way on");
        },
        "");
}

TEST(Assert, TheHandlerIsReplaceableAndAPassingCheckCallsNothing) {
    const engine::AssertHandler before = engine::setAssertHandler(&returningHandler);
    EXPECT_EQ(engine::setAssertHandler(before), &returningHandler);
    {
        ThrowingAsserts throwing;
        EXPECT_NO_THROW(TILTRIDE_ASSERT(2 > 1, "never"));
        EXPECT_THROW(TILTRIDE_ASSERT(2 < 1, "always"), AssertionThrown);
    }
    EXPECT_EQ(engine::setAssertHandler(before), before);
}

TEST(Assert, MistakesInTheEngineAreCaughtAndTheWorldGoesOn) {
    struct Case {
        const char* what;
        std::function<void(World&)> mistake;
        const char* message;  // part of the assertion's message
    };
    const Case cases[] = {
        {"stepping the world inside its own step",
         [](World& w) { inUpdate(w, [&w] { w.step(kStep); }); }, "inside the same world's step"},
        {"building a scene at once inside the step",
         [](World& w) { inUpdate(w, [&w] { w.loadSceneNow("Other"); }); }, "loadSceneNow inside"},
        {"a negative time step", [](World& w) { w.step(-kStep); }, "negative or NaN"},
        {"a NaN time step", [](World& w) { w.step(std::nanf("")); }, "negative or NaN"},
        {"adding a component to an object being destroyed",
         [](World& w) {
             GameObject* o = w.createObject("dying");
             w.destroy(o);
             o->addComponent<Plain>();
         },
         "destruction was already requested"},
        {"reading through a handle never set", [](World&) { (void)Ref<GameObject>()->name; },
         "Ref read through"},
        {"reading through a handle whose object is gone",
         [](World& w) {
             Ref<GameObject> r = w.createObject("gone");
             w.destroy(r.get());
             w.step(kStep);
             (void)r->name;
         },
         "Ref read through"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThrowingAsserts throwing;
        World w;
        w.scenes().add("Other", [](World& world) { world.createObject("other"); });
        try {
            c.mistake(w);
            ADD_FAILURE() << "no assertion";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The step that was left by the exception put the world back as it found it.
        EXPECT_EQ(World::tryGet(), &w);
        const auto frame = w.time().frameCount;
        EXPECT_NO_THROW(w.step(kStep));
        EXPECT_EQ(w.time().frameCount, frame + 1);
    }
}

TEST(Assert, WorldGetWithoutAWorldIsAMistake) {
    ASSERT_EQ(World::tryGet(), nullptr);
    ThrowingAsserts throwing;
    EXPECT_THROW(World::get(), AssertionThrown);
}

TEST(Assert, UsesThatLookAlikeAreAllowed) {
    ThrowingAsserts throwing;
    World outer;
    GameObject* o = outer.createObject("host");
    int innerFrames = 0;
    // Another world may be stepped inside a step (a tool's preview, a test inside a scene).
    o->addComponent<OnUpdate>([&] {
        World inner;
        inner.step(kStep);
        innerFrames = static_cast<int>(inner.time().frameCount);
    });
    EXPECT_NO_THROW(outer.step(kStep));
    EXPECT_EQ(innerFrames, 1);
    EXPECT_EQ(World::tryGet(), &outer);
    // An empty handle may be tested and read with get(); a time step of zero is a paused frame.
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_NO_THROW(outer.step(0));
    EXPECT_NO_THROW(outer.destroy(nullptr));
}
