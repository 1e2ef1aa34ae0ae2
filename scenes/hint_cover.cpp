/*
 * Refreshes the slot on both changes, naming itself when leaving.
 */
#include "scenes/hint_cover.h"

#include "scenes/hint_slot.h"

void HintCover::onEnable() {
    if (HintSlot* s = slot.get()) s->refresh();
}

void HintCover::onDisable() {
    if (HintSlot* s = slot.get()) s->refresh(this);
}
