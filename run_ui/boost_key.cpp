/*
 * Passes one click to the button on the frame the key goes down, not while it is held.
 */
#include "run_ui/boost_key.h"

#include "engine/input.h"
#include "engine/world.h"

void BoostKey::update() {
    if (!world().input().getKeyDown(kKey)) return;
    if (engine::Button* b = button.get()) b->click();
}
