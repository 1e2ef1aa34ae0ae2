/*
 * Opens and closes the exit dialogues and carries out their answers. The back-key behaviour
 * instantiates the dialogue prefab and remembers the instance, so the next back press closes it
 * instead of opening another. The dialogue's buttons reach their handlers by operation name, and
 * both answers end in the shared Close().
 */
#include "shell/exit_dialogue.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/modal_layer.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/vexa_application.h"
#include "common/vexa_gameplay_settings.h"

void ExitDialogueButtons::awake() {
    engine::ModalLayer::of(gameObject()).setTimeScaleHold(kOpenTimeScale);
}

// closed_ lets only the first call act, so a Yes or No followed by the back key cannot destroy the
// object twice.
void ExitDialogueButtons::Close() {
    if (closed_) return;
    closed_ = true;
    gameObject().setActive(false);
    world().destroy(&gameObject());
}

ExitButtonMainMenuHandler::ExitButtonMainMenuHandler() {
    operation("ExitGameplayYesPressed", &ExitButtonMainMenuHandler::ExitGameplayYesPressed);
    operation("ExitGameplayNoPressed", &ExitButtonMainMenuHandler::ExitGameplayNoPressed);
}

void ExitButtonMainMenuHandler::start() {
    moments::announce(GameMoment::MainMenuExitDialogue);
    engine::Log::line("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
    Close();
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
    Close();
    engine::Log::line("Quting Application");
    world().platform().quit();
}

ExitButtonGameplayHandler::ExitButtonGameplayHandler() {
    operation("ExitGameplayYesPressed", &ExitButtonGameplayHandler::ExitGameplayYesPressed);
    operation("ExitGameplayNoPressed", &ExitButtonGameplayHandler::ExitGameplayNoPressed);
}

void ExitButtonGameplayHandler::start() {
    moments::announce(GameMoment::GameplayExitDialogue);
    // This replaces a name set before start(), and Yes reads it later.
    GameplayExitSceneName = VEXAGameplaySettings::getMAIN_MENU_NAME();
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
    Close();
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
    // Closing comes first, so the dialogue's slow-down is dropped before the next scene is asked
    // for.
    Close();
    VEXAApplication::LoadLevel(GameplayExitSceneName);
    moments::announce(GameMoment::BackToMainMenu);
}

ExitDialogueBackKey::ExitDialogueBackKey() {
    // By name for the menus below the shell, which hand the back key on when no panel takes it.
    operation("BackKey", &ExitDialogueBackKey::BackKey);
}

void ExitDialogueBackKey::update() {
    if (readsBackKey && world().input().backPressed()) BackKey();
}

void ExitDialogueBackKey::BackKey() {
    engine::Log::line("Escape Button Pressed");
    if (engine::GameObject* open = ExitDialogueInstance.get()) {
        // Looked up by the shared base, since the prefab may carry either dialogue's buttons. One
        // without them is hidden and destroyed here directly.
        if (auto* buttons = open->getComponent<ExitDialogueButtons>()) {
            buttons->Close();
        } else {
            open->setActive(false);
            world().destroy(open);
        }
        // Forgotten at once, so that the next back press opens a new dialogue.
        ExitDialogueInstance = nullptr;
        engine::Log::line("Destroy Exit Dialogue");
        return;
    }
    openDialogue();
}

void ExitDialogueBackKey::openDialogue() {
    engine::Log::line("Instantiating Exit Dialogue");
    // Without a prefab the press only logs an error, and the remembered instance stays as it was.
    if (!ExitDialogue) {
        engine::Log::error(gameObject().name, ": no exit dialogue to show");
        return;
    }
    engine::GameObject* dialogue = world().instantiate(ExitDialogue);
    ExitDialogueInstance = dialogue;
    // Back while the dialogue is the top layer closes it as the back key does here.
    cancel_ = engine::ModalLayer::of(*dialogue).onCancel.subscribe([this] { BackKey(); });
}

MainMenuBackHandler::MainMenuBackHandler() {
    operation("GameExitButtonPressed", &MainMenuBackHandler::GameExitButtonPressed);
}
