#pragma once
// The main menu's store panel: upgrades, the multiplier factor and the stock of consumables.
// Built hidden under the menu's canvas; MainMenu.StoreClick shows it.
#include "engine/game_object.h"
#include "engine/world.h"

engine::GameObject* buildStorePanel(engine::World& w, engine::GameObject& canvas);
