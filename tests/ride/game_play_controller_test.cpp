// The ride controller on the gameplay scene: set-up, read-outs, the traffic rhythm, the spawn
// schedules and their guards, and the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/screen_text.h"
#include "run_ui/ride_dump.h"
#include "ride/traffic_car.h"
#include "ride_fixture.h"
#include "ride/bus_sound_controller.h"
#include "ride/power_ups_controller.h"
#include "run_ui/ui_control.h"
#include "scenes/bike_catalogue.h"

using ridetest::kStep;
using ridetest::RideFixture;

namespace {

// Drives the loaded gameplay scene and checks the ride controller through its public fields, its
// statics, the log and the objects in the world. A test calls load with a stored vehicle, an
// environment and whether the tilt hint starts the run. It then either advances the frame loop
// with step, seconds or stepUntil, or runs one controller method by name with call. The helpers
// turn world and log contents into values that can be compared before and after an action.
class ControllerTest : public RideFixture {
protected:
    // Live traffic vehicles, by object.
    std::set<engine::GameObject*> traffic() {
        auto list = world.findObjectsWithTag("trafficCar");
        return {list.begin(), list.end()};
    }
    // The template index in a spawned vehicle's name ("Van3(Clone)" is 3).
    static int templateIndex(const std::string& name) {
        // Digits from the whole name are joined, so a name must hold just one number for the
        // result to be an index. A name without digits gives -1, which the range check in the draw
        // test rejects.
        std::string digits;
        // The cast matters because std::isdigit is undefined for a negative char.
        for (char c : name)
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        return digits.empty() ? -1 : std::stoi(digits);
    }
    // Searching backwards from position 0 can match at the start of the line alone, so this counts
    // lines by prefix. The tests use the count as the trace of the coin schedule firing.
    int bikeSpeedLines() {
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& l) { return l.rfind("Bike Speed", 0) == 0; }));
    }
};

TEST_F(ControllerTest, SceneStartShowsTheStoredEnvironmentAndSpawnsTheStoredBike) {
    // Environment 1 shows the city. The other values tried, 2 and -1 included, fall back to the
    // hills.
    const struct {
        int env;
        bool city;
        const char* line;
    } envs[] = {{0, false, "Hil Env"},
                {1, true, "City Env"},
                {2, false, "Hil Env"},
                {-1, false, "Hil Env"}};
    for (const auto& e : envs) {
        SCOPED_TRACE(e.env);
        ridetest::resetRideStatics();
        // Statics outlive a scene, so leftovers from an earlier run are planted here. The checks
        // for 0 coins and a cleared isGameEnded after the load would otherwise pass on the reset
        // values alone.
        GamePlayController::collectedCoinsCounts = 5;
        GamePlayController::distanceTravelled = 77;
        GamePlayController::isGameEnded = true;
        load(3, e.env, false);
        GamePlayController* c = controller();
        EXPECT_EQ(c->CityEnv->activeSelf(), e.city);
        EXPECT_EQ(c->HillEnv->activeSelf(), !e.city);
        EXPECT_TRUE(log.contains(e.line));
        EXPECT_EQ(c->playerObj->name, "PlayerBikeTourer(Clone)");
        EXPECT_TRUE(bike()->isGameStart);
        EXPECT_EQ(chaseCamera()->targetTrans.get(), c->playerObj.get());
        EXPECT_FALSE(c->GameOverController->activeSelf());
        EXPECT_TRUE(c->gameUi->activeSelf());
        EXPECT_FALSE(c->BrokenGlass->activeSelf());
        EXPECT_TRUE(c->StartCounter->activeSelf());
        EXPECT_EQ(GamePlayController::collectedCoinsCounts, 0);
        EXPECT_FALSE(GamePlayController::isGameEnded);
        // Both statics must point into the scene just loaded; a pointer kept from the previous
        // pass of the loop would fail the comparison.
        EXPECT_EQ(GamePlayController::SoundHandler.get(),
                  world.find("Canvas")->getComponent<BusSoundController>());
        EXPECT_EQ(UIControl::Static->playerRigidBody.get(),
                  c->playerObj->getComponent<engine::Rigidbody>());
    }
}

TEST_F(ControllerTest, StoredVehicleOutsideTheSceneRidesTheFirstBike) {
    // The three values are the first index past the end, one far beyond it and a negative one.
    // Each falls back to the first bike, and the log names the stored value that was refused.
    for (int stored : {scenes::kBikeCount, 99, -1}) {
        SCOPED_TRACE(stored);
        load(stored, 0, false);
        EXPECT_EQ(controller()->playerObj->name, "PlayerBikeScooter(Clone)");
        EXPECT_TRUE(log.contains("no bike for \"SelectedBus\" " + std::to_string(stored)));
    }
}

TEST_F(ControllerTest, ReadOutsShowSpeedCoinsDistanceAndScore) {
    // Three digits are a minimum width, not a limit: 7 gains two zeros, while 1234 is shown whole.
    const struct {
        int coins;
        const char* shown;
    } pads[] = {{0, "000"}, {7, "007"}, {42, "042"}, {999, "999"}, {1234, "1234"}};
    for (const auto& p : pads) EXPECT_EQ(GamePlayController::paddedCoins(p.coins), p.shown);

    load(0, 0, false);
    GamePlayController* c = controller();
    // With no throttle the bike rolls at its floor speed. The read-out is rounded, since cutting
    // 18.9 down would show 18.
    seconds(2);
    // 2.1 x turn speed 6 = 12.6 units per second, shown as 18.9 km/h.
    EXPECT_EQ(c->speedText->text, "19 km/h");
    GamePlayController::collectedCoinsCounts = 7;
    step();
    EXPECT_EQ(c->coinsText->text, "007");
    // Two seconds at 12.6 give 25.2 units; the half unit of slack leaves room for the extra step
    // taken above.
    EXPECT_NEAR(c->TotalDistance, 12.6f * 2.0f, 0.5f);
    // The static drops the fraction, so 25.4 units would count as 25.
    EXPECT_EQ(GamePlayController::distanceTravelled, static_cast<int>(c->TotalDistance));
    EXPECT_EQ(c->distanceText->text, std::to_string(GamePlayController::distanceTravelled) + " m");
    EXPECT_EQ(c->GamePlayScoreText->text, std::to_string(GamePlayController::gameplayScore));

    // The score grows with the multiplier level times the power-up's doubling.
    PowerUpsController* power = c->powerUpsHandler.get();
    power->multiplierValue = 3;
    power->isMultiplierStarted = true;  // doubles it while it runs
    // The gain is measured from here because the score so far was earned at another multiplier.
    // Level 3 doubled makes 6 points for each unit travelled.
    const float distanceBefore = c->TotalDistance, scoreBefore = c->gpScore;
    seconds(1);
    EXPECT_NEAR(c->gpScore - scoreBefore, 6.0f * (c->TotalDistance - distanceBefore), 1e-2f);
}

TEST_F(ControllerTest, TrafficRhythmSwitchesAtSpeedSix) {
    load(0, 0, false);
    playerBIKEControl* b = bike();
    input.press("w");
    ASSERT_TRUE(stepUntil([&] { return b->carSpeed > 6.0f; }, 10));
    // One more frame lets the controller react to the speed that stepUntil has just seen on the
    // bike.
    step();
    EXPECT_EQ(log.count("TrafficFast "), 1);
    EXPECT_FALSE(controller()->isTrafficSpeedSlow);
    // The fast rhythm spawns traffic although the run has not begun; coins stay off.
    seconds(1.05);
    EXPECT_FALSE(traffic().empty());
    EXPECT_EQ(bikeSpeedLines(), 0);

    input.release("w");
    ASSERT_TRUE(stepUntil([&] { return b->carSpeed < 6.0f; }, 20));
    step();
    EXPECT_EQ(log.count("TrafficSlow "), 1);
    EXPECT_TRUE(controller()->isTrafficSpeedSlow);

    // Hovering at exactly 6 keeps the rhythm there is.
    input.press("w");
    ASSERT_TRUE(stepUntil([&] { return b->carSpeed > 6.0f; }, 10));
    input.release("w");
    step();
    // Without throttle the bike would slow down and drop under 6, which would switch the rhythm.
    // Zero deceleration holds the speed at exactly 6, so two seconds must add no further log line:
    // the second TrafficFast comes from the press above.
    b->deaccelerationSpeed = 0;
    b->carSpeed = 6.0f;
    seconds(2);
    EXPECT_EQ(b->carSpeed, 6.0f);
    EXPECT_EQ(log.count("TrafficFast "), 2);
    EXPECT_EQ(log.count("TrafficSlow "), 1);
}

TEST_F(ControllerTest, NothingSpawnsBeforeTheTiltHintGoes) {
    load(0, 0, true);
    // The looks at 2.9 s and 3.1 s enclose the moment the hint goes and the run begins.
    seconds(2.9);
    EXPECT_TRUE(traffic().empty());
    EXPECT_EQ(bikeSpeedLines(), 0);
    EXPECT_NE(world.find("TiltHint"), nullptr);

    seconds(0.2);
    EXPECT_EQ(world.find("TiltHint"), nullptr);
    EXPECT_EQ(bikeSpeedLines(), 1) << "the coin schedule fires at once";
    EXPECT_TRUE(traffic().empty());
    // This brings the clock to 5.95 s and the next wait to 6.05 s, so the first vehicle is caught
    // between them, 3 s after the hint went.
    seconds(2.85);
    EXPECT_TRUE(traffic().empty());
    seconds(0.1);
    auto spawned = traffic();
    ASSERT_EQ(spawned.size(), 1u) << "the first vehicle 3 s after the run began";
    // Spawned 380 or 390 ahead; the bike has closed in a little since.
    const float ahead =
        (*spawned.begin())->transform().position().z - bike()->transform().position().z;
    EXPECT_GE(ahead, 379.0f);
    EXPECT_LE(ahead, 390.0f);
}

TEST_F(ControllerTest, TrafficDrawsSkipRepeatsAndTheLastLane) {
    load(0, 0, false);
    GamePlayController* c = controller();
    std::vector<int> spawned;
    std::set<float> lanes;
    int skipped = 0;
    // The method is called directly, so hundreds of draws need hardly any frames. The set taken
    // before each call comes after the occasional step, so whatever that step changes is not
    // counted as a fresh vehicle.
    for (int call = 0; call < 600; ++call) {
        if (call % 50 == 49) step();  // lets the destroyed ones go
        const float bikeZ = bike()->transform().position().z;
        const auto before = traffic();
        c->call("generateTrafficBIKEs");
        std::vector<engine::GameObject*> fresh;
        for (engine::GameObject* o : traffic())
            if (!before.contains(o)) fresh.push_back(o);
        ASSERT_LE(fresh.size(), 1u);
        if (fresh.empty()) {
            // A call may spawn nothing, and such a call must not touch the list of spawned
            // indices, or the repeat check below would compare the wrong pair.
            ++skipped;
            continue;
        }
        const glm::vec3 at = fresh[0]->transform().position();
        const int index = templateIndex(fresh[0]->name);
        // Multiples of 3 from 3 to 30 are ten templates, which is the count expected after the
        // loop.
        EXPECT_EQ(index % 3, 0);
        EXPECT_GE(index, 3);
        EXPECT_LE(index, 30);
        if (!spawned.empty()) {
            EXPECT_NE(index, spawned.back()) << "at spawn " << spawned.size();
        }
        EXPECT_EQ(index, c->lastRandom);
        spawned.push_back(index);
        // The lane is kept as an exact float, because the set is later compared for equality with
        // the entries of trafficPositions.
        lanes.insert(at.x);
        const float ahead = at.z - bikeZ;
        EXPECT_TRUE(std::abs(ahead - 380.0f) < 1e-3f || std::abs(ahead - 390.0f) < 1e-3f) << ahead;
        world.destroy(fresh[0]);
    }
    EXPECT_GT(skipped, 0) << "a draw that repeats twice spawns nothing";
    EXPECT_EQ(std::set<int>(spawned.begin(), spawned.end()).size(), 10u);
    const std::vector<float>& table = c->trafficPositions;
    // At least two entries are needed so that leaving out the last one still leaves a lane to
    // compare.
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(lanes, std::set<float>(table.begin(), table.end() - 1)) << "all but the last";
    // The last value may also stand earlier in the table, and then its lane is drawn rightfully. A
    // search that stops at the last entry proves the value is unique, and just then must it be
    // absent.
    if (std::find(table.begin(), table.end() - 1, table.back()) == table.end() - 1) {
        EXPECT_FALSE(lanes.contains(table.back())) << "the last entry never";
    }
}

TEST_F(ControllerTest, PowerUpsAndCoinsNeedSpeedAndNoRunningPowerUp) {
    load(0, 0, false);
    GamePlayController* c = controller();
    PowerUpsController* power = c->powerUpsHandler.get();
    // Objects with a parent are left out, so a coin group counts as one however many coins it
    // holds. Those already marked for destruction are skipped too, as they can linger in the list.
    auto countNamed = [&](const std::string& part) {
        int n = 0;
        for (auto& o : world.objects())
            if (!o->destroyRequested() && o->name.find(part) != std::string::npos &&
                !o->transform().parent())
                ++n;
        return n;
    };
    struct Gate {
        float speed;  // units per second
        bool magnet, multiplier, boost;
        bool pickup, coins;
    };
    // The shown speed is 1.5 times the real one, so 66 and 67 lie on either side of 100 km/h. A
    // running power-up of any of the three kinds blocks pickups but leaves coins alone.
    const Gate gates[] = {
        {66.0f, false, false, false, false, false},  // shown 99 km/h
        {67.0f, false, false, false, true, true},    // shown 100.5 km/h
        {0.0f, false, false, false, false, false},  {67.0f, true, false, false, false, true},
        {67.0f, false, true, false, false, true},   {67.0f, false, false, true, false, true},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.speed);
        power->isMagnetPowerStarted = g.magnet;
        power->isMultiplierStarted = g.multiplier;
        power->isBoostStarted = g.boost;
        // Counts are compared as differences, because objects from earlier cases stay in the
        // world.
        const int pickupsBefore = countNamed("Pickup(Clone)");
        const int coinsBefore = countNamed("Coin");
        // The speed is set right before the calls with no frame between, since the bike's own
        // update would write it again.
        bike()->currentSpeed = g.speed;
        c->call("generatePowerups");
        c->call("generateCoins");
        EXPECT_EQ(countNamed("Pickup(Clone)") - pickupsBefore, g.pickup ? 1 : 0);
        EXPECT_EQ(countNamed("Coin") - coinsBefore, g.coins ? 1 : 0);
    }

    // Every pickup can be drawn; the last coin group never is.
    power->isMagnetPowerStarted = power->isMultiplierStarted = power->isBoostStarted = false;
    std::set<std::string> pickups, groups;
    for (int i = 0; i < 200; ++i) {
        bike()->currentSpeed = 67.0f;
        c->call("generatePowerups");
        c->call("generateCoins");
    }
    // No frame has run since the first spawn in this test, so one bike position serves for
    // measuring them all.
    const float bikeZ = bike()->transform().position().z;
    for (auto& o : world.objects()) {
        if (o->destroyRequested() || o->transform().parent()) continue;
        const glm::vec3 p = o->transform().position();
        if (o->name.find("Pickup(Clone)") != std::string::npos) {
            pickups.insert(o->name);
            EXPECT_EQ(p.y, 2.5f);
            EXPECT_GE(p.x, -5.0f);
            EXPECT_LE(p.x, 4.0f);
            // Pickups sit on whole numbers from -5 to 4 across the road.
            EXPECT_EQ(p.x, std::floor(p.x));
            EXPECT_GE(p.z - bikeZ, 410.0f - 1e-3f);
            EXPECT_LE(p.z - bikeZ, 490.0f + 1e-3f);
        } else if (o->name.rfind("Coin", 0) == 0) {
            groups.insert(o->name);
            EXPECT_EQ(p.y, 1.0f);
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 12.5f);
            // Coin groups have one fixed distance ahead, unlike pickups, which are spread over 410
            // to 490.
            EXPECT_NEAR(p.z - bikeZ, 180.0f, 1e-3f);
        }
    }
    EXPECT_EQ(pickups, (std::set<std::string>{"MagnetPickup(Clone)", "MultiplierPickup(Clone)",
                                              "InstantNitrousPickup(Clone)"}));
    // Every design but the last, the spare.
    EXPECT_EQ(groups,
              (std::set<std::string>{"CoinLine(Clone)", "CoinZigzag(Clone)", "CoinWave(Clone)",
                                     "CoinTwinLine(Clone)", "CoinTrafficLine(Clone)"}));
}

TEST_F(ControllerTest, CrashEndsTheRunAndShowsTheGameOverTwoSecondsLater) {
    load(0, 0, true);
    seconds(3.5);  // the run has begun: every schedule runs
    GamePlayController* c = controller();
    playerBIKEControl* b = bike();
    engine::GameObject* bikeObject = &b->gameObject();
    ASSERT_TRUE(crashIntoVan());
    engine::GameObject* van = crashedInto.get();
    const double crashedAt = world.time().time;
    // Taken at the crash as the baseline for the check, over twenty seconds later, that the
    // schedules have stopped.
    const int spawnLines = bikeSpeedLines();
    const std::size_t trafficAtCrash = traffic().size();

    EXPECT_EQ(b->currentState, playerstates::Playerdead);
    EXPECT_TRUE(log.contains("isGameEnded True"));
    EXPECT_EQ(bikeObject->getComponent<engine::Rigidbody>()->velocity, glm::vec3(0.0f));
    EXPECT_EQ(bikeObject->getComponent<engine::Rigidbody>()->constraints,
              engine::RigidbodyConstraints::FreezeAll);
    for (auto* collider : bikeObject->getComponents<engine::Collider>())
        EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_EQ(b->carSpeed, 0.0f);
    EXPECT_EQ(b->turnSpeed, 0.0f);
    ASSERT_NE(van, nullptr);
    EXPECT_EQ(van->getComponent<trafficCar>()->speed, 0.0f) << "the vehicle hit stops";
    EXPECT_FALSE(c->enabled()) << "the controller's per-frame work stops";

    step();
    EXPECT_TRUE(c->BrokenGlass->activeSelf()) << "the fall shows the broken glass";
    seconds(1.1);
    // Angles are read within a full turn, so a vehicle knocked 25 degrees the other way reads 335.
    // It may also stay unturned.
    const float yaw = van->transform().eulerAngles().y;
    EXPECT_TRUE(std::abs(yaw) < 0.01f || std::abs(yaw - 25.0f) < 0.01f ||
                std::abs(yaw - 335.0f) < 0.01f)
        << yaw;
    const glm::vec3 fallen = b->backAnchor->transform().eulerAngles();
    // The remainder folds away whole turns. With rotateDir at -1 the target is -50, which reads as
    // 310; the difference of 360 becomes 0.
    EXPECT_NEAR(std::remainder(fallen.y - 50.0f * b->rotateDir, 360.0f), 0.0f, 0.05f);
    EXPECT_NEAR(std::remainder(fallen.z - 70.0f * b->rotateDir, 360.0f), 0.0f, 0.05f);

    // Waiting on the time since the crash takes in the frames already spent above. The looks at
    // 1.95 s and about 2.05 s enclose the switch to the game-over screen.
    ASSERT_TRUE(stepUntil([&] { return world.time().time >= crashedAt + 1.95; }, 3));
    EXPECT_FALSE(c->GameOverController->activeSelf());
    EXPECT_TRUE(c->gameUi->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(c->GameOverController->activeSelf());
    EXPECT_FALSE(c->gameUi->activeSelf());
    EXPECT_FALSE(c->BrokenGlass->activeSelf());
    seconds(1);  // the detail panel has grown in
    EXPECT_NEAR(c->gODetail->transform().localScale.x, 1.0f, 1e-4f);

    seconds(20);
    EXPECT_EQ(bikeSpeedLines(), spawnLines) << "no spawner fires after the crash";
    // Vehicles may still leave the world after the crash, so the number may fall but must not
    // rise.
    EXPECT_LE(traffic().size(), trafficAtCrash);
    EXPECT_EQ(b->currentState, playerstates::Playerdead);

    const nlohmann::json dump = ride::rideDumpSection();
    EXPECT_EQ(dump["isGameEnded"], true);
    EXPECT_EQ(dump["currentState"], "Playerdead");
    EXPECT_EQ(dump["carSpeed"], 0.0f);
    EXPECT_EQ(dump["distanceTravelled"], GamePlayController::distanceTravelled);
}

TEST_F(ControllerTest, NitrousCounterTopsUpBelowFull) {
    load(0, 0, false);
    const struct {
        // The test for full comes before the addition of 0.3, so 99.8 overshoots to 100.1, while
        // exactly 100 is left as it is.
        float before, after;
    } cases[] = {{99.8f, 100.1f}, {100.0f, 100.0f}, {0.0f, 0.3f}};
    for (const auto& c : cases) {
        NitrousIndicator::NitrousCount = c.before;
        controller()->call("UpdatenitrousCounter");
        EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.after);
    }
}

TEST_F(ControllerTest, DumpSectionReadsTheRideWithoutABike) {
    // Read before any scene is loaded: with no bike the speed must come out as null, not as a zero
    // that looks like a standing bike.
    const nlohmann::json empty = ride::rideDumpSection();
    EXPECT_TRUE(empty["carSpeed"].is_null());
    load(0, 0, false);
    seconds(1);
    // The same section is reached here through the dump of the whole world, under the key "ride".
    const nlohmann::json dump = world.dump()["ride"];
    EXPECT_EQ(dump["currentState"], "playerLive");
    EXPECT_FLOAT_EQ(dump["carSpeed"].get<float>(), 2.1f);
    EXPECT_EQ(dump["gameplayScore"], GamePlayController::gameplayScore);
}

}  // namespace
