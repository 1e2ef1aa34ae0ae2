/*
 * Calls the reset of each of the seven classes in turn; a class that gains class-wide run state
 * needs its own call here, or its values carry over into the next ride.
 */
#include "run_ui/run_state.h"

#include "ride/game_play_controller.h"
#include "ride/just_one_heavy_vechile_on_scene.h"
#include "ride/player_bike_control.h"
#include "ride/road_generator.h"
#include "ride/coin_control.h"
#include "run_ui/nitrous_indicator.h"
#include "run_ui/ui_control.h"

namespace ride {

void resetRunState() {
    GamePlayController::resetRunState();
    playerBIKEControl::resetRunState();
    RoadGenerator::resetRunState();
    JustOneHeavyVechileOnScene::resetRunState();
    coinControl::resetRunState();
    NitrousIndicator::resetRunState();
    UIControl::resetRunState();
}

}  // namespace ride
