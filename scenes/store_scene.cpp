#include "scenes/store_scene.h"

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/world.h"
#include "run_ui/button_sound_controller.h"
#include "scenes/gameplay_sounds.h"
#include "scenes/scene_kit.h"
#include "scenes/store_panel.h"
#include "shell/back_handlers.h"

using engine::GameObject;
using engine::World;

namespace scenes {

void buildStoreScene(World& w) {
    GameObject* cameraObject = w.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.08f, 0.1f, 0.16f, 1.0f};

    GameObject* canvas = w.createObject("Canvas");
    if (GameObject* panel = buildStorePanel(w, *canvas)) panel->setActive(true);

    GameObject* back = w.createObject("StoreBack");
    back->addComponent<StoreSceneHandler>();
    button(w, *canvas, "StoreSceneBack", "BACK", {0.0f, 1.0f}, {40.0f, -47.0f}, {200.0f, 70.0f},
           *back, "StoreBackPressed");

    w.createObject("ButtonSound")->addComponent<ButtonSoundController>()->ButtonAudioClip =
        w.audio().clip(clips::kClick);
}

}  // namespace scenes
