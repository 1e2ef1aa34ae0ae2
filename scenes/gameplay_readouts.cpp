#include "scenes/gameplay_readouts.h"

#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "common/scene_kit.h"

using engine::GameObject;
using engine::World;

namespace scenes {

RideReadouts buildRideReadouts(World& w, GameObject& camera) {
    GameObject* gameUi = w.createObject("GameUI");
    // The speed sits over the road's edge lines: on a plate, clear of the speedometer's dial,
    // wide enough for "188 km/h".
    GameObject* speedPlate =
        plate(w, *gameUi, "SpeedPlate", {1.0f, 1.0f}, {-18.0f, -18.0f}, {220.0f, 58.0f});
    auto* speed = label(w, *speedPlate, "SpeedText", "0 km/h", {1.0f, 0.5f}, {-10.0f, 0.0f},
                        {300.0f, 58.0f}, 40.0f, engine::TextAlignment::MiddleRight);
    auto* distance = label(w, *gameUi, "DistanceText", "0 m", {0.5f, 0.0f}, {0.0f, 20.0f},
                           {300.0f, 50.0f}, 36.0f, engine::TextAlignment::UpperCenter);
    auto* score = label(w, *gameUi, "GamePlayScoreText", "0", {1.0f, 0.0f}, {-30.0f, 20.0f},
                        {300.0f, 50.0f}, 36.0f, engine::TextAlignment::UpperRight);
    // The indicator arrows the bike's indicators light.
    label(w, *gameUi, "IndicatorArrowLeft", "<", {0.0f, 0.5f}, {30.0f, 0.0f}, {80.0f, 80.0f}, 64.0f,
          engine::TextAlignment::MiddleLeft)
        ->gameObject()
        .tag = "left";
    label(w, *gameUi, "IndicatorArrowRight", ">", {1.0f, 0.5f}, {-30.0f, 0.0f}, {80.0f, 80.0f},
          64.0f, engine::TextAlignment::MiddleRight)
        ->gameObject()
        .tag = "right";
    // The coin counter is a 3D text in front of the chase camera.
    GameObject* coinsObject = node(w, &camera.transform(), "CoinsText", {-3.6f, 1.95f, 4.0f});
    auto* coins = coinsObject->addComponent<engine::TextMesh>();
    coins->text = "000";
    coins->characterSize = 0.35f;
    coins->color = {1.0f, 0.85f, 0.2f, 1.0f};
    coins->anchor = engine::TextAlignment::UpperLeft;

    return {gameUi, speed, distance, score, coins};
}

}  // namespace scenes
