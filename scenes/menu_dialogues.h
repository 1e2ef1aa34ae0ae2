#pragma once
// Dialogues shown over the menus and the ride: a dimmed screen, a panel, a title, a message and
// a row of buttons, drawn above the scene and taking the pointer before it.
#include <string>
#include <vector>

#include "engine/prefab.h"

namespace engine {
class GameObject;
class ScreenText;
class World;
}  // namespace engine

namespace scenes {

struct DialogueChoice {
    const char* name;
    const char* caption;
    const char* operation;
    bool safe = false;  // the answer that changes nothing: the keys' first focus and Escape
};

// A dialogue whose root covers the screen on the dialogue layer, so nothing under it takes a
// press while it is open (a second click of the button that opened it lands on its shade).
// Its buttons call their operations on `target` (the root when none); its message text goes to
// `messageText`. Returns the root, shown.
engine::GameObject* dialogue(engine::World& w, const std::string& name, const std::string& title,
                             const std::string& message, const std::vector<DialogueChoice>& choices,
                             engine::ScreenText** messageText = nullptr,
                             engine::GameObject* target = nullptr);

// The update invitation (the text comes from the ad settings).
engine::Prefab updateDialogueTemplate();
// The main menu's "quit the game?" and the ride's "leave the ride?".
engine::Prefab mainMenuExitDialogueTemplate();
engine::Prefab gameplayExitDialogueTemplate();

}  // namespace scenes
