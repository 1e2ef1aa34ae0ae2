/*
 * Each frame, update reads the body's forward velocity back for the dashboard, then lets
 * motionStep turn the control flags and the device's tilt into carSpeed and a new velocity,
 * position and rotation. Trigger contacts hand out pickups, and a collision with traffic goes to
 * crash, which sets currentState to Playerdead; the next update then runs fall once and motion
 * stops for good. The operations mostly set flags or show objects, so their effect on motion comes
 * with the next motionStep. start must have found the rigid body before motion can reach it. The
 * static isDoubleSpeed is shared with PowerUpsController, which puts it back to 1 while no boost
 * runs.
 */
#include "ride/player_bike_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/ride_helpers.h"
#include "ride/bus_sound_controller.h"
#include "ride/coin_control.h"
#include "ride/nitrous_tank.h"
#include "ride/power_ups_controller.h"
#include "ride/run_display.h"

using engine::GameObject;
using engine::Log;
using ride::containsText;
using ride::setShown;

namespace {
// Braking can take carSpeed below this within a frame; the check at the top of the next motionStep
// lifts it again.
constexpr float kFloorSpeed = 2.1f;  // a started bike never rolls slower than this for long
constexpr float kThrottleCap = 12.0f;
constexpr float kThrottleCapInner = 8.0f;  // first-person view
constexpr float kBoostCap = 12.0f;
constexpr float kBoostCapInner = 15.0f;

// Every active object of the subtree, this one first, depth first.
void collectActive(GameObject& o, std::vector<GameObject*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (engine::Transform* c : o.transform().children()) collectActive(c->gameObject(), out);
}
}  // namespace

// The strings are the names these methods are called by. onTriggerEnter passes two of them to
// invoke, so a renamed string must change there too.
playerBIKEControl::playerBIKEControl() {
    operation("RaceController", &playerBIKEControl::RaceController);
    operation("BreakController", &playerBIKEControl::BreakController);
    operation("headLightsON", &playerBIKEControl::headLightsON);
    operation("headLightOFF", &playerBIKEControl::headLightOFF);
    operation("startLeftIndicator", &playerBIKEControl::startLeftIndicator);
    operation("startRightIndicator", &playerBIKEControl::startRightIndicator);
    operation("dashboradSirenON", &playerBIKEControl::dashboradSirenON);
    operation("dashboradSirenOFF", &playerBIKEControl::dashboradSirenOFF);
    operation("switchoffmagnet", &playerBIKEControl::switchoffmagnet);
    operation("EndMagnetPower", &playerBIKEControl::EndMagnetPower);
    operation("EndMultiplierPower", &playerBIKEControl::EndMultiplierPower);
}

// [Set-up] -----------------------------------------------------------------------------------

void playerBIKEControl::resetRunState() {
    // Statics outlive the bike object, so a value left by one run would carry into the next
    // without this.
    isDoubleSpeed = 1.0f;
    thisPosition = glm::vec3(0.0f);
}

void playerBIKEControl::awake() {
    setShown(headLights, false);
    setShown(leftIndicator, false);
    setShown(rightIndicator, false);
    // The refs are taken before the objects are hidden; the indicator methods reach them only
    // through these refs.
    left = world().findWithTag("left");
    right = world().findWithTag("right");
    setShown(left, false);
    setShown(right, false);
    setShown(dashIndiLeft, false);
    setShown(dashIndiRight, false);
}

void playerBIKEControl::onEnable() {
    engine::World& w = world();
    // Zero counts with the negatives. fall() multiplies both of its angles by this sign.
    rotateDir = w.random().range(-4, 4) < 1 ? -1.0f : 1.0f;
    std::vector<GameObject*> subtree;
    collectActive(gameObject(), subtree);
    particleParent = nullptr;
    // There is no early exit, so the last active match in depth-first order wins, and the bike
    // itself can match. With no match the ref stays null.
    for (GameObject* o : subtree)
        if (containsText(o->name, "Effect")) particleParent = o;
    isDoubleSpeed = 1.0f;
    bikeCameraScript = nullptr;
    if (GameObject* camera = w.findWithTag("MainCamera"))
        bikeCameraScript = camera->getComponent<BIKECamera>();
    if (BIKECamera* c = bikeCameraScript.get()) c->targetTrans = &gameObject();
}

// mBikeCamra is found by type, while onEnable found bikeCameraScript by tag; innerCamera prefers
// this one.
void playerBIKEControl::start() {
    mGamePlayController = world().findObjectOfType<GamePlayController>();
    mBikeCamra = world().findObjectOfType<BIKECamera>();
    body_ = gameObject().getComponent<engine::Rigidbody>();
    setShown(breakLights, false);
}

// [Per frame] --------------------------------------------------------------------------------

void playerBIKEControl::update() {
    // This is the velocity motionStep wrote earlier, so it already includes braking, isDoubleSpeed
    // and turnSpeed. It is read before the dead check, so the dashboard keeps updating after a
    // crash.
    if (engine::Rigidbody* b = body_.get()) currentSpeed = b->velocity.z;
    for (const auto& needle : {speedGadge, rpmGadge})
        if (GameObject* n = needle.get())
            n->transform().setLocalEulerAngles({0.0f, 0.0f, -currentSpeed});
    // Shown speed is 1.5 times the velocity, rounded down: 10.5 gives 15.75 and reads "15".
    if (engine::TextMesh* dash = dashBoradSpeed.get())
        dash->text = std::to_string(static_cast<long>(std::floor(currentSpeed * 1.5f)));
    setShown(navCam, innerCamera());

    // The return keeps a dead bike out of motionStep, and clearing isbikefalldown makes the fall
    // happen once.
    if (currentState == playerstates::Playerdead) {
        if (isbikefalldown) {
            isbikefalldown = false;
            fall();
        }
        return;
    }
    // The exact comparison works because the resting value is assigned as the literal 1.0f, not
    // computed.
    if (isDoubleSpeed == 1.0f) {
        setShown(particleParent, false);
        if (RunDisplay::showNitrousParticle) RunDisplay::showNitrousParticle(false);
    } else if (RunDisplay::showNitrousParticle) {
        RunDisplay::showNitrousParticle(true);
    }
    // Must come before motionStep, which sets the index to 1 while braking; the other way round,
    // this would overwrite it.
    if (RunDisplay::setNeddleIndex) RunDisplay::setNeddleIndex(0);
    motionStep();
}

// The order matters: floor, boost, throttle or coasting, brake, then the body. Each stage changes
// the carSpeed left by the one before, and only the final value reaches the velocity.
void playerBIKEControl::motionStep() {
    engine::World& w = world();
    const float dt = w.time().deltaTime;
    float t = w.input().acceleration().x;
    const bool inner = innerCamera();

    // Lifts the speed before anything is added, so throttle pulls away from 2.1 rather than from
    // 0. Before the game starts, the coasting branch below sets it back to 0.
    if (carSpeed <= kFloorSpeed) carSpeed = kFloorSpeed;
    // Taken before this frame's move, so readers of the static see the position the bike had when
    // the step began.
    thisPosition = transform().position();

    if (isBoostApply) {
        carSpeed += dt * accelerationSpeed;
        const float cap = inner ? kBoostCapInner : kBoostCap;
        if (carSpeed >= cap) {
            carSpeed = cap;
            Log::line("maxSpeed ", cap);
        }
    }
    // Separate from the boost step, so with both flags on carSpeed gains accelerationSpeed twice,
    // and this cap is applied last.
    if (isAccelerationApply) {
        carSpeed += dt * accelerationSpeed;
        const float cap = inner ? kThrottleCapInner : kThrottleCap;
        if (carSpeed >= cap) {
            carSpeed = cap;
            Log::line("maxSpeed ", cap);
        }
    } else {
        // deaccelerationSpeed is expected to be negative, so adding it slows the bike: at -1 and a
        // 0.02 s frame, 12 becomes 11.98.
        carSpeed += dt * deaccelerationSpeed;
        if (isGameStart) {
            if (carSpeed <= kFloorSpeed) carSpeed = kFloorSpeed;
        } else {
            carSpeed = 0;
        }
    }

    // Braking works twice: it drains carSpeed and halves the forward velocity at once. With
    // deaccelerationSpeed -1, a 0.02 s frame and no throttle, 10 loses 0.02 by coasting and 0.08
    // here; the resulting 9.9 moves the bike at 4.95. Letting go restores the undivided speed.
    if (isBreakApply) {
        brakeSpeed = 2;
        setShown(breakLights, true);
        carSpeed += dt * deaccelerationSpeed * 4;
        if (RunDisplay::setNeddleIndex) RunDisplay::setNeddleIndex(1);
    } else {
        setShown(breakLights, false);
        brakeSpeed = 1;
    }

    // Past half a tilt the reading is pulled a little further out, so a hard lean holds.
    if (t < -0.5f)
        t = t + (-1.0f - t) * dt / 6.0f;
    else if (t > 0.5f)
        t = t + (1.0f - t) * dt / 6.0f;

    for (const auto& wheel : wheelObjs) {
        GameObject* o = wheel.get();
        if (!o) continue;
        // The sign of wheelSpeed also picks the axis. At 360 and a 0.02 s frame the wheel turns
        // -7.2 degrees about z; at -360 it turns +7.2 degrees about x.
        const float turn = -wheelSpeed * dt;
        o->transform().rotate(wheelSpeed > 0 ? glm::vec3(0, 0, turn) : glm::vec3(turn, 0, 0));
    }

    engine::Rigidbody* body = body_.get();
    // Without a body the handlebar below stays still as well.
    if (!body) return;
    // Only the forward part is divided by brakeSpeed, so braking leaves the sideways speed alone.
    // brakeSpeed was set to 1 or 2 above, so the division never meets zero.
    const glm::vec3 v{4.0f * t, 0.0f, carSpeed * isDoubleSpeed / brakeSpeed};
    // Before the start the velocity is left alone, but the position and rotation below are still
    // written.
    if (isGameStart) body->velocity = v * turnSpeed;

    glm::vec3 p = body->position();
    // std::clamp needs its upper bound to be no lower than its lower one; the max guarantees that,
    // and limits in the wrong order pin x to limits[0].
    if (limits.size() >= 2) p.x = std::clamp(p.x, limits[0], std::max(limits[0], limits[1]));
    // Height is forced to 0 each frame, so no contact can lift or sink the bike for long.
    body->setPosition({p.x, 0.0f, p.z});
    // Yaw follows the actual sideways velocity: a tilt of 0.5 gives 2 units per second, which with
    // turnSpeed and tilt at 1 is a yaw of 0.5 degrees.
    body->setRotation(engine::quatFromEuler({0.0f, body->velocity.x * tilt * 0.25f, 0.0f}));

    if (GameObject* bar = Steering.get(); bar && Steeringlimits.size() >= 2) {
        // Linear between the limits and not clamped. With limits -30 and 30, a tilt of 0.5 gives
        // -30, 0 gives 0, -0.5 gives 30, and a full tilt of 1 goes on to -60.
        const float roll =
            Steeringlimits[0] + (1.0f - 2.0f * t) * 0.5f * (Steeringlimits[1] - Steeringlimits[0]);
        engine::Transform& tr = bar->transform();
        const glm::vec3 e = tr.localEulerAngles();
        // Each frame closes a fifth of the remaining angle, which smooths a jittery tilt reading;
        // x and y keep their current angles.
        tr.localRotation =
            glm::slerp(tr.localRotation, engine::quatFromEuler({e.x, e.y, roll}), 0.2f);
    }
}

// [Contacts] ---------------------------------------------------------------------------------

void playerBIKEControl::onTriggerEnter(engine::Collider& other) {
    // The tests run in this order and the first match wins: coins go by tag, the other pickups by
    // name.
    GameObject& o = other.gameObject();
    engine::World& w = world();
    if (containsText(o.tag, "coin")) {
        if (coinControl* coin = o.getComponent<coinControl>()) coin->moveToPlayer = true;
        if (o.transform().childCount() > 0) o.transform().child(0)->gameObject().setActive(true);
        if (BusSoundController* bank = GamePlayController::SoundHandler.get())
            if (engine::AudioSource* source = bank->CoinsCollect.get())
                source->playOneShot(bank->CoinsCollecClip);
        Log::line("coin collected ", o.name);
        if (RunDisplay::SetCoins) RunDisplay::SetCoins(1);
        ++GamePlayController::collectedCoinsCounts;
        // Only the volume goes: the coin stays to fly in, and cannot be collected twice.
        w.destroy(&other);
    } else if (containsText(o.name, "Magnet")) {
        w.destroy(&o);
        if (switchOnMagnetPower.hasSubscribers()) {
            Log::line("switchOnMagnetPower");
            switchOnMagnetPower.raise();
        }
        // Two things track the magnet: this static flag, cleared by EndMagnetPower after the delay
        // below, and the controller's flag, which drives the life bar. Both use magnetPowerTime,
        // and without a controller the delay is 0.
        coinControl::isONMagetPower = true;
        PowerUpsController* p = powerUps();
        if (p) p->isMagnetPowerStarted = true;
        invoke("EndMagnetPower", p ? p->magnetPowerTime : 0.0f);
        playPickUpSound();
    } else if (containsText(o.name, "Multiplier")) {
        w.destroy(&o);
        PowerUpsController* p = powerUps();
        if (p) p->isMultiplierStarted = true;
        invoke("EndMultiplierPower", p ? p->multiplierTime : 0.0f);
        playPickUpSound();
    } else if (containsText(o.name, "InstantNitrous")) {
        w.destroy(&o);
        // Adds 50 without passing 100: 30 becomes 80, while 70 becomes 100.
        if (NitrousTank::NitrousCount <= 50)
            NitrousTank::NitrousCount += 50;
        else
            NitrousTank::NitrousCount = 100;
        if (RunDisplay::UpdateNitrousDisplay) RunDisplay::UpdateNitrousDisplay();
        playPickUpSound();
    }
}

void playerBIKEControl::onCollisionEnter(const engine::Collision& collision) {
    GameObject* vehicle = collision.gameObject;
    if (!vehicle || !containsText(vehicle->tag, "trafficCar")) return;
    // Contact with another vehicle after the crash must not raise gameEnded a second time.
    if (currentState == playerstates::Playerdead) return;
    crash(*vehicle);
}

void playerBIKEControl::crash(GameObject& vehicle) {
    engine::World& w = world();
    wheelSpeed = 0;
    carSpeed = 0;
    turnSpeed = 0;
    isDoubleSpeed = 0;
    if (engine::Rigidbody* b = body_.get()) b->velocity = glm::vec3(0.0f);
    isDoubleSpeed = 1.0f;

    // Set before gameEnded is raised, so subscribers that read the flag already find the run over.
    GamePlayController::isGameEnded = true;
    if (PowerUpsController* p = powerUps()) p->isMagnetPowerStarted = false;

    Log::line("isGameEnded ", GamePlayController::isGameEnded ? "True" : "False");
    if (BusSoundController* bank = GamePlayController::SoundHandler.get())
        if (engine::AudioSource* hit = bank->hitSource.get()) hit->play();

    if (gameEnded.hasSubscribers()) gameEnded.raise();

    if (GameObject* camera = w.findWithTag("MainCamera"))
        w.tweens().shakePosition(camera, {1.0f, 1.0f, 1.0f}, {.time = 0.6f});
    // With everything frozen, later contacts cannot push the wreck.
    if (engine::Rigidbody* b = body_.get())
        b->constraints = engine::RigidbodyConstraints::FreezeAll;

    vehicle.sendMessage("StopCar");
    const float yaw = 25.0f * static_cast<float>(w.random().range(-1, 2));
    w.tweens().rotateTo(&vehicle, {0.0f, yaw, 0.0f}, {.time = 1.0f});

    // From the next update on, motionStep is skipped; it would otherwise lift carSpeed back to the
    // floor speed.
    currentState = playerstates::Playerdead;
    // Ends pickups and further collisions through the colliders on this object; those on child
    // objects are not touched.
    for (engine::Collider* c : gameObject().getComponents<engine::Collider>()) c->setEnabled(false);
}

// Called from update on the first frame after the crash. The yaw and roll share rotateDir's sign,
// so the body turns 50 and leans 70 degrees to the same chosen side.
void playerBIKEControl::fall() {
    GamePlayController* controller = mGamePlayController.get();
    if (!controller) controller = world().findObjectOfType<GamePlayController>();
    if (controller) controller->showGlass();
    if (GameObject* anchor = backAnchor.get())
        world().tweens().rotateTo(anchor, {0.0f, 50.0f * rotateDir, 70.0f * rotateDir},
                                  {.time = 1.0f});
}

// [Operations] -------------------------------------------------------------------------------

void playerBIKEControl::RaceController(bool isAcce) {
    isAccelerationApply = isAcce;
}

void playerBIKEControl::BreakController(bool isBreak) {
    isBreakApply = isBreak;
    Log::line("break apply");
}

void playerBIKEControl::headLightsON() {
    setShown(headLights, true);
}

void playerBIKEControl::headLightOFF() {
    setShown(headLights, false);
}

// isLeftIndicatorOn picks the branch. Turning this side on also hides the three right-hand looks,
// so the two sides do not show together.
void playerBIKEControl::startLeftIndicator() {
    if (!isLeftIndicatorOn) {
        isLeftIndicatorOn = true;
        setShown(dashIndiLeft, true);
        setShown(left, true);
        setShown(leftIndicator, true);
        setShown(dashIndiRight, false);
        setShown(right, false);
        setShown(rightIndicator, false);
    } else {
        setShown(left, false);
        setShown(dashIndiLeft, false);
        setShown(leftIndicator, false);
        isLeftIndicatorOn = false;
    }
}

void playerBIKEControl::startRightIndicator() {
    if (!isRightIndicatorOn) {
        isRightIndicatorOn = true;
        setShown(right, true);
        setShown(dashIndiRight, true);
        setShown(rightIndicator, true);
        setShown(left, false);
        setShown(dashIndiLeft, false);
        setShown(leftIndicator, false);
    } else {
        setShown(dashIndiRight, false);
        setShown(right, false);
        setShown(rightIndicator, false);
        isRightIndicatorOn = false;
    }
}

void playerBIKEControl::dashboradSirenON() {}

void playerBIKEControl::dashboradSirenOFF() {}

// Raises the event alone; EndMagnetPower also clears the controller's flag and the coins' flag.
void playerBIKEControl::switchoffmagnet() {
    if (switchOFFMagnetPower.hasSubscribers()) switchOFFMagnetPower.raise();
}

void playerBIKEControl::EndMagnetPower() {
    if (PowerUpsController* p = powerUps()) p->isMagnetPowerStarted = false;
    Log::line("EndMagnetPower");
    coinControl::isONMagetPower = false;
    if (switchOFFMagnetPower.hasSubscribers()) switchOFFMagnetPower.raise();
}

// Clearing the flag is enough: the controller's next update hides the bar, refills the time and
// restores the label.
void playerBIKEControl::EndMultiplierPower() {
    if (PowerUpsController* p = powerUps()) p->isMultiplierStarted = false;
}

// [Helpers] ----------------------------------------------------------------------------------

bool playerBIKEControl::innerCamera() const {
    // With neither camera found the answer is false, so the outer view's speed caps apply.
    const BIKECamera* c = mBikeCamra ? mBikeCamra.get() : bikeCameraScript.get();
    return c && c->isInnerCamera;
}

// The fallback search covers calls made before start has filled the ref. The result can be null,
// so callers test it.
PowerUpsController* playerBIKEControl::powerUps() const {
    GamePlayController* controller = mGamePlayController.get();
    if (!controller) controller = world().findObjectOfType<GamePlayController>();
    return controller ? controller->powerUpsHandler.get() : nullptr;
}

void playerBIKEControl::playPickUpSound() {
    if (RunDisplay::playPickUpSound) RunDisplay::playPickUpSound();
}
