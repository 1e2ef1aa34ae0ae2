#pragma once
// The moments of a session that other parts react to (the ad orchestrator, the rating prompt,
// analytics). The ride, its panels and the menus announce a moment here without knowing who
// listens, so none of them depends on the ad code.
#include <string_view>

#include "engine/event.h"

enum class GameMoment {
    GameStarted,             // the app's first scene is up
    StartButtonPress,        // the menu's play button
    SelectionScreenEntered,  // the vehicle or level selection opened
    GamePlayStart,           // a ride began
    GamePaused,
    GameComplete,
    GameFail,  // the run ended in a crash
    BackToMainMenu,
    MainMenuExitDialogue,
    GameplayExitDialogue,
    StoreSceneEntered,
    NewBestScore,  // a run's tally beat the best score a run had set before
};

std::string_view gameMomentName(GameMoment moment);

namespace moments {
// Process-wide, like the orchestrator it mostly feeds; handlers run synchronously.
engine::Event<GameMoment>& channel();
inline void announce(GameMoment moment) {
    channel().raise(moment);
}
}  // namespace moments
