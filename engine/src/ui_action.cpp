/*
 * Sends the action's operation to its target as a message, or only logs once that target is gone.
 */
#include "engine/ui_action.h"

#include <variant>

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

void UiAction::run(const Arg& controlValue) const {
    GameObject* t = target.get();
    if (!t || t->destroyRequested()) {
        Log::line("UI: the target of ", operation, " is gone");
        return;
    }
    // A set arg wins; the control's value passes only when arg is empty.
    t->sendMessage(operation, std::holds_alternative<std::monostate>(arg) ? controlValue : arg);
}

}  // namespace engine
