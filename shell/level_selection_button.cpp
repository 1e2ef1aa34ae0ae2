/*
 * Switches a level button between locked and playable, keeping the flag, the button and the lock
 * icon in step through setPlayable().
 */
#include "shell/level_selection_button.h"

#include "engine/button.h"

void LevelSelectionButton::setPlayable(bool on) {
    // Recorded even when the object has no button or lock icon.
    locked_ = !on;
    if (auto* button = gameObject().getComponent<engine::Button>()) button->interactable = on;
    if (auto* lock = Lock.get()) lock->setActive(!on);
}

void LevelSelectionButton::LockButton() {
    setPlayable(false);
}
void LevelSelectionButton::UnlockButton() {
    setPlayable(true);
}
