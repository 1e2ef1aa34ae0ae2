#include "engine/button.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

bool Button::click() {
    if (!isInteractable()) return false;
    // A handler may change the list (or destroy this button): run a copy.
    const std::vector<UiAction> actions = onClickActions;
    for (const auto& a : actions) a.run();
    onClick.raise();
    return true;
}

}  // namespace engine
