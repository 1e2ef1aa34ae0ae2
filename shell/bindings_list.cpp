/*
 * Rewrites each line from the current bindings; an unknown action or missing text is skipped.
 */
#include "shell/bindings_list.h"

#include "common/key_bindings.h"
#include "engine/world.h"

void BindingsList::refresh() {
    for (auto& [action, line] : lines)
        if (const bindings::Action* a = bindings::find(action))
            if (engine::ScreenText* t = line.get())
                t->text = bindings::describe(world().prefs(), *a);
}
