/*
 * Collects the run's counters and the bike's speed and state into one JSON object. The counters
 * are statics, so they are reported even without a bike.
 */
#include "ride/ride_dump.h"

#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"

namespace ride {

nlohmann::json rideDumpSection() {
    nlohmann::json out;
    out["collectedCoinsCounts"] = GamePlayController::collectedCoinsCounts;
    out["distanceTravelled"] = GamePlayController::distanceTravelled;
    out["gameplayScore"] = GamePlayController::gameplayScore;
    out["isGameEnded"] = GamePlayController::isGameEnded;
    const playerBIKEControl* bike = nullptr;
    // With no world the search is skipped and bike stays null.
    if (engine::World* w = engine::World::tryGet()) bike = w->findObjectOfType<playerBIKEControl>();
    if (bike) {
        out["carSpeed"] = bike->carSpeed;
        out["currentSpeed"] = bike->currentSpeed;
        out["currentState"] =
            bike->currentState == playerstates::Playerdead ? "Playerdead" : "playerLive";
    } else {
        // No bike in this scene (or not yet).
        out["carSpeed"] = nullptr;
        // The keys stay present as JSON null, so a reader can tell a missing bike from one
        // standing still.
        out["currentSpeed"] = nullptr;
        out["currentState"] = nullptr;
    }
    return out;
}

}  // namespace ride
