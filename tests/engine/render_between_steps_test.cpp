// Frames drawn between the fixed steps: each object shown part of the way from where the step
// before the last left it to where the last one did, put back exactly after the drawing, and a
// run's steps the same whether or not frames are drawn between them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "tests/support/throwing_asserts.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Moves its object along x by `speed` a step; at step `leapAt` it jumps far ahead.
class Mover : public engine::Behaviour {
public:
    TILT_TYPE(Mover)
    float speed = 1.0f;
    int leapAt = -1;
    int steps = 0;
    void update() override {
        ++steps;
        transform().localPosition.x += steps == leapAt ? 500.0f : speed;
        transform().rotate({0.0f, 3.0f, 0.0f});
    }
};

// Records where each object of interest is drawn.
struct Recorder : engine::FrameRenderer {
    std::vector<engine::GameObject*> watched;
    std::vector<glm::vec3> seen;
    void render(engine::World&) override {
        for (engine::GameObject* o : watched) seen.push_back(o->transform().position());
    }
};

TEST(RenderBetweenSteps, ObjectsAreDrawnBetweenTheLastTwoStepsAndPutBackExactly) {
    engine::World world;
    world.keepPreviousPoses(true);
    engine::GameObject* parent = world.createObject("Parent");
    parent->addComponent<Mover>()->speed = 2.0f;
    engine::GameObject* child = world.createObject("Child", &parent->transform());
    child->transform().localPosition = {0.0f, 1.0f, 0.0f};
    engine::GameObject* still = world.createObject("Still");
    still->transform().localPosition = {5.0f, 0.0f, 0.0f};
    world.runFrames(3, kStep);  // the parent at x 4 after the second step, 6 after the third

    const glm::vec3 parentAt = parent->transform().localPosition;
    const glm::quat turned = parent->transform().localRotation;
    Recorder r;
    r.watched = {parent, child, still};
    struct Case {
        float alpha;
        float x;  // the parent's, and so the child's
    };
    for (Case c : {Case{0.0f, 4.0f}, Case{0.25f, 4.5f}, Case{1.0f, 6.0f}, Case{7.0f, 6.0f}}) {
        SCOPED_TRACE(c.alpha);
        r.seen.clear();
        world.renderBetweenSteps(r, c.alpha);
        ASSERT_EQ(r.seen.size(), 3u);
        EXPECT_NEAR(r.seen[0].x, c.x, 1e-4f);
        EXPECT_NEAR(r.seen[1].x, c.x, 1e-3f) << "a child goes with its drawn parent";
        EXPECT_EQ(r.seen[2], glm::vec3(5.0f, 0.0f, 0.0f));
        // Bit for bit as the step left it.
        EXPECT_EQ(parent->transform().localPosition, parentAt);
        EXPECT_EQ(parent->transform().localRotation, turned);
    }
}

TEST(RenderBetweenSteps, ALeapAndAnObjectMadeInTheLastStepAreDrawnWhereTheyAre) {
    engine::World world;
    world.keepPreviousPoses(true);
    engine::GameObject* leaper = world.createObject("Leaper");
    leaper->addComponent<Mover>()->leapAt = 3;
    world.runFrames(3, kStep);
    engine::GameObject* fresh = world.createObject("Fresh");
    fresh->transform().localPosition = {9.0f, 0.0f, 0.0f};
    Recorder r;
    r.watched = {leaper, fresh};
    world.renderBetweenSteps(r, 0.5f);
    EXPECT_EQ(r.seen[0].x, leaper->transform().localPosition.x) << "a leap is not shown flying";
    EXPECT_EQ(r.seen[1].x, 9.0f);

    // Off (headless runs), every frame shows the last step.
    engine::World plain;
    engine::GameObject* mover = plain.createObject("Mover");
    mover->addComponent<Mover>();
    plain.runFrames(3, kStep);
    Recorder p;
    p.watched = {mover};
    plain.renderBetweenSteps(p, 0.5f);
    EXPECT_EQ(p.seen[0].x, mover->transform().localPosition.x);
}

TEST(RenderBetweenSteps, DrawingBetweenStepsChangesNothingTheStepsDo) {
    auto run = [](bool drawBetween) {
        engine::World world;
        world.keepPreviousPoses(drawBetween);
        engine::GameObject* o = world.createObject("Mover");
        o->addComponent<Mover>()->speed = 0.37f;
        Recorder r;
        r.watched = {o};
        for (int i = 0; i < 30; ++i) {
            world.step(kStep);
            if (drawBetween)
                for (float a : {0.2f, 0.6f, 0.9f}) world.renderBetweenSteps(r, a);
        }
        return world.dump().dump();
    };
    EXPECT_EQ(run(false), run(true));
}

TEST(RenderBetweenSteps, IsRefusedInsideTheStep) {
    ThrowingAsserts asserts;
    engine::World world;
    struct Inner : engine::Behaviour {
        TILT_TYPE(Inner)
        Recorder r;
        void update() override { world().renderBetweenSteps(r, 0.5f); }
    };
    world.createObject("Inner")->addComponent<Inner>();
    EXPECT_THROW(world.runFrames(2, kStep), AssertionThrown);
}

}  // namespace
