#pragma once
// The two exit dialogues (the main menu's, which quits, and the ride's, which goes back to the
// menu), and the back-key handlers that open and close them. An open dialogue is a modal layer
// that holds the game almost to a stop; closing it removes only its own hold, so a ride that
// something else holds (the pause panel, an ad) stays held after No, and one that nothing else
// holds runs at its own speed again.
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"

// What both dialogues share: the layer and its slow-down while open, and the way they close.
class ExitDialogueButtons : public engine::Behaviour {
public:
    static constexpr float kOpenTimeScale = 0.01f;

    void awake() override;
    // Closes the dialogue at once (its hold with it) and removes it.
    void Close();

private:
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

private:
    // Back on the open dialogue is this behaviour's back key.
    engine::Subscription cancel_;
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
