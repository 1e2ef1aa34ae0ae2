#include "shell/level_goal.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "run_ui/total_coins.h"
#include "shell/gameplay_screens_handler.h"
#include "common/level_flow.h"
#include "common/store_keys.h"

LevelGoal::LevelGoal() {
    operation("ShowLevelFailed", &LevelGoal::ShowLevelFailed);
}

void LevelGoal::start() {
    Level = std::max(world().prefs().getInt(keys::SelectedLevel), 0);
    Goal = level_flow::goalDistance(Level);
}

void LevelGoal::update() {
    const int covered = GamePlayController::distanceTravelled;
    // A goal of the last of millions of levels is beyond an int's metres.
    const int goal = engine::saturatingInt(Goal);
    if (auto* r = Readout.get())
        r->text = "LEVEL " + std::to_string(std::int64_t{Level} + 1) + "   " +
                  std::to_string(std::min(covered, goal)) + " / " + std::to_string(goal) + " M";
    if (Ended) return;
    if (GamePlayController::isGameEnded) {
        Ended = true;
        invoke("ShowLevelFailed", FailDelay);
        return;
    }
    if (static_cast<double>(covered) >= Goal) {
        Ended = true;
        Reached = true;
        // The ride goes on under the screens, so its coins are banked here; the counter starts
        // again so that nothing banks them twice.
        TotalCoins::addToBalance(world().prefs(), GamePlayController::collectedCoinsCounts);
        GamePlayController::collectedCoinsCounts = 0;
        GameplayScreensHandler::LevelDidCompleted();
    }
}

void LevelGoal::ShowLevelFailed() {
    GameplayScreensHandler::LevelDidFailed();
}
