/*
 * Shows the tutorial's current hint while nothing covers it, counts its seconds in view and then
 * reports it done. HintCover calls refresh at the moment of a change, while update repeats that
 * check and alone advances the timer.
 */
#include "scenes/hint_slot.h"

#include "engine/canvas_group.h"
#include "engine/world.h"
#include "run_ui/tutotial_manager.h"

engine::GameObject* HintSlot::currentHint() const {
    TutotialManager* m = manager.get();
    if (!m) return nullptr;
    const int index = m->CurrentHelpToShowShownIndex;
    if (index < 0 || index >= static_cast<int>(m->Tutorial.size())) return nullptr;
    return m->Tutorial[static_cast<std::size_t>(index)].HelpGO.get();
}

bool HintSlot::covered(const engine::Behaviour* going) const {
    for (const auto& other : others) {
        engine::GameObject* o = other.get();
        if (!o || !o->activeInHierarchy() || o->destroyRequested()) continue;
        // A cover that is just being disabled may still read as active, so it is skipped by
        // identity.
        if (going && &going->gameObject() == o) continue;
        return true;
    }
    return false;
}

void HintSlot::refresh(const engine::Behaviour* going) {
    engine::GameObject* hint = currentHint();
    if (!hint) return;
    const bool hidden = covered(going);
    if (auto* group = hint->getComponent<engine::CanvasGroup>()) {
        group->setAlpha(hidden ? 0.0f : 1.0f);
        group->blocksRaycasts = group->interactable = !hidden;
    }
}

void HintSlot::update() {
    TutotialManager* m = manager.get();
    engine::GameObject* hint = currentHint();
    if (!m || !hint || !hint->activeInHierarchy()) return;
    const int index = m->CurrentHelpToShowShownIndex;
    if (index != current) {
        current = index;
        inView = 0.0f;
    }
    refresh();
    // Covered time is not counted, yet earlier time is kept: 4 seconds in view before a cover
    // leaves 5 of the default 9.
    if (covered(nullptr)) return;
    inView += world().time().deltaTime;
    if (inView >= shownSeconds) m->TutorialHelpDidCompleted(index);
}
