/*
 * Gathers the ride's state into one JSON object by reading it where it lives. Class-wide values
 * come first and need no scene; the bike and the power-ups are then looked up through the world,
 * and the meter and the HUD through their Static references. Where one of these is absent its keys
 * are written as null, so a reader finds the same top-level keys in every dump.
 */
#include "run_ui/ride_dump.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/just_one_heavy_vechile_on_scene.h"
#include "ride/player_bike_control.h"
#include "ride/road_generator.h"
#include "ride/coin_control.h"
#include "run_ui/nitrous_indicator.h"
#include "ride/power_ups_controller.h"
#include "run_ui/ui_control.h"
#include "common/store_keys.h"

namespace ride {

nlohmann::json rideDumpSection() {
    nlohmann::json out;
    out["collectedCoinsCounts"] = GamePlayController::collectedCoinsCounts;
    out["distanceTravelled"] = GamePlayController::distanceTravelled;
    out["gameplayScore"] = GamePlayController::gameplayScore;
    out["isGameEnded"] = GamePlayController::isGameEnded;
    // The rest of the class-wide run state, so that a dump shows any of it a scene left behind.
    out["isDoubleSpeed"] = playerBIKEControl::isDoubleSpeed;
    // Copied out so that the vector can be written as a plain array, [x, y, z].
    const glm::vec3 at = playerBIKEControl::thisPosition;
    out["thisPosition"] = {at.x, at.y, at.z};
    out["isONMagetPower"] = coinControl::isONMagetPower;
    out["isBrakesOn"] = UIControl::isBrakesOn;
    out["isHeavyVechileOnScene"] = JustOneHeavyVechileOnScene::isHeavyVechileOnScene;
    out["roadBlockCount"] = RoadGenerator::roadBlockCount;
    // There may be no world at all, so each later use of w checks it first.
    engine::World* w = engine::World::tryGet();
    const playerBIKEControl* bike = w ? w->findObjectOfType<playerBIKEControl>() : nullptr;
    if (bike) {
        out["carSpeed"] = bike->carSpeed;
        out["currentSpeed"] = bike->currentSpeed;
        // Any state other than Playerdead is reported as "playerLive".
        out["currentState"] =
            bike->currentState == playerstates::Playerdead ? "Playerdead" : "playerLive";
    } else {
        // No bike in this scene (or not yet).
        out["carSpeed"] = nullptr;
        // Null rather than 0, which would look like a bike standing still.
        out["currentSpeed"] = nullptr;
        out["currentState"] = nullptr;
    }
    // The tank is class-wide, so its value is there even without a meter; isBoostOn belongs to the
    // meter object and is null without one.
    out["NitrousCount"] = NitrousIndicator::NitrousCount;
    const NitrousIndicator* meter = NitrousIndicator::Static.get();
    out["isBoostOn"] = meter ? nlohmann::json(meter->isBoostOn) : nlohmann::json();
    // The search gives null without a world or without a controller, and the power-ups below are
    // reached only through the controller, so a missing link at any step ends in the same null.
    const GamePlayController* controller = w ? w->findObjectOfType<GamePlayController>() : nullptr;
    if (const PowerUpsController* p = controller ? controller->powerUpsHandler.get() : nullptr) {
        out["powerUps"] = {
            {"isMagnetPowerStarted", p->isMagnetPowerStarted},
            {"magnetStartingTime", p->magnetStartingTime},
            {"magnetPowerTime", p->magnetPowerTime},
            {"isMultiplierStarted", p->isMultiplierStarted},
            {"multiplierStartingTime", p->multiplierStartingTime},
            {"multiplierTime", p->multiplierTime},
            {"multiplierValue", p->multiplierValue},
            {"doubleX", p->doubleX},
            {"isBoostStarted", p->isBoostStarted},
            {"boostStartingTime", p->boostStartingTime},
            {"boostPowerTime", p->boostPowerTime},
        };
    } else {
        // The whole group becomes null here, not its single entries: check powerUps itself before
        // reading a key inside it.
        out["powerUps"] = nullptr;
    }
    // The banked balance, as the store holds it.
    out["TotalCoins"] = w ? nlohmann::json(w->prefs().getInt(keys::TotalCoins)) : nlohmann::json();
    // The HUD's counts of this run and the tally's final score (0 until the tally ran).
    if (const UIControl* hud = UIControl::Static.get()) {
        out["totalScore"] = hud->totalScore;
        out["totalCoins"] = hud->totalCoins;
        out["finalScore"] = hud->finalScore;
    } else {
        // Null means there is no HUD, while a finalScore of 0 comes from a HUD that exists.
        out["totalScore"] = nullptr;
        out["totalCoins"] = nullptr;
        out["finalScore"] = nullptr;
    }
    return out;
}

}  // namespace ride
