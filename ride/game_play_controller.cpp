/*
 * Carries a ride from set-up to the game-over screen. start prepares the scene and creates the
 * bike, update turns the bike's velocity into distance and score and picks the traffic rhythm, and
 * named timers call the spawners, which place copies ahead of the bike. onGameEnd, reached through
 * the bike's gameEnded event, cancels those timers and leaves one for the closing screen. The
 * run's counters are statics, so set-up has to clear them instead of relying on a new controller.
 * The bike may be missing or on its way out, and the code that needs it then does nothing.
 */
#include "ride/game_play_controller.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"
#include "ride/bus_sound_controller.h"
#include "ride/coin_control.h"
#include "ride/nitrous_tank.h"
#include "ride/power_ups_controller.h"
#include "ride/run_display.h"
#include "common/game_moments.h"
#include "common/store_keys.h"

using engine::GameObject;
using engine::Log;
using ride::setShown;

namespace {
// The traffic rhythm changes when the bike's speed state crosses this.
constexpr float kRhythmSpeed = 6.0f;
// Power-ups and coins only come to a bike shown faster than this (km/h).
constexpr float kSpawnDisplayedSpeed = 100.0f;
}  // namespace

GamePlayController::GamePlayController() {
    // The timers below name their handlers by string, so a name registered here and the one given
    // to invokeRepeating, invoke or cancelInvoke must stay identical.
    operation("OnGameStart", &GamePlayController::OnGameStart);
    operation("OnGameStartOnSpeed", &GamePlayController::OnGameStartOnSpeed);
    operation("RaceClick", &GamePlayController::RaceClick);
    operation("BreakClick", &GamePlayController::BreakClick);
    operation("GameStar", &GamePlayController::GameStar);
    operation("StarterClick", &GamePlayController::StarterClick);
    operation("ResumeClickStarter", &GamePlayController::ResumeClickStarter);
    operation("showGlass", &GamePlayController::showGlass);
    operation("hideGlass", &GamePlayController::hideGlass);
    operation("UpdatenitrousCounter", &GamePlayController::UpdatenitrousCounter);
    operation("onGameEnd", &GamePlayController::onGameEnd);
    operation("gameEndMenuActive", &GamePlayController::gameEndMenuActive);
    operation("TrafficFast", &GamePlayController::TrafficFast);
    operation("TrafficSlow", &GamePlayController::TrafficSlow);
    operation("generateTrafficBIKEs", &GamePlayController::generateTrafficBIKEs);
    operation("generatePowerups", &GamePlayController::generatePowerups);
    operation("generateCoins", &GamePlayController::generateCoins);
    operation("generateSideTress", &GamePlayController::generateSideTress);
}

std::string GamePlayController::paddedCoins(int coins) {
    // The sign is taken off before padding and put back after, so that the zeros land between sign
    // and digits: 7 gives "007" and -7 gives "-007".
    std::string digits = std::to_string(coins < 0 ? -coins : coins);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return coins < 0 ? "-" + digits : digits;
}

// [Set-up] -----------------------------------------------------------------------------------

void GamePlayController::resetRunState() {
    collectedCoinsCounts = 0;
    distanceTravelled = 0;
    gameplayScore = 0;
    isGameEnded = false;
    SoundHandler = nullptr;
}

void GamePlayController::onEnable() {
    setShown(StartCounter, false);
    distanceTravelled = 0;
    isGameEnded = false;
    gameEndedSubscription_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    // Coins read this shared flag when they are enabled; left over from a run that ended under the
    // magnet, it would give the new run's coins the large trigger volume.
    coinControl::isONMagetPower = false;
}

void GamePlayController::onDisable() {
    gameEndedSubscription_.reset();
}

void GamePlayController::start() {
    engine::World& w = world();
    setShown(StartCounter, true);
    setShown(StarterBtn, false);
    setShown(CityEnv, false);
    setShown(HillEnv, false);
    setShown(BrokenGlass, false);

    // Cleared before the search, so that a scene without a "Canvas" ends with no sound bank rather
    // than the one set earlier.
    SoundHandler = nullptr;
    if (GameObject* canvas = w.find("Canvas"))
        SoundHandler = canvas->getComponent<BusSoundController>();

    // Only the value 1 selects the city; whatever else is stored shows the hill.
    if (w.prefs().getInt(keys::SelectedEnv) == 1) {
        setShown(CityEnv, true);
        Log::line("City Env");
    } else {
        setShown(HillEnv, true);
        Log::line("Hil Env");
    }
    collectedCoinsCounts = 0;
    if (!bikeCameraScript && bikeMainCamera)
        bikeCameraScript = bikeMainCamera->gameObject().getComponent<BIKECamera>();

    // The stored choice comes from the progress store, which can hold anything after a damaged
    // or hand-edited file: an index this scene has no bike for rides the first one instead.
    int selected = w.prefs().getInt(keys::SelectedBus);
    if (selected < 0 || selected >= static_cast<int>(playerBIKEs.size())) {
        // An empty list always gets here, because even index 0 is not below a size of 0. Returning
        // now leaves the camera without a target and the start unannounced.
        if (playerBIKEs.empty()) {
            Log::line("GamePlayController: the scene has no bike templates; nothing to ride");
            return;
        }
        Log::line("GamePlayController: no bike for \"SelectedBus\" ", selected,
                  "; riding vehicle 0");
        selected = 0;
    }
    GameObject* bikeObject = w.instantiate(playerBIKEs[static_cast<std::size_t>(selected)]);
    playerObj = bikeObject;
    playerBikeScript = bikeObject ? bikeObject->getComponent<playerBIKEControl>() : nullptr;
    if (RunDisplay::setPlayerRigidBody)
        RunDisplay::setPlayerRigidBody(bikeObject ? bikeObject->getComponent<engine::Rigidbody>()
                                                  : nullptr);
    // The camera can only be given its target now, as the bike did not exist before the
    // instantiate above.
    if (BIKECamera* camera = bikeCameraScript.get()) camera->targetTrans = bikeObject;
    setShown(GameOverController, false);
    // Opens the second half of update; until this is set, only the speed read-out runs.
    if (playerBIKEControl* b = bike()) b->isGameStart = true;
    setShown(gameUi, true);
    moments::announce(GameMoment::GamePlayStart);
}

// [Per frame] --------------------------------------------------------------------------------

void GamePlayController::update() {
    playerBIKEControl* b = bike();
    if (!b) return;
    if (speedText) {
        // Rounded to the nearest whole number: 41 units per second is 61.5 and reads "62 km/h".
        const long shown = std::lround(displayedSpeed(b->currentSpeed));
        speedText->text = std::to_string(shown) + " km/h";
    }
    if (!b->isGameStart) return;

    if (coinsText) coinsText->text = paddedCoins(collectedCoinsCounts);

    // The flag makes each crossing restart the timers once, not on every frame. A speed of exactly
    // 6 matches neither branch and keeps the present rhythm. As the flag begins true, a slow start
    // does not call TrafficSlow and keeps the timers of OnGameStartOnSpeed.
    if (b->carSpeed > kRhythmSpeed && isTrafficSpeedSlow) {
        isTrafficSpeedSlow = false;
        TrafficFast();
    } else if (b->carSpeed < kRhythmSpeed && !isTrafficSpeedSlow) {
        isTrafficSpeedSlow = true;
        TrafficSlow();
    }

    const engine::Rigidbody* body = b->gameObject().getComponent<engine::Rigidbody>();
    // The length of the whole velocity vector counts, so sideways movement adds to the distance as
    // well.
    const float s = body ? glm::length(body->velocity) : 0.0f;
    const float dt = world().time().deltaTime;
    TotalDistance += s * dt;
    float multiplier = 1.0f;
    if (const PowerUpsController* p = powerUpsHandler.get())
        multiplier = static_cast<float>(p->multiplierValue * p->doubleX);
    // Distance times the power-up factor: 20 units per second over 0.5 s adds 10 to the distance,
    // and 40 to the score when multiplierValue is 2 and doubleX is 2.
    gpScore += s * dt * multiplier;
    // The sums stay in floats and only the published copies are cut to whole numbers. Adding to
    // the integers directly would lose the fraction each frame, and steps of 0.4 would never add
    // up to anything.
    gameplayScore = static_cast<int>(gpScore);
    distanceTravelled = static_cast<int>(TotalDistance);

    if (distanceText) distanceText->text = std::to_string(distanceTravelled) + " m";
    if (GamePlayScoreText) GamePlayScoreText->text = std::to_string(gameplayScore);
}

// [Operations] -------------------------------------------------------------------------------

void GamePlayController::OnGameStart() {
    OnGameStartOnSpeed();
}

void GamePlayController::OnGameStartOnSpeed() {
    // The first number is the delay and the second the interval, in seconds: coins are tried at
    // once and then every 5 s, the first traffic comes after 3 s and the first power-up after 15
    // s.
    invokeRepeating("generateTrafficBIKEs", 3, 3);
    invokeRepeating("generatePowerups", 15, 15);
    invokeRepeating("generateCoins", 0, 5);
}

void GamePlayController::RaceClick(bool rac) {
    if (playerBIKEControl* b = bike()) b->RaceController(rac);
}

void GamePlayController::BreakClick(bool brk) {
    if (playerBIKEControl* b = bike()) b->BreakController(brk);
}

void GamePlayController::GameStar() {
    if (playerBIKEControl* b = bike()) b->isGameStart = true;
    setShown(gameUi, true);
}

void GamePlayController::StarterClick() {
    setShown(StarterBtn, false);
    GameStar();
}

void GamePlayController::ResumeClickStarter() {}

void GamePlayController::showGlass() {
    setShown(BrokenGlass, true);
}

void GamePlayController::hideGlass() {
    setShown(BrokenGlass, false);
}

void GamePlayController::UpdatenitrousCounter() {
    if (NitrousTank::NitrousCount < 100) NitrousTank::NitrousCount += 0.3f;
}

void GamePlayController::TrafficFast() {
    // The old timers must go first, or each change of rhythm would stack new ones on top. The
    // three timers together make about 1.7 attempts per second (1 + 0.4 + 0.29), against about
    // 0.53 in TrafficSlow (1/3 + 1/5).
    cancelInvoke("generateTrafficBIKEs");
    invokeRepeating("generateTrafficBIKEs", 1.0f, 1.0f);
    invokeRepeating("generateTrafficBIKEs", 2.5f, 2.5f);
    invokeRepeating("generateTrafficBIKEs", 3.5f, 3.5f);
    Log::line("TrafficFast ");
}

void GamePlayController::TrafficSlow() {
    cancelInvoke("generateTrafficBIKEs");
    invokeRepeating("generateTrafficBIKEs", 3, 3);
    invokeRepeating("generateTrafficBIKEs", 5, 5);
    Log::line("TrafficSlow ");
}

// [Game end] ---------------------------------------------------------------------------------

void GamePlayController::onGameEnd() {
    // Must come before the invoke below: without a name it drops all pending timers, which would
    // include the one for the game-over screen.
    cancelInvoke();
    invoke("gameEndMenuActive", 2);
    // The per-frame work stops; timed invocations go on while disabled, so the game-over screen
    // still comes.
    setEnabled(false);
}

void GamePlayController::gameEndMenuActive() {
    hideGlass();
    setShown(gameUi, false);
    setShown(GameOverController, true);
    if (GameObject* detail = gODetail.get())
        detail->sendMessage("Play", std::string("GameOverAnim"));
    moments::announce(GameMoment::GameFail);
    if (RunDisplay::gameOverStatus) RunDisplay::gameOverStatus();
}

// [Spawners] ---------------------------------------------------------------------------------

void GamePlayController::generateTrafficBIKEs() {
    engine::Random& random = world().random();
    // The upper bound is not drawn, so this is 3 times 1 to 10. A repeat of the last index gets
    // one second draw, and a second repeat skips this spawn: after 12, the draws 12 and 21 give
    // 21, while 12 and 12 give nothing. The initial lastRandom of 0 can never match, as the
    // smallest index is 3.
    int index = 3 * random.range(1, 11);
    if (index == lastRandom) {
        index = 3 * random.range(1, 11);
        if (index == lastRandom) return;
    }
    lastRandom = index;
    float z = 0;
    // A scene whose lists are too short for the draw spawns nothing rather than reading past
    // their ends.
    if (index >= static_cast<int>(trafficCars.size()) || trafficPositions.empty()) {
        Log::line("GamePlayController: no traffic template ", index, " or no lane to put it in");
        return;
    }
    if (!playerZ(z)) return;
    const int lanes = static_cast<int>(trafficPositions.size());
    const float x = trafficPositions[static_cast<std::size_t>(random.range(0, lanes - 1))];
    // The range yields 18 or 19, so the vehicle appears 380 or 390 units ahead: with the bike at z
    // 1000, at 1380 or 1390.
    const float ahead = 200.0f + 10.0f * static_cast<float>(random.range(18, 20));
    spawn(trafficCars[static_cast<std::size_t>(index)], {x, 0.0f, z + ahead});
}

void GamePlayController::generatePowerups() {
    playerBIKEControl* b = bike();
    // The limit applies to the displayed speed, so the bike has to exceed about 66.7 units per
    // second (100 / 1.5).
    if (!b || displayedSpeed(b->currentSpeed) <= kSpawnDisplayedSpeed) return;
    // No pickup is offered while the magnet, the multiplier or the boost is running.
    if (const PowerUpsController* p = powerUpsHandler.get())
        if (p->isMagnetPowerStarted || p->isMultiplierStarted || p->isBoostStarted) return;
    if (powerPickups.empty()) return;
    engine::Random& random = world().random();
    const int index = random.range(0, static_cast<int>(powerPickups.size()));
    const float x = static_cast<float>(random.range(-5, 5));
    // The range yields 1 to 9, which puts the pickup 410 to 490 units ahead, with a whole-numbered
    // x from -5 to 4.
    const float z =
        b->transform().position().z + 400.0f + 10.0f * static_cast<float>(random.range(1, 10));
    spawn(powerPickups[static_cast<std::size_t>(index)], {x, 2.5f, z});
}

void GamePlayController::generateCoins() {
    playerBIKEControl* b = bike();
    const float shown = b ? displayedSpeed(b->currentSpeed) : 0.0f;
    Log::line("Bike Speed", shown);
    if (!b || shown <= kSpawnDisplayedSpeed || coinsParent.empty()) return;
    engine::Random& random = world().random();
    const int index = random.range(0, static_cast<int>(coinsParent.size()) - 1);
    // The float literals choose the fractional draw, so unlike a pickup's whole-numbered x, a coin
    // group can stand anywhere from 0 to 12.5.
    const float x = random.range(0.0f, 12.5f);
    spawn(coinsParent[static_cast<std::size_t>(index)],
          {x, 1.0f, b->transform().position().z + 180.0f});
}

void GamePlayController::generateSideTress() {
    float z = 0;
    if (sideTres.empty() || !playerZ(z)) return;
    engine::Random& random = world().random();
    struct Place {
        int xFrom, xTo;
        float ahead;
    };
    static constexpr Place kPlaces[] = {
        {-80, -60, 780}, {-90, -60, 1230}, {60, 80, 820}, {60, 90, 1320}};
    const int count = static_cast<int>(sideTres.size());
    // One call places four objects, two on the negative side of x and two on the positive, each
    // with its own template and a yaw from 0 to 350 degrees in steps of 10. With the bike at z
    // 100, the first stands at z 880.
    for (const Place& p : kPlaces) {
        const int index = random.range(0, count - 1);
        const float yaw = 10.0f * static_cast<float>(random.range(0, 36));
        const float x = static_cast<float>(random.range(p.xFrom, p.xTo));
        world().instantiate(sideTres[static_cast<std::size_t>(index)], {x, 0.0f, z + p.ahead},
                            engine::quatFromEuler({0.0f, yaw, 0.0f}));
    }
}

// [Helpers] ----------------------------------------------------------------------------------

playerBIKEControl* GamePlayController::bike() const {
    playerBIKEControl* b = playerBikeScript.get();
    // A bike already marked for destruction can still be reached through the reference, so it is
    // treated as absent here.
    return b && !b->destroyRequested() ? b : nullptr;
}

bool GamePlayController::playerZ(float& z) const {
    GameObject* o = playerObj.get();
    // On false, z is left as the caller set it, so the result must be checked before z is used.
    if (!o) return false;
    z = o->transform().position().z;
    return true;
}

GameObject* GamePlayController::spawn(const engine::Prefab& prefab, const glm::vec3& position) {
    engine::World& w = world();
    // Placed inside the build, so that the copy wakes where it belongs, keeping the template's
    // own rotation.
    engine::World::BuildScope build(w);
    GameObject* o = w.instantiate(prefab);
    if (o) o->transform().setPosition(position);
    return o;
}
