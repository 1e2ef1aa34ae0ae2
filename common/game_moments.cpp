/*
 * Turns moments into text and owns the one event through which announce() reaches its listeners.
 */
#include "common/game_moments.h"

std::string_view gameMomentName(GameMoment moment) {
    switch (moment) {
        case GameMoment::GameStarted:
            return "GameStarted";
        case GameMoment::StartButtonPress:
            return "StartButtonPress";
        case GameMoment::SelectionScreenEntered:
            return "SelectionScreenEntered";
        case GameMoment::GamePlayStart:
            return "GamePlayStart";
        case GameMoment::GamePaused:
            return "GamePaused";
        case GameMoment::GameComplete:
            return "GameComplete";
        case GameMoment::GameFail:
            return "GameFail";
        case GameMoment::BackToMainMenu:
            return "BackToMainMenu";
        case GameMoment::MainMenuExitDialogue:
            return "MainMenuExitDialogue";
        case GameMoment::GameplayExitDialogue:
            return "GameplayExitDialogue";
        case GameMoment::StoreSceneEntered:
            return "StoreSceneEntered";
        case GameMoment::NewBestScore:
            return "NewBestScore";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new moment has no name here.
    return "?";
}

namespace moments {
engine::Event<GameMoment>& channel() {
    // Built on the first call, so a handler added during another file's static initialisation
    // already finds it constructed.
    static engine::Event<GameMoment> event;
    return event;
}
}  // namespace moments
