// The tap-to-throw projectile: aimed by a tap through the main camera, pushed into what it
// strikes, and replaced at its start when it leaves view.
#include <gtest/gtest.h>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/rigidbody.h"
#include "engine/sphere_collider.h"
#include "engine/world.h"
#include "ride/move_topoint.h"
#include "ride_fixture.h"

using engine::GameObject;
using engine::World;
using ridetest::kStep;

namespace {

// The builder makes a fresh ball on each run, with its own collider, body and behaviour. It leaves
// the markers, speed, effect and own template unset, so whoever instantiates it must fill them in.
engine::Prefab projectileTemplate() {
    return engine::Prefab{"Ball", [](World& w) {
                              GameObject* ball = w.createObject("Ball");
                              ball->addComponent<engine::MeshRenderer>(
                                  engine::MeshKind::Sphere, engine::makeMaterial(glm::vec4(1.0f)));
                              ball->addComponent<engine::SphereCollider>(0.5f);
                              ball->addComponent<engine::Rigidbody>();
                              ball->addComponent<moveTopoint>();
                              return ball;
                          }};
}

TEST(MoveTopoint, TapThrowsItAtThePointHitAndItComesBackWhenOutOfView) {
    engine::ScopedLogCapture log;
    World world;
    ridetest::ScriptedInput input;
    // The world is handed a pointer, so the input object has to stay alive for as long as frames
    // run.
    world.setInputSource(&input);
    GameObject* eye = world.createObject("Main Camera");
    eye->tag = "MainCamera";
    eye->addComponent<engine::Camera>();
    GameObject* wall = world.createObject("Wall");
    wall->transform().localPosition = {0.0f, 0.0f, 20.0f};
    // The box is 1 thick around z 20, so its near face lies at 20 - 0.5 = 19.5. It spans x -2 to
    // 2, which leaves the ball at x 3 with radius 0.5 clear of it at the start.
    wall->addComponent<engine::BoxCollider>(glm::vec3(4.0f, 4.0f, 1.0f));
    auto* wallBody = wall->addComponent<engine::Rigidbody>();
    GameObject* start = world.createObject("Start");
    start->transform().localPosition = {3.0f, 0.0f, 5.0f};
    GameObject* end = world.createObject("End");
    end->transform().localPosition = {3.0f, 0.0f, 25.0f};

    const engine::Prefab ball = projectileTemplate();
    GameObject* thrown = nullptr;
    {
        World::BuildScope build(world);
        thrown = world.instantiate(ball, {3.0f, 0.0f, 5.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The fields are filled before any frame runs, because the journey length is worked out
        // from the two markers: z 5 to z 25 gives 20.
        auto* p = thrown->getComponent<moveTopoint>();
        p->startMarker = start;
        p->endMarker = end;
        p->speed = 10.0f;  // the 20-unit journey takes 2 s
        p->effect = engine::Prefab{"Spark", [](World& w) { return w.createObject("Spark"); }};
        p->selfTemplate = ball;
    }
    // The Ref turns false once the object is destroyed, which the end of the test relies on; the
    // plain pointer could not tell.
    engine::Ref<moveTopoint> projectile = thrown->getComponent<moveTopoint>();
    world.runFrames(2, kStep);
    EXPECT_FALSE(projectile->canUpdate);
    EXPECT_FLOAT_EQ(projectile->journeyLength, 20.0f);

    input.tap({640.0f, 360.0f});  // the screen's centre: the wall's face at z 19.5
    // The press is written in the first of these frames and the release in the second.
    world.runFrames(2, kStep);
    ASSERT_TRUE(projectile->canUpdate);
    EXPECT_NEAR(projectile->hitPos.z, 19.5f, 1e-3f);
    // The way is counted from the projectile's start, not from the tap.
    const double elapsed = world.time().time - projectile->startTime;
    // The fraction divides by the markers' 20 units, although the point hit is only about 14.8
    // away. At 0.5 s it is 0.5 * 10 / 20 = 0.25 of the way.
    const float f = static_cast<float>(elapsed * 10.0 / 20.0);
    const glm::vec3 expected =
        glm::vec3(3.0f, 0.0f, 5.0f) + (projectile->hitPos - glm::vec3(3.0f, 0.0f, 5.0f)) * f;
    EXPECT_NEAR(glm::distance(projectile->transform().position(), expected), 0.0f, 1e-3f);

    // The ball's centre reaches z 19, touching the face, after 14 / 14.5 of the way, about 1.93 s
    // from its start. The spark is therefore still younger than 0.3 s when it is looked up.
    world.advanceSeconds(2.0, kStep);
    EXPECT_TRUE(log.contains("Collision name Wall"));
    EXPECT_FALSE(projectile->canUpdate);
    EXPECT_GT(wallBody->velocity.z, 0.0f) << "pushed along the projectile's forward";
    EXPECT_NE(world.find("Spark(Clone)"), nullptr);
    world.advanceSeconds(0.35, kStep);
    EXPECT_EQ(world.find("Spark(Clone)"), nullptr) << "the hit effect lasts 0.3 s";

    // Out of view: a fresh copy waits at the start.
    projectile->transform().setPosition({0.0f, 0.0f, -30.0f});
    world.runFrames(2, kStep);
    EXPECT_FALSE(projectile);
    EXPECT_TRUE(log.contains(" destroyed BALLLLLLL  "));
    EXPECT_TRUE(log.contains("Created for time 0"));
    GameObject* copy = world.find("Ball(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(copy->getComponent<moveTopoint>()->i, 0);
    // The template carries no markers, so the old projectile must have passed its own on to the
    // copy.
    EXPECT_EQ(copy->getComponent<moveTopoint>()->startMarker.get(), start);
}

}  // namespace
