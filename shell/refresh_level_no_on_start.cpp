/*
 * Writes the stored level number, with no 1 added, after the prefix once at start; without a
 * ScreenText it does nothing.
 */
#include "shell/refresh_level_no_on_start.h"

#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"

void RefreshLevelNoOnStart::start() {
    Label = gameObject().getComponent<engine::ScreenText>();
    if (auto* label = Label.get())
        label->text = LevelPrefix + std::to_string(world().prefs().getInt(keys::SelectedLevel));
}
