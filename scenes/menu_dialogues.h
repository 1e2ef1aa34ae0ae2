#pragma once
// Dialogues shown over the menus and the ride: a dimmed screen, a panel, a title, a message and
// a row of buttons, drawn above the scene and taking the pointer before it.
#include "engine/prefab.h"

namespace scenes {

// The update invitation (the text comes from the ad settings).
engine::Prefab updateDialogueTemplate();
// The main menu's "quit the game?" and the ride's "leave the ride?".
engine::Prefab mainMenuExitDialogueTemplate();
engine::Prefab gameplayExitDialogueTemplate();

}  // namespace scenes
