// The chase camera's modes and motion, the sky that follows it, and the small cosmetic
// behaviours of the ride.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/rigidbody.h"
#include "ride/rigid_speed.h"
#include "ride/rock_rotate.h"
#include "ride/scroll_uv.h"
#include "ride/sky_follow.h"
#include "ride/spin.h"
#include "ride/test.h"
#include "ride/uvscro.h"
#include "ride_fixture.h"

using engine::GameObject;
using ridetest::kStep;
using ridetest::RideFixture;

namespace {

// Covers what follows or decorates the ride, in two groups. The camera tests load the full
// gameplay scene and compare the camera with the bike and the sky while riding, switching modes
// and crashing. The cosmetic tests use a bare world holding only the objects they create, so each
// behaviour runs without the ride around it. Both advance by the fixed step, which is what lets
// angles, offsets and glide lengths be worked out beforehand.
class CameraTest : public RideFixture {
protected:
    // Relies on the first-person view being the bike's first child; reordering the bike's children
    // would break these tests.
    GameObject* firstPersonView() { return &bike()->transform().child(0)->gameObject(); }
    engine::Camera* mainCamera() {
        return chaseCamera()->gameObject().getComponent<engine::Camera>();
    }
    // The key is held for one step and released for another, so that the next call counts as a new
    // press.
    void pressC() {
        input.press("c");
        step();
        input.release("c");
        step();
    }
};

TEST_F(CameraTest, CameraButtonCyclesTheModes) {
    struct Mode {
        int index;
        bool inner;
    };
    // Mode 1 is the inner view in both tables. With three modes the index runs 0, 1, 2, 0, 1; with
    // two it runs 0, 1, 0, 1.
    const struct {
        int modes;
        std::vector<Mode> cycle;
    } tables[] = {
        {3, {{1, true}, {2, false}, {0, false}, {1, true}}},
        {2, {{1, true}, {0, false}, {1, true}}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.modes);
        load(0, 0, false);
        BIKECamera* cam = chaseCamera();
        // Offsets and rotations are looked up by the same mode index, so both tables are cut to
        // the same length.
        cam->OffectTypes.resize(static_cast<std::size_t>(t.modes));
        cam->camRotations.resize(static_cast<std::size_t>(t.modes));
        // Until the first change the scene's own state holds: chase view, camera on.
        EXPECT_EQ(cam->camIndex, 0);
        EXPECT_FALSE(firstPersonView()->activeSelf());
        EXPECT_TRUE(mainCamera()->enabled());
        for (const Mode& m : t.cycle) {
            pressC();
            EXPECT_EQ(cam->camIndex, m.index);
            EXPECT_EQ(cam->isInnerCamera, m.inner);
            EXPECT_EQ(firstPersonView()->activeSelf(), m.inner);
            // The main camera and the first-person view swap: exactly one of them is on in every
            // mode.
            EXPECT_EQ(mainCamera()->enabled(), !m.inner);
            EXPECT_EQ(bike()->navCam->activeSelf(), m.inner)
                << "the navigation screen shows in first person";
        }
    }
}

TEST_F(CameraTest, CameraFollowsOnlyAlongTheRoad) {
    load(0, 0, false);
    BIKECamera* cam = chaseCamera();
    input.tilt(0.8f);
    for (int i = 0; i < 4; ++i) {
        seconds(0.25);
        const glm::vec3 bikeAt = bike()->transform().position();
        const glm::vec3 at = cam->transform().position();
        // Sideways and in height the camera sits at the bare offset, whatever the bike does; only
        // z adds the bike's position.
        EXPECT_FLOAT_EQ(at.x, cam->OffectTypes[0].x);
        EXPECT_FLOAT_EQ(at.y, cam->OffectTypes[0].y);
        EXPECT_NEAR(at.z, bikeAt.z + cam->OffectTypes[0].z, 1e-3f);
        const glm::vec3 e = cam->transform().eulerAngles();
        EXPECT_NEAR(e.x, cam->camRotations[0].x, 1e-3f);
        // The remainder folds an angle such as 359.999 to just below 0, so a tiny negative yaw
        // still passes.
        EXPECT_NEAR(std::remainder(e.y, 360.0f), 0.0f, 1e-3f);
    }
    // Without real sideways movement the fixed x checked above would prove nothing.
    EXPECT_GT(bike()->transform().position().x, 1.0f) << "the bike did weave";
    EXPECT_EQ(BIKECamera::Static.get(), cam);
}

TEST_F(CameraTest, AfterTheCrashTheCameraGlidesForAMomentAndTheSkyFreezes) {
    load(0, 0, false);
    GameObject* sky = world.find("Sky");
    ASSERT_NE(sky, nullptr);
    seconds(0.5);
    EXPECT_NEAR(sky->transform().position().z, chaseCamera()->transform().position().z + 950.0f,
                1e-2f);
    ASSERT_TRUE(crashIntoVan());
    const glm::vec3 skyAt = sky->transform().position();
    seconds(0.7);  // past the 0.6 s shake
    BIKECamera* cam = chaseCamera();
    EXPECT_EQ(cam->speed, 0.0f);
    EXPECT_TRUE(cam->justOnce);
    const glm::vec3 stopped = cam->transform().position();
    seconds(1);
    // A second reading a full second later shows that the glide has ended and is not merely slow.
    EXPECT_EQ(cam->transform().position(), stopped);
    EXPECT_EQ(sky->transform().position(), skyAt);
    // It glided about 0.4 s of frames at 0.2 units a frame along its view.
    const float bikeZ = bike()->transform().position().z;
    // Subtracting the bike's position and the normal offset leaves only what the camera moved
    // after it stopped following.
    const float glided = stopped.z - (bikeZ + cam->OffectTypes[0].z);
    // 24 frames * 0.2 is 4.8 units along the view; the cosine of the downward pitch gives the
    // share along z. The 0.5 allows for two or three frames more or less.
    EXPECT_NEAR(glided, 0.2f * 24.0f * std::cos(glm::radians(cam->camRotations[0].x)), 0.5f);
}

// [Cosmetics] --------------------------------------------------------------------------------

class CosmeticsTest : public ::testing::Test {
protected:
    void step(int frames = 1) { world.runFrames(frames, kStep); }
    void seconds(double s) { world.advanceSeconds(s, kStep); }
    engine::World world;
};

TEST_F(CosmeticsTest, RockTurnsOnceInStepsOfTenAndLetsGo) {
    world.random().setSeed(3);
    // Twenty rocks on a fixed seed give a spread of angles that is the same on every run.
    for (int i = 0; i < 20; ++i) world.createObject("Rock")->addComponent<rockRotate>();
    step(2);
    for (auto& o : world.objects()) {
        // The component must be gone after its single turn, or the rock would keep a script it no
        // longer needs.
        EXPECT_EQ(o->getComponent<rockRotate>(), nullptr);
        const float yaw = o->transform().eulerAngles().y;
        // The remainder is the distance to the nearest multiple of 10, so 39.999 and 40.001 both
        // pass.
        EXPECT_NEAR(std::remainder(yaw, 10.0f), 0.0f, 1e-2f) << yaw;
    }
}

TEST_F(CosmeticsTest, SpinTurnsTheParentAndKeepsTheChildUpright) {
    GameObject* sign = world.createObject("Sign");
    GameObject* label = world.createObject("Label", &sign->transform());
    label->transform().localRotation = engine::quatFromEuler({0.0f, 30.0f, 0.0f});
    auto* spin = sign->addComponent<Spin>();
    spin->y = 1.0f;
    step();
    seconds(1);
    // A rate of 1 gives 50 degrees a second. The extra step before the second adds at most 50 /
    // 60, about 0.83 degrees, which the tolerance of 1 covers.
    EXPECT_NEAR(std::remainder(sign->transform().eulerAngles().y - 50.0f, 360.0f), 0.0f, 1.0f);
    // The child is read in world space: its yaw stays at 30 although the parent has turned by
    // about 50 under it.
    EXPECT_NEAR(label->transform().eulerAngles().y, 30.0f, 1e-2f);
}

TEST_F(CosmeticsTest, ScrollersMoveTextureOffsetsAndKeepCountingWhileHidden) {
    // Both renderers start from one material, so a scroller that wrote to it directly would move
    // the other strip too.
    auto shared = engine::makeMaterial(glm::vec4(1.0f));
    GameObject* strip = world.createObject("Strip");
    auto* stripRenderer =
        strip->addComponent<engine::MeshRenderer>(engine::MeshKind::Plane, shared);
    strip->addComponent<scrollUv>()->uvAnimationRate = {0.0f, 2.0f};
    GameObject* road = world.createObject("Road");
    auto* roadRenderer = road->addComponent<engine::MeshRenderer>(engine::MeshKind::Plane, shared);
    auto* scroller = road->addComponent<uvscro>();
    scroller->uvAnimationRate2 = {0.5f, 0.0f};
    step();
    seconds(1);
    // One step plus one second have passed: at 2 a second the offset is 2 * (1 + kStep).
    EXPECT_NEAR(stripRenderer->material().textureOffset().y, 2.0f * (1.0f + kStep), 1e-3f);
    EXPECT_EQ(shared->textureOffset(), glm::vec2(0.0f)) << "the shared material is left alone";
    // Both names are the main texture: the second offset is the one that shows.
    EXPECT_NEAR(roadRenderer->material().textureOffset().x, 0.5f * (1.0f + kStep), 1e-3f);

    roadRenderer->setEnabled(false);
    seconds(1);
    const float hidden = roadRenderer->material().textureOffset().x;
    // The component's own count goes on while the renderer is off, now 0.5 * (2 + kStep).
    EXPECT_NEAR(scroller->uvOffset2.x, 0.5f * (2.0f + kStep), 1e-3f);
    roadRenderer->setEnabled(true);
    step();
    // The material was not moved while hidden, so the first visible frame jumps by the missed half
    // second's worth of offset, about 0.5.
    EXPECT_GT(roadRenderer->material().textureOffset().x, hidden + 0.4f);
}

TEST_F(CosmeticsTest, NeedleFollowsTheVerticalSpeed) {
    GameObject* body = world.createObject("Body");
    auto* rb = body->addComponent<engine::Rigidbody>();
    rb->velocity = {0.0f, 25.0f, 0.0f};
    GameObject* needle = world.createObject("Needle");
    body->addComponent<rigidSpeed>()->needle = needle;
    step(2);
    // The needle takes the vertical speed as degrees one to one: 25 units a second turn it to 25.
    EXPECT_NEAR(needle->transform().eulerAngles().z, 25.0f, 1e-2f);
}

TEST_F(CosmeticsTest, UpArrowTipsTheObjectForwardAndBack) {
    GameObject* tipped = world.createObject("Tipped");
    world.createObject("Tipper")->addComponent<test>()->gb = tipped;
    ridetest::ScriptedInput in;
    world.setInputSource(&in);
    step();
    in.press("up");
    step();
    step(30);  // the tip takes 0.5 s; its completion starts the way back
    // The tip goes to -30, which reads back as 330; adding 30 and folding by 360 brings it to 0.
    EXPECT_NEAR(std::remainder(tipped->transform().eulerAngles().x + 30.0f, 360.0f), 0.0f, 1e-2f);
    // The way back also takes 30 steps, with one more for the handover between the two moves.
    step(31);
    EXPECT_NEAR(std::remainder(tipped->transform().eulerAngles().x, 360.0f), 0.0f, 1e-2f);
}

}  // namespace
