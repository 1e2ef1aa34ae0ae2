#pragma once
// The player's bike: turns the accelerate and brake controls and the device's sideways tilt into
// motion, drives the dashboard, wheels and handlebar, takes the pickups (coins, magnet,
// multiplier, instant nitrous), and crashes into traffic. It owns the three ride events the rest
// of the run subscribes to. The bike moves by writing its rigid body's velocity, position and
// rotation once a rendered frame; the physics world only reports its contacts.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rigidbody.h"
#include "engine/text_mesh.h"

class BIKECamera;
class GamePlayController;
class PowerUpsController;

enum class playerstates : std::int32_t { playerLive = 0, Playerdead = 1 };

class playerBIKEControl : public engine::Behaviour {
public:
    TILT_TYPE(playerBIKEControl)
    playerBIKEControl();

    // [Scene-set: looks]
    engine::Ref<engine::TextMesh> dashBoradSpeed;
    engine::Ref<engine::GameObject> speedGadge;
    engine::Ref<engine::GameObject> rpmGadge;
    engine::Ref<engine::GameObject> breakLights;
    engine::Ref<engine::GameObject> headLights;
    engine::Ref<engine::GameObject> leftIndicator;
    engine::Ref<engine::GameObject> rightIndicator;
    engine::Ref<engine::GameObject> dashIndiLeft;
    engine::Ref<engine::GameObject> dashIndiRight;
    engine::Ref<engine::GameObject> navCam;  // shown only in the first-person view
    std::vector<engine::Ref<engine::GameObject>> wheelObjs;
    engine::Ref<engine::GameObject> backAnchor;  // the body's pivot that the fall turns
    engine::Ref<engine::GameObject> Steering;    // handlebar

    // [Scene-set: tuning]
    float turnSpeed = 1;               // scales the whole velocity (forward and sideways)
    float carSpeed = 0;                // speed state; the template gives the starting value
    float accelerationSpeed = 1;       // per second, while accelerating and again while boosting
    float deaccelerationSpeed = -1;    // per second, off the throttle; four times more braking
    float tilt = 1;                    // yaw factor into a sideways movement
    std::vector<float> limits{-1, 1};  // lowest and highest x (road edges)
    float wheelSpeed = 0;              // degrees per second
    std::vector<float> Steeringlimits{0, 0};  // handlebar roll at tilt +0.5 and -0.5, degrees

    // [Run state]
    bool isAccelerationApply = false;
    bool isBreakApply = false;
    bool isBoostApply = false;  // written every frame by the nitrous meter
    bool isGameStart = false;
    float brakeSpeed = 1;    // 2 while braking; divides the forward velocity
    float currentSpeed = 0;  // forward (z) velocity, units per second
    playerstates currentState = playerstates::playerLive;
    float rotateDir = 1;  // side the bike falls to
    bool isbikefalldown = true;
    bool isLeftIndicatorOn = false;
    bool isRightIndicatorOn = false;
    engine::Ref<engine::GameObject> particleParent;
    engine::Ref<GamePlayController> mGamePlayController;
    engine::Ref<BIKECamera> mBikeCamra;
    engine::Ref<BIKECamera> bikeCameraScript;
    engine::Ref<engine::GameObject> left;   // the scene object tagged "left"
    engine::Ref<engine::GameObject> right;  // the scene object tagged "right"

    // [Statics] Raised with no sender and no arguments, only when someone listens.
    static inline engine::Event<> gameEnded;
    static inline engine::Event<> switchOnMagnetPower;
    static inline engine::Event<> switchOFFMagnetPower;
    static inline float isDoubleSpeed = 1.0f;    // forward-speed multiplier
    static inline glm::vec3 thisPosition{0.0f};  // refreshed every live frame
    // The values back to a new process's. The events keep their subscribers: every one is held
    // by a subscription that ends with its object, so none outlives its scene.
    static void resetRunState();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    // [Operations]
    void RaceController(bool isAcce);
    void BreakController(bool isBreak);
    void headLightsON();
    void headLightOFF();
    void startLeftIndicator();
    void startRightIndicator();
    void dashboradSirenON();
    void dashboradSirenOFF();
    void switchoffmagnet();
    void EndMagnetPower();
    void EndMultiplierPower();

private:
    void motionStep();
    void fall();
    void crash(engine::GameObject& vehicle);
    bool innerCamera() const;
    PowerUpsController* powerUps() const;
    void playPickUpSound();

    engine::Ref<engine::Rigidbody> body_;
};
