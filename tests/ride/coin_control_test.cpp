// Coins: counted at the touch, flown into the bike with a sound, blown up to the magnet's
// 11-unit volume while it runs and restored after, and cleared off the road at the crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio.h"
#include "engine/box_collider.h"
#include "engine/headless_audio_device.h"
#include "ride/ride_fixture.h"
#include "ride/bus_sound_controller.h"
#include "ride/coin_control.h"
#include "scenes/gameplay_pickups.h"
#include "scenes/gameplay_sounds.h"

using engine::GameObject;
using ridetest::RideFixture;

namespace {

constexpr float kOwnSize = 1.5f;  // the scene's coin volume
constexpr float kStep = ridetest::kStep;

int coinSounds(engine::World& w) {
    return w.audio().headless()->timesPlayed(scenes::clips::kCoinCollect);
}

// [On the gameplay scene] -------------------------------------------------------------------

class CoinRide : public RideFixture {
protected:
    // The spare group: a line of ten coins, 5 units apart, `side` units right of the bike's line
    // and starting `ahead` units in front of it.
    GameObject* coinLine(float side, float ahead) {
        const glm::vec3 at = bike()->transform().position() + glm::vec3(side + 6.25f, 1.0f, ahead);
        engine::World::BuildScope build(world);
        GameObject* group = world.instantiate(controller()->coinsParent.back());
        group->transform().setPosition(at);
        return group;
    }
    GameObject* pickup(int index, float ahead) {
        const glm::vec3 at = bike()->transform().position() + glm::vec3(0.0f, 2.5f, ahead);
        engine::World::BuildScope build(world);
        GameObject* o = world.instantiate(controller()->powerPickups[index]);
        o->transform().setPosition(at);
        return o;
    }
};

// The traffic line pays most where it is risky: when it lands, its coins move across to run
// beside the vehicle it would pass, on the road's middle side; with none in reach they stay.
TEST_F(CoinRide, TheTrafficLineRunsItsCoinsBesideTheVehicleItWouldPass) {
    load(0, 0, false);
    const auto trafficLine = static_cast<std::size_t>(scenes::CoinPattern::TrafficLine);
    const struct {
        const char* what;
        float carX, carAhead;  // from the group's start; no car when carAhead < 0
        float coinsX;
    } cases[] = {
        {"a car in the right lane", 6.3f, 60.0f, 6.3f - 2.3f},
        {"a car in the left lane", -3.7f, 30.0f, -3.7f + 2.3f},
        {"a car far past the line", 6.3f, 400.0f, 0.0f},
        {"a car behind it", 6.3f, -20.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float z = bike()->transform().position().z + 80.0f;
        GameObject* car = world.createObject("Car");
        car->tag = "trafficCar";
        car->transform().setPosition({c.carX, 0.0f, z + c.carAhead});
        GameObject* group = nullptr;
        {
            engine::World::BuildScope build(world);
            group = world.instantiate(controller()->coinsParent[trafficLine]);
            group->transform().setPosition({6.25f, 1.0f, z});  // its coins on the centre line
        }
        world.runFrames(1, kStep);
        ASSERT_EQ(group->transform().childCount(), 40u);
        for (engine::Transform* coin : group->transform().children())
            EXPECT_NEAR(coin->position().x, c.coinsX, 1e-4f);
        world.destroy(group);
        world.destroy(car);
        world.runFrames(1, kStep);
    }
}

TEST_F(CoinRide, ACoinIsCountedAtTheTouchThenFliesInAndSoundsAgain) {
    load(0, 0, false);
    coinLine(0.0f, 20.0f);
    ASSERT_TRUE(stepUntil([] { return GamePlayController::collectedCoinsCounts == 1; }, 5));
    // Counted and heard at the touch; the coin itself is still on its way.
    EXPECT_EQ(countTagged("coin"), 10);
    EXPECT_EQ(coinSounds(world), 1);
    ASSERT_TRUE(stepUntil([&] { return countTagged("coin") == 9; }, 0.5));
    EXPECT_EQ(coinSounds(world), 2) << "the arrival sounds once more";
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 1) << "the arrival counts nothing";

    ASSERT_TRUE(stepUntil([&] { return countTagged("coin") == 0; }, 10));
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10);
    EXPECT_EQ(coinSounds(world), 20);
}

TEST_F(CoinRide, TheMagnetPullsCoinsFromTheSideForItsTimeOnly) {
    // A line 4 units to the side passes the bike's volume by; the magnet's reaches it.
    const struct {
        const char* name;
        bool magnet;
        int collected;
    } cases[] = {{"no magnet", false, 0}, {"magnet", true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ridetest::resetRideStatics();
        load(0, 0, false);
        if (c.magnet) {
            pickup(0, 5.0f);
            ASSERT_TRUE(stepUntil([] { return coinControl::isONMagetPower; }, 2));
        }
        GameObject* line = coinLine(4.0f, 15.0f);
        if (c.magnet) {
            for (auto* coin : line->getComponentsInChildren<coinControl>())
                EXPECT_EQ(coin->box->size, glm::vec3(coinControl::kMagnetSize));
        }
        seconds(6);
        EXPECT_EQ(GamePlayController::collectedCoinsCounts, c.collected);
    }
    // The magnet is over after its 7 s at level 0: the next line keeps its own size and passes.
    seconds(1.5);
    ASSERT_FALSE(coinControl::isONMagetPower);
    GameObject* after = coinLine(4.0f, 15.0f);
    for (auto* coin : after->getComponentsInChildren<coinControl>())
        EXPECT_EQ(coin->box->size, glm::vec3(kOwnSize));
    seconds(6);
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10);
}

TEST_F(CoinRide, TheCrashClearsEveryCoinAlsoThoseInFlight) {
    load(0, 0, false);
    coinLine(0.0f, 10.0f);
    coinLine(0.0f, 150.0f);
    ASSERT_TRUE(stepUntil([] { return GamePlayController::collectedCoinsCounts == 1; }, 5));
    ASSERT_TRUE(crashIntoVan(6.0f));
    step();
    EXPECT_EQ(countTagged("coin"), 0);
}

// [Coins alone] -----------------------------------------------------------------------------

// A coin on its own, the bike's recorded position set by hand, and the ride's sound bank.
class CoinAlone : public ::testing::Test {
protected:
    void SetUp() override {
        ridetest::resetRideStatics();
        GameObject* canvas = world.createObject("Canvas");
        GamePlayController::SoundHandler = scenes::buildRideSounds(world, *canvas).bank;
        world.step(kStep);  // the bank makes its sources
    }
    void TearDown() override { GamePlayController::SoundHandler = nullptr; }

    coinControl* coin(glm::vec3 at = {}) {
        engine::World::BuildScope build(world);
        GameObject* o = world.createObject("Coin");
        o->tag = "coin";
        o->transform().localPosition = at;
        o->addComponent<engine::BoxCollider>(glm::vec3(kOwnSize), true);
        return o->addComponent<coinControl>();
    }

    engine::ScopedLogCapture log;
    engine::World world;
};

TEST_F(CoinAlone, AFlightEndsTheFrameAfterTheCoinLandsOnTheBike) {
    const struct {
        const char* name;
        glm::vec3 from;
        int landsInFrame;  // 0: never lands exactly (it passes below the target's z first)
        int goneAfterFrame;
    } cases[] = {
        {"straight from ahead", {0.0f, 1.0f, 10.0f}, 5, 6},
        {"on a slant from ahead", {6.0f, 1.0f, 8.0f}, 5, 6},
        {"a step short", {0.0f, 1.0f, 2.5f}, 2, 3},
        {"from behind", {0.0f, 0.0f, -3.0f}, 0, 1},
        {"one step behind", {0.0f, 1.0f, -1.0f}, 1, 2},
    };
    const glm::vec3 target{0.0f, 1.0f, 0.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playerBIKEControl::thisPosition = target;
        coinControl* flying = coin(c.from);
        engine::Ref<GameObject> object = &flying->gameObject();
        flying->moveToPlayer = true;
        const int soundsBefore = coinSounds(world);
        for (int frame = 1; frame <= c.goneAfterFrame; ++frame) {
            ASSERT_TRUE(object) << "gone early, in frame " << frame;
            world.step(kStep);
            if (frame == c.landsInFrame) {
                ASSERT_TRUE(object);
                EXPECT_EQ(object->transform().position(), target) << "equal z is not arrival";
            }
        }
        EXPECT_FALSE(object);
        EXPECT_EQ(coinSounds(world), soundsBefore + 1);
    }
}

TEST_F(CoinAlone, TheMagnetSizeComesAndGoesWithTheBikesEvents) {
    const struct {
        const char* name;
        bool magnetBeforeEnable;
        int ons, offs;
        float size;
    } cases[] = {
        {"enabled, no magnet", false, 0, 0, kOwnSize},
        {"magnet on", false, 1, 0, coinControl::kMagnetSize},
        {"magnet on and off", false, 1, 1, kOwnSize},
        {"enabled during a magnet", true, 0, 0, coinControl::kMagnetSize},
        {"enabled during a magnet, then off", true, 0, 1, kOwnSize},
        {"two magnets, one off", false, 2, 1, kOwnSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        coinControl::isONMagetPower = c.magnetBeforeEnable;
        coinControl* one = coin();
        EXPECT_EQ(one->originalScale, glm::vec3(kOwnSize));
        for (int i = 0; i < c.ons; ++i) playerBIKEControl::switchOnMagnetPower.raise();
        for (int i = 0; i < c.offs; ++i) playerBIKEControl::switchOFFMagnetPower.raise();
        EXPECT_EQ(one->box->size, glm::vec3(c.size));
        EXPECT_EQ(coinControl::isONMagetPower, c.size == coinControl::kMagnetSize);
        world.destroy(&one->gameObject());
        world.step(kStep);
    }
    EXPECT_EQ(log.count("subscribing to delegates: "), 6);
    EXPECT_EQ(log.count("Unsubscribing to delegates: "), 6);
    // Once per raise, and once more for each coin enabled during a magnet.
    EXPECT_EQ(log.count("inside magenet power event:"), 6);
}

TEST_F(CoinAlone, ACollectedCoinOrADisabledOneIsLeftAloneByTheMagnet) {
    coinControl* collected = coin();
    coinControl* resting = coin();
    world.destroy(collected->box.get());  // what the bike does at the touch
    playerBIKEControl::switchOnMagnetPower.raise();
    EXPECT_EQ(resting->box->size, glm::vec3(coinControl::kMagnetSize));
    world.step(kStep);
    EXPECT_FALSE(collected->box);

    // A coin switched off during the magnet misses its end; enabled again it has its own size.
    resting->gameObject().setActive(false);
    playerBIKEControl::switchOFFMagnetPower.raise();
    resting->gameObject().setActive(true);
    EXPECT_EQ(resting->box->size, glm::vec3(kOwnSize));
    EXPECT_EQ(resting->originalScale, glm::vec3(kOwnSize));
}

TEST_F(CoinAlone, TheEndOfTheRunRemovesEveryCoin) {
    coinControl* resting = coin();
    coinControl* flying = coin({0.0f, 0.0f, 50.0f});
    flying->moveToPlayer = true;
    engine::Ref<GameObject> a = &resting->gameObject(), b = &flying->gameObject();
    playerBIKEControl::gameEnded.raise();
    world.step(kStep);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

}  // namespace
