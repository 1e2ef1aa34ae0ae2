#include "scenes/store_scene.h"

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/world.h"
#include "common/button_sound_controller.h"
#include "scenes/gameplay_sounds.h"
#include "common/scene_kit.h"
#include "scenes/store_panel.h"
#include "shell/back_handlers.h"

using engine::GameObject;
using engine::World;

namespace scenes {

void buildStoreScene(World& w) {
    mainCamera(w, {0.08f, 0.1f, 0.16f, 1.0f});

    GameObject* canvas = w.createObject("Canvas");
    if (GameObject* panel = buildStorePanel(w, *canvas)) {
        panel->setActive(true);
        // The scene's own back button leaves the store; the panel's close would only empty it.
        if (engine::Transform* header = panel->transform().find("StoreHeader"))
            if (engine::Transform* close = header->find("StoreClose"))
                close->gameObject().setActive(false);
    }

    GameObject* back = w.createObject("StoreBack");
    back->addComponent<StoreSceneHandler>();
    // Above the store panel's top left, clear of it at every window shape.
    // Back (Escape, gamepad B) is this button, as in every screen.
    button(w, *canvas, "StoreSceneBack", "BACK", {0.0f, 0.0f}, {40.0f, 8.0f}, {200.0f, 68.0f},
           *back, "StoreBackPressed")
        ->isCancel = true;

    w.createObject("ButtonSound")->addComponent<ButtonSoundController>()->ButtonAudioClip =
        w.audio().clip(clips::kClick);
}

}  // namespace scenes
