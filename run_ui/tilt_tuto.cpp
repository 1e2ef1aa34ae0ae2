#include "run_ui/tilt_tuto.h"

#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"

void TiltTuto::onEnable() {
    engine::PlayerPrefs& prefs = world().prefs();
    const int shown = prefs.getInt(kPlayTimesKey);
    if (shown < kRunsShown) {
        transform().localScale = glm::vec3(1.0f);
        prefs.setInt(kPlayTimesKey, shown + 1);
    } else {
        // Removed at the end of this frame; the removal starts the run.
        world().destroy(&gameObject());
    }
    if (engine::GameObject* d = description.get()) {
        originalScale = d->transform().localScale;
        d->transform().localScale = glm::vec3(0.0f);
    }
}

void TiltTuto::start() {
    world().destroy(&gameObject(), kLife);
    if (engine::GameObject* d = description.get())
        world().tweens().scaleTo(d, originalScale,
                                 {.time = 0.5f, .delay = 1.0f, .ease = engine::Ease::OutQuad});
}

void TiltTuto::onDisable() {
    // Not when the whole scene is being taken down: that run is over, not starting.
    GamePlayController* c = controller.get();
    if (c && !c->destroyRequested()) c->OnGameStart();
}
