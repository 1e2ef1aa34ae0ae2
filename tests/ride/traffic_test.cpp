// Traffic vehicles, the one-heavy-vehicle rule, close calls and the leapfrogging road, each on
// a small stage of its own or on the gameplay scene, driven through the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/headless_audio_device.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/rigidbody.h"
#include "ride/close_call.h"
#include "ride/traffic_car.h"
#include "ride_fixture.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using ridetest::kStep;
using ridetest::RideFixture;

namespace {

// A camera at the origin looking down the road, so that what lies ahead is in view.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ridetest::resetRideStatics();
        GameObject* eye = world.createObject("Main Camera");
        eye->tag = "MainCamera";
        eye->addComponent<engine::Camera>();
    }
    void step(int frames = 1) { world.runFrames(frames, kStep); }
    void seconds(double s) { world.advanceSeconds(s, kStep); }

    // A vehicle as the traffic templates make it; `driven` false leaves out the trafficCar
    // behaviour (a heavy vehicle's own rule alone).
    GameObject* vehicle(const std::string& name, glm::vec3 at, bool heavy = false,
                        bool driven = true) {
        engine::World::BuildScope build(world);
        GameObject* o = world.createObject(name);
        o->tag = "trafficCar";
        o->transform().localPosition = at;
        o->addComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                              engine::makeMaterial(glm::vec4(1.0f)));
        o->addComponent<BoxCollider>(glm::vec3(2.0f, 1.5f, 4.0f));
        if (driven)
            o->addComponent<trafficCar>();
        else
            o->addComponent<Rigidbody>();
        if (heavy) o->addComponent<JustOneHeavyVechileOnScene>();
        return o;
    }

    engine::ScopedLogCapture log;
    engine::World world;
};

TEST_F(StageTest, VehiclesDriveAlongTheirOwnAxisAndStopOnRequest) {
    GameObject* car = vehicle("Car", {0.0f, 0.0f, 20.0f});
    car->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    car->getComponent<trafficCar>()->speed = 6.0f;
    step();
    EXPECT_EQ(car->getComponent<Rigidbody>()->constraints, engine::RigidbodyConstraints::FreezeAll);
    seconds(1);
    EXPECT_NEAR(car->transform().position().x, 6.0f, 0.15f);
    EXPECT_NEAR(car->transform().position().z, 20.0f, 1e-3f);
    EXPECT_EQ(car->sendMessage("StopCar"), 1);
    const glm::vec3 stopped = car->transform().position();
    seconds(1);
    EXPECT_EQ(car->transform().position(), stopped);
}

TEST_F(StageTest, TrafficThatTouchesTrafficDestroysItself) {
    engine::Ref<GameObject> a = vehicle("CarA", {0.0f, 0.0f, 20.0f});
    engine::Ref<GameObject> b = vehicle("CarB", {0.5f, 0.0f, 21.0f});
    engine::Ref<GameObject> apart = vehicle("CarC", {8.0f, 0.0f, 20.0f});
    step(2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(apart);
}

TEST_F(StageTest, VehiclesGoOnlyOnceOutOfViewBehindTheBike) {
    struct Case {
        const char* name;
        bool heavy;
        float bikeZ;     // the bike's recorded position when the vehicle leaves view
        glm::vec3 goes;  // where the vehicle goes out of view
        bool destroyed;
        double after;  // seconds from leaving view to its removal
    };
    const Case cases[] = {
        {"behind the bike", false, 30.0f, {0.0f, 0.0f, -50.0f}, true, 0.5},
        {"ahead of the bike", false, 0.0f, {600.0f, 0.0f, 20.0f}, false, 0},
        // The heavy-vehicle rule on its own waits 1 s (beside trafficCar its 0.5 s comes first).
        {"heavy, behind", true, 30.0f, {0.0f, 0.0f, -50.0f}, true, 1.0},
        {"heavy, ahead", true, 0.0f, {600.0f, 0.0f, 20.0f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false;
        playerBIKEControl::thisPosition = {0.0f, 0.0f, c.bikeZ};
        engine::Ref<GameObject> car = vehicle("Car", {0.0f, 0.0f, 20.0f}, c.heavy, !c.heavy);
        step(2);
        ASSERT_TRUE(car);
        car->transform().setPosition(c.goes);
        step();  // the frame it leaves view
        seconds(c.destroyed ? c.after - 0.05 : 2.0);
        EXPECT_TRUE(car);
        if (c.heavy) {
            EXPECT_EQ(JustOneHeavyVechileOnScene::isHeavyVechileOnScene, !c.destroyed);
        }
        if (!c.destroyed) {
            world.destroy(car.get());
            step();
            continue;
        }
        seconds(0.1);
        EXPECT_FALSE(car);
    }
}

TEST_F(StageTest, OnlyOneHeavyVehicleAtATime) {
    playerBIKEControl::thisPosition = {0.0f, 0.0f, 0.0f};
    engine::Ref<GameObject> first = vehicle("Bus", {2.5f, 0.0f, 30.0f}, true);
    step();
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    engine::Ref<GameObject> second = vehicle("Truck", {-7.5f, 0.0f, 60.0f}, true);
    step();
    EXPECT_FALSE(second) << "a second heavy vehicle removes itself on its first frame";

    // The first drops behind the bike and out of view: the road is free again.
    playerBIKEControl::thisPosition = {0.0f, 0.0f, 100.0f};
    first->transform().setPosition({2.5f, 0.0f, -40.0f});
    step();
    EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    engine::Ref<GameObject> third = vehicle("Tanker", {-2.5f, 0.0f, 130.0f}, true);
    step();
    EXPECT_TRUE(third);
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);

    // A heavy vehicle that goes another way (traffic, the end of the scene) frees the road too.
    world.destroy(third.get());
    step();
    EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    engine::Ref<GameObject> fourth = vehicle("Bus", {2.5f, 0.0f, 160.0f}, true);
    step();
    EXPECT_TRUE(fourth);
}

TEST_F(StageTest, CloseCallsCountPassesOfMoreThanTenUnits) {
    GameObject* volume = world.createObject("CloseCallVolume");
    volume->addComponent<BoxCollider>(glm::vec3(3.0f, 2.0f, 10.0f), true);  // z from -5 to 5
    volume->addComponent<CloseCall>();
    GameObject* rider = world.createObject("Rider");
    rider->tag = "Player";
    rider->transform().localPosition = {0.0f, 0.0f, -30.0f};
    auto* body = rider->addComponent<Rigidbody>();
    rider->addComponent<BoxCollider>(glm::vec3(0.5f));
    step();
    EXPECT_TRUE(log.contains("Close Call script attached to : CloseCallVolume"));

    struct Pass {
        float exitZ;  // enters at z -4, leaves here: the pass is |exitZ + 4| long
        float tankBefore, tankAfter;
    };
    const Pass passes[] = {
        {6.0f, 50.0f, 50.0f},    // exactly 10: nothing
        {6.01f, 50.0f, 55.0f},   // 10.01: a close call
        {8.0f, 99.0f, 104.0f},   // not capped after adding
        {8.0f, 100.0f, 100.0f},  // a full tank stays full
        {-7.0f, 20.0f, 20.0f},   // backed out after 3
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.exitZ);
        NitrousIndicator::NitrousCount = p.tankBefore;
        body->setPosition({0.0f, 0.0f, -30.0f});
        step();
        body->setPosition({0.0f, 0.0f, -4.0f});
        step();
        body->setPosition({0.0f, 0.0f, p.exitZ});
        step();
        EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, p.tankAfter);
    }
    EXPECT_EQ(log.count("other Rider this CloseCallVolume distance 10"), 1);
    EXPECT_EQ(log.count("other Rider this CloseCallVolume distance 10.01"), 1);

    // Every long pass counts, also through the same volume again.
    NitrousIndicator::NitrousCount = 10.0f;
    for (int pass = 0; pass < 2; ++pass) {
        body->setPosition({0.0f, 0.0f, -30.0f});
        step();
        body->setPosition({0.0f, 0.0f, -4.0f});
        step();
        body->setPosition({0.0f, 0.0f, 8.0f});
        step();
    }
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 20.0f);
}

// A pass that counts is heard beside the vehicle: its whoosh and the horn where there is one,
// placed in the world; one that does not count is silent.
TEST_F(StageTest, ACountedPassIsHeardBesideTheVehicle) {
    GameObject* volume = world.createObject("CloseCallVolume");
    volume->transform().localPosition = {3.0f, 0.0f, 0.0f};
    volume->addComponent<BoxCollider>(glm::vec3(3.0f, 2.0f, 10.0f), true);
    auto* call = volume->addComponent<CloseCall>();
    auto placed = [&](const char* clip) {
        auto* s = volume->addComponent<engine::AudioSource>();
        s->clip = world.audio().clip(clip);
        s->playOnAwake = false;
        s->spatialBlend = 1.0f;
        return s;
    };
    call->passSound = placed("nearMiss");
    call->hornSound = placed("horn");
    GameObject* rider = world.createObject("Rider");
    rider->tag = "Player";
    auto* body = rider->addComponent<Rigidbody>();
    rider->addComponent<BoxCollider>(glm::vec3(0.5f));
    engine::HeadlessAudioDevice& device = *world.audio().headless();
    for (const float exitZ : {6.0f, 8.0f}) {
        SCOPED_TRACE(exitZ);
        for (const float z : {-30.0f, -4.0f, exitZ}) {
            body->setPosition({3.0f, 0.0f, z});
            step();
        }
    }
    EXPECT_EQ(device.timesPlayed("nearMiss"), 1) << "only the pass that counted";
    EXPECT_EQ(device.timesPlayed("horn"), 1);
    EXPECT_GT(device.played().back().pan, 0.5f) << "on the vehicle's side, the right";
}

class RoadTest : public RideFixture {};

// Each vehicle's engine is heard from its side of the chase camera, waits while the ride is
// paused and falls quiet after the crash.
TEST_F(RoadTest, TrafficIsHeardWhereItIsAndFallsQuietAfterTheCrash) {
    load(0, 0, false);
    engine::GameObject* van = nullptr;
    {
        engine::World::BuildScope build(world);
        van = world.instantiate(controller()->trafficCars[3]);
        van->transform().setPosition(bike()->transform().position() + glm::vec3(5.0f, 0.0f, 25.0f));
    }
    step();
    engine::AudioSource* hum = van->getComponent<engine::AudioSource>();
    ASSERT_TRUE(hum && hum->isPlaying() && hum->loop);
    EXPECT_EQ(hum->spatialBlend, 1.0f);
    engine::HeadlessAudioDevice& device = *world.audio().headless();
    engine::VoiceId voice = 0;
    for (const auto& p : device.played())
        if (p.clip == hum->clip->name) voice = p.voice;
    EXPECT_GT(device.panOf(voice), 0.05f) << "on the right";
    EXPECT_LT(device.volumeOf(voice), hum->volume) << "fainter than close by";

    world.setTimeScale(0);
    step();
    EXPECT_FALSE(hum->isPlaying());
    world.setTimeScale(1);
    step();
    EXPECT_TRUE(hum->isPlaying());

    ASSERT_TRUE(crashIntoVan());
    seconds(2.0);
    EXPECT_EQ(hum->volume, 0.0f);
}

TEST_F(RoadTest, SegmentsLeapfrogAheadOfTheBikeAndNamesStartAgainEachRun) {
    load(0, 0, false);
    engine::Ref<GameObject> a = world.find("HillEnvRoadA");
    engine::Ref<GameObject> c = world.find("HillEnvRoadC");
    ASSERT_TRUE(a && c);
    // Riding into the first segment puts the second where it already lies, right ahead.
    engine::Ref<GameObject> second = world.find("road1");
    ASSERT_TRUE(second);
    EXPECT_EQ(RoadGenerator::roadBlockCount, 2);
    EXPECT_FLOAT_EQ(second->transform().position().z, 400.0f);

    ghostRider();
    input.press("w");
    ASSERT_TRUE(stepUntil([&] { return bike()->transform().position().z > 402.0f; }, 20));
    step();
    EXPECT_EQ(c->name, "road2");
    EXPECT_FLOAT_EQ(c->transform().position().z, 900.0f);
    // Into the third: the first, two behind, goes to the far end.
    EXPECT_FLOAT_EQ(a->transform().position().z, -100.0f);
    ASSERT_TRUE(stepUntil([&] { return bike()->transform().position().z > 902.0f; }, 20));
    step();
    EXPECT_EQ(a->name, "road3");
    EXPECT_FLOAT_EQ(a->transform().position().z, 1400.0f);

    // The next run counts from 1 again, as the first run of a process does.
    load(0, 0, false);
    EXPECT_NE(world.find("road1"), nullptr);
    EXPECT_EQ(world.find("road4"), nullptr);
}

// Whatever the view, the road is there from a margin behind the camera to far ahead of the
// bike at every frame of a ride through several leapfrogs, in both environments.
TEST_F(RoadTest, RoadCoversTheCameraAndTheBikeAtEveryFrame) {
    constexpr float kBehindCamera = 10.0f;
    constexpr float kAhead = 450.0f;  // the fog hides the rest
    const struct {
        int env;
        int cameraChanges;  // 0: the low chase view, 2: the high one that trails furthest
    } cases[] = {{0, 0}, {1, 2}};
    for (const auto& c : cases) {
        load(0, c.env, false);  // no run begun, no throttle: no traffic, floor speed
        for (int i = 0; i < c.cameraChanges; ++i) chaseCamera()->ChangeCamera();
        const engine::Transform& eye = chaseCamera()->transform();
        const engine::Transform& rider = bike()->transform();
        int frames = 0;
        while (rider.position().z < 1700.0f && frames < 60 * 200) {
            step();
            ++frames;
            std::vector<std::pair<float, float>> spans;
            for (RoadGenerator* r : world.findObjectsOfType<RoadGenerator>()) {
                const float z = r->transform().position().z;
                spans.emplace_back(z, z + r->BlockDistance);
            }
            std::sort(spans.begin(), spans.end());
            // The stretch from behind the camera on must be covered without a gap.
            float reach = eye.position().z - kBehindCamera;
            for (const auto& [from, to] : spans)
                if (from <= reach) reach = std::max(reach, to);
            ASSERT_GE(reach, rider.position().z + kAhead)
                << "env " << c.env << " frame " << frames << " bike z " << rider.position().z
                << " camera z " << eye.position().z;
        }
        EXPECT_GE(rider.position().z, 1700.0f) << "three leapfrogs";
        EXPECT_FALSE(GamePlayController::isGameEnded);
    }
}

TEST_F(RoadTest, SegmentEnteredTwiceWithinHalfASecondMovesItsPartnerOnce) {
    load(0, 0, false);
    EXPECT_EQ(RoadGenerator::roadBlockCount, 2);
    Rigidbody* body = bike()->gameObject().getComponent<Rigidbody>();
    auto outAndBack = [&] {
        const glm::vec3 at = body->position();
        body->setPosition({at.x, 0.0f, -300.0f});
        step();
        body->setPosition(at);
        step();
    };
    outAndBack();
    EXPECT_EQ(RoadGenerator::roadBlockCount, 2) << "disarmed";
    seconds(0.5);
    outAndBack();
    EXPECT_EQ(RoadGenerator::roadBlockCount, 3) << "armed again";

    // A crash within the half second drops the pending re-arm: the segment stays disarmed.
    ASSERT_TRUE(crashIntoVan(3.5f));
    seconds(1);
    EXPECT_TRUE(world.find("HillEnvRoadA")->getComponent<RoadGenerator>()->justOnce);
}

}  // namespace
