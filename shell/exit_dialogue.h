#pragma once
// The two exit dialogues (the main menu's, which quits, and the ride's, which goes back to the
// menu), and the back-key handlers that open and close them. An open dialogue slows the game
// almost to a stop; closing it gives back the pace the game had when it opened, so a ride that
// was paused before the back key stays paused after No.
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"

// What both dialogues share: the slow-down while open and the way they close.
class ExitDialogueButtons : public engine::Behaviour {
public:
    static constexpr float kOpenTimeScale = 0.01f;

    // Gives back the time scale from before the dialogue and removes it.
    void Close();

protected:
    void slowDown();

private:
    float timeScaleBefore_ = 1.0f;
    bool closed_ = false;
};

class ExitButtonMainMenuHandler : public ExitDialogueButtons {
public:
    TILT_TYPE(ExitButtonMainMenuHandler)
    ExitButtonMainMenuHandler();
    void start() override;
    void ExitGameplayYesPressed();  // quits the app
    void ExitGameplayNoPressed();
};

class ExitButtonGameplayHandler : public ExitDialogueButtons {
public:
    TILT_TYPE(ExitButtonGameplayHandler)
    ExitButtonGameplayHandler();
    std::string GameplayExitSceneName;  // taken from the gameplay settings when the dialogue opens
    void start() override;
    void ExitGameplayYesPressed();  // back to the menu through the loading scene
    void ExitGameplayNoPressed();
};

// The back key of a scene with an exit dialogue: opens it, or closes the open one.
class ExitDialogueBackKey : public engine::Behaviour {
public:
    ExitDialogueBackKey();
    engine::Prefab ExitDialogue;
    engine::Ref<engine::GameObject> ExitDialogueInstance;
    // Off where the scene hands the back key on itself (a menu whose panels take it first).
    bool readsBackKey = true;

    void update() override;
    // What the back key does: closes the open dialogue, else opens one.
    void BackKey();

protected:
    void openDialogue();
};

class MainMenuBackHandler : public ExitDialogueBackKey {
public:
    TILT_TYPE(MainMenuBackHandler)
    MainMenuBackHandler();
    // The menu's exit button: opens the dialogue.
    void GameExitButtonPressed() { openDialogue(); }
};

// The ride's start is announced by the ride's controller, so this one only handles the key.
class GamePlaySceneBackHandler : public ExitDialogueBackKey {
public:
    TILT_TYPE(GamePlaySceneBackHandler)
};
