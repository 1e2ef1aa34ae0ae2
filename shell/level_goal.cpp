/*
 * Measures the ride against the selected level's goal each frame and ends the level once.
 * Distance, crash and coins come from GamePlayController's shared values. Ended latches the first
 * outcome, which goes to GameplayScreensHandler.
 */
#include "shell/level_goal.h"

#include <algorithm>
#include <string>

#include "engine/prefs.h"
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
    // A negative stored level counts as the first, level 0.
    Level = std::max(world().prefs().getInt(keys::SelectedLevel), 0);
    Goal = level_flow::goalDistance(Level);
}

void LevelGoal::update() {
    const int covered = GamePlayController::distanceTravelled;
    // The readout is refreshed even after the end, capped at the goal: 130 covered of 100 shows
    // 100 / 100.
    if (auto* r = Readout.get())
        r->text = "LEVEL " + std::to_string(Level + 1) + "   " +
                  std::to_string(std::min(covered, static_cast<int>(Goal))) + " / " +
                  std::to_string(static_cast<int>(Goal)) + " M";
    if (Ended) return;
    // Tested before the goal, so a crash in the frame that reaches it still fails the level.
    if (GamePlayController::isGameEnded) {
        Ended = true;
        invoke("ShowLevelFailed", FailDelay);
        return;
    }
    if (static_cast<float>(covered) >= Goal) {
        Ended = true;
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
