/*
 * Works out each frame, in the late update, whether the run is paused or ended, and matches the
 * group and the listed controls to it.
 */
#include "scenes/hide_while_paused.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/text_mesh.h"
#include "ride/game_play_controller.h"
#include "run_ui/ui_control.h"

void HideWhilePaused::lateUpdate() {
    auto* group = gameObject().getComponent<engine::CanvasGroup>();
    if (!group) return;
    const UIControl* hud = UIControl::Static.get();
    const bool paused = (hud && hud->isPaused()) || GamePlayController::isGameEnded;
    group->setAlpha(paused ? 0.0f : 1.0f);
    group->interactable = !paused;
    group->blocksRaycasts = !paused;
    // The group is set every frame, but the child searches below run only when the state flips;
    // hidden_ starts false, so the controls are first touched at the first pause or end.
    if (paused == hidden_) return;
    hidden_ = paused;
    for (const engine::Ref<engine::GameObject>& control : controls) {
        engine::GameObject* o = control.get();
        if (!o) continue;
        for (engine::MeshRenderer* r : o->getComponentsInChildren<engine::MeshRenderer>(true))
            r->setEnabled(!paused);
        for (engine::TextMesh* t : o->getComponentsInChildren<engine::TextMesh>(true))
            t->setEnabled(!paused);
    }
}
