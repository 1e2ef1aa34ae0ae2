#pragma once
// Runs one ride in the gameplay scene: shows the environment, spawns the chosen bike and points
// the chase camera at it, keeps the run's distance and score with their read-outs, switches the
// traffic rhythm with the bike's speed, spawns traffic, power-up pickups and coin groups ahead of
// the bike once the run has begun, and after the crash shows the game-over screen 2 s later.
// It also owns the ride statics, the counters of the current run that the run interface reads.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"

class BIKECamera;
class BusSoundController;
class PowerUpsController;
class playerBIKEControl;

class GamePlayController : public engine::Behaviour {
public:
    TILT_TYPE(GamePlayController)
    GamePlayController();

    // [Scene-set]
    std::vector<engine::Prefab> trafficCars;  // only indices 3, 6, ..., 30 are spawned
    std::vector<engine::Prefab> sideTres;
    std::vector<engine::Prefab> coinsParent;
    std::vector<engine::Prefab> powerPickups;
    std::vector<engine::Prefab> playerBIKEs;  // one per vehicle, by "SelectedBus"
    std::vector<float> trafficPositions;      // lane x positions; the last is never drawn
    engine::Ref<engine::GameObject> GameOverController;
    engine::Ref<engine::GameObject> gameUi;
    engine::Ref<engine::TextMesh> coinsText;
    engine::Ref<engine::ScreenText> speedText;
    engine::Ref<engine::ScreenText> distanceText;
    engine::Ref<engine::ScreenText> GamePlayScoreText;
    engine::Ref<BIKECamera> bikeCameraScript;  // taken from bikeMainCamera when empty
    engine::Ref<engine::Camera> bikeMainCamera;
    engine::Ref<engine::GameObject> CityEnv;
    engine::Ref<engine::GameObject> HillEnv;
    engine::Ref<engine::GameObject> gODetail;  // plays "GameOverAnim"
    engine::Ref<engine::GameObject> StarterBtn;
    engine::Ref<engine::GameObject> StartCounter;
    engine::Ref<engine::GameObject> BrokenGlass;
    engine::Ref<PowerUpsController> powerUpsHandler;

    // [Run state]
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<playerBIKEControl> playerBikeScript;
    bool isTrafficSpeedSlow = true;
    float TotalDistance = 0;  // metres
    float gpScore = 0;
    int lastRandom = 0;
    int riddenBus = 0;  // the vehicle ridden: "SelectedBus" when that is bought, else 0

    // [Ride statics] Process-wide: they outlive the scene. The controller also resets its
    // own at set-up (see onEnable and start); resetRunState puts them all back as a new process
    // has them before a ride's scene is built, so no run sees the last run's.
    static inline int collectedCoinsCounts = 0;  // to 0 at each scene start
    static inline int distanceTravelled = 0;     // whole metres; to 0 when enabled
    static inline int gameplayScore = 0;
    static inline bool isGameEnded = false;  // to false when enabled
    static inline engine::Ref<BusSoundController> SoundHandler;
    static void resetRunState();

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // [Operations]
    void OnGameStart();
    void OnGameStartOnSpeed();
    void RaceClick(bool rac);
    void BreakClick(bool brk);
    void GameStar();
    void StarterClick();
    void ResumeClickStarter();
    void showGlass();
    void hideGlass();
    void UpdatenitrousCounter();
    void onGameEnd();
    void gameEndMenuActive();
    void TrafficFast();
    void TrafficSlow();
    void generateTrafficBIKEs();
    void generatePowerups();
    void generateCoins();
    void generateSideTress();

    // The speed as the read-outs show it: units per second x 1.5.
    static float displayedSpeed(float unitsPerSecond) { return unitsPerSecond * 1.5f; }
    // A coin count as the coin read-out shows it: at least three digits (007, 1234).
    static std::string paddedCoins(int coins);

private:
    playerBIKEControl* bike() const;
    // The bike's z, or nothing when there is no bike to spawn ahead of.
    bool playerZ(float& z) const;
    engine::GameObject* spawn(const engine::Prefab& prefab, const glm::vec3& position);

    engine::Subscription gameEndedSubscription_;
};
