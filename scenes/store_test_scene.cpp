#include "scenes/store_test_scene.h"

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/world.h"
#include "common/button_sound_controller.h"
#include "run_ui/total_coins.h"
#include "scenes/gameplay_sounds.h"
#include "common/scene_kit.h"
#include "scenes/store_panel.h"

namespace scenes {

void buildStoreTestScene(engine::World& w) {
    mainCamera(w, {0.3f, 0.36f, 0.5f, 1.0f});

    // The coin keeper the stock purchases deduct through (G adds coins in development builds).
    engine::GameObject* keeper = w.createObject("TotalCoins");
    keeper->addComponent<TotalCoins>();
    w.createObject("ButtonSound")->addComponent<ButtonSoundController>()->ButtonAudioClip =
        w.audio().clip(clips::kClick);

    engine::GameObject* canvas = w.createObject("Canvas");
    // Made before the panel, so the open panel is drawn over it and takes the presses.
    engine::Button* open = button(w, *canvas, "OpenStore", "STORE", {0.5f, 0.5f}, {},
                                  {260.0f, 80.0f}, *canvas, "StoreClick");
    engine::GameObject* panel = buildStorePanel(w, *canvas);
    open->onClickActions.front().target = panel;
    // Coins to spend while trying the shop out, in the corner above the panel.
    button(w, *canvas, "AddTestCoins", "+5000 COINS", {0.0f, 0.0f}, {10.0f, 8.0f}, {180.0f, 44.0f},
           *keeper, "AddCoins", 5000);
    panel->setActive(true);
}

}  // namespace scenes
