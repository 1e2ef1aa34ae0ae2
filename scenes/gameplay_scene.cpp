#include "scenes/gameplay_scene.h"

#include "scenes/level_screens.h"
#include "scenes/menu_dialogues.h"
#include "shell/exit_dialogue.h"
#include "common/level_flow.h"

#include <iterator>
#include <string>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/light.h"
#include "engine/rect_transform.h"
#include "engine/render_settings.h"
#include "engine/screen_text.h"
#include "engine/static_batch_root.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/light_and_siren_manager.h"
#include "ride/ride_keyboard_controls.h"
#include "run_ui/run_state.h"
#include "ride/sky_follow.h"
#include "ride/power_ups_controller.h"
#include "run_ui/tilt_tuto.h"
#include "run_ui/ui_control.h"
#include "scenes/game_over_animation.h"
#include "scenes/gameplay_bikes.h"
#include "scenes/gameplay_hud.h"
#include "scenes/gameplay_look.h"
#include "scenes/gameplay_pickups.h"
#include "scenes/gameplay_power_ups.h"
#include "scenes/gameplay_readouts.h"
#include "scenes/gameplay_road.h"
#include "scenes/gameplay_sounds.h"
#include "scenes/gameplay_traffic.h"
#include "common/scene_kit.h"

using engine::GameObject;
using engine::MeshKind;
using engine::Prefab;
using engine::Transform;
using engine::World;

namespace scenes {

namespace {

// What the build steps hand on to the later ones.
struct GameplayParts {
    std::shared_ptr<const Palette> pal = std::make_shared<const Palette>();
    UIControl* hud = nullptr;
    PowerUpsController* powerUps = nullptr;
    GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* city = nullptr;
    GameObject* hills = nullptr;
    RideReadouts readouts{};
    GameObject* starter = nullptr;
    GameObject* startCounter = nullptr;
    GameObject* glassObject = nullptr;
    GameObject* gameOver = nullptr;
    GameObject* detail = nullptr;
    GamePlayController* controller = nullptr;
};

void buildHoldersAndCamera(World& w, GameplayParts& g) {
    // A ride starts from the process's first state, whatever rides and scenes came before.
    ride::resetRunState();
    const Palette& p = *g.pal;

    // [Run interface holders] The run interface fills these in; the ride reaches them.
    GameObject* canvas = w.createObject("Canvas");
    buildRideSounds(w, *canvas);
    g.powerUps = buildPowerUps(w);
    GameObject* hudObject = w.createObject("UIControl");
    g.hud = hudObject->addComponent<UIControl>();

    // [Light] A low afternoon sun from behind the rider's left; the fog hides where the road
    // ahead is still being laid.
    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun->addComponent<engine::Light>();
    auto* look = w.createObject("RenderSettings")->addComponent<engine::RenderSettings>();
    look->fog = true;
    look->fogStartDistance = 250.0f;
    look->fogEndDistance = 950.0f;

    // [Camera and sky]
    GameObject* cameraObject = g.cameraObject = w.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = g.camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1000.0f;
    camera->backgroundColor = {0.45f, 0.68f, 0.95f, 1.0f};
    auto* chase = cameraObject->addComponent<BIKECamera>();
    // Modes: chase, first person (the bike's own view), high chase.
    // The first-person mode stays where the bike's own view is, which the sky follows.
    chase->OffectTypes = {{0.0f, 3.4f, -8.0f}, kFirstPersonEye, {0.0f, 9.0f, -17.0f}};
    chase->camRotations = {
        {10.0f, 0.0f, 0.0f}, {kFirstPersonPitch, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}};

    // The backdrop's gradient is in its vertices: merged, it is drawn without a texture read
    // for each of the many pixels it covers. It reaches only a little below the horizon: the
    // lowest line of sight that passes over the end of the road (the ground ends 480 or more
    // ahead, the camera rides at most 9 high) meets it 9 below the horizon, and anything lower
    // is ground. Below the horizon it would only be shaded to be hidden, a third of the screen.
    // Where nothing at all is drawn, the clear's fog colour is what it would have shown there.
    constexpr float kSkyBottom = -40.0f, kSkyTop = 600.0f;
    const glm::vec3 skyOffset{0.0f, (kSkyBottom + kSkyTop) * 0.5f, 950.0f};
    GameObject* sky = node(w, nullptr, "Sky", skyOffset);
    sky->addComponent<engine::StaticBatchRoot>();
    part(w, &sky->transform(), "Gradient", MeshKind::SkyQuad, p.sky, {},
         {3200.0f, kSkyTop - kSkyBottom, 1.0f});
    auto* follow = sky->addComponent<skyFollow>();
    follow->targetTrans = cameraObject;
    follow->offset = skyOffset;
}

// [Environments] Exactly one is shown, by "SelectedEnv".
void buildEnvironments(World& w, GameplayParts& g) {
    g.city = buildEnvironment(w, *g.pal, "CityEnv", Env::City);
    g.hills = buildEnvironment(w, *g.pal, "HillEnv", Env::Hills);
}

void buildReadoutsAndPanels(World& w, GameplayParts& g) {
    // [HUD read-outs] The run interface lays out the rest of the HUD around these.
    g.readouts = buildRideReadouts(w, *g.cameraObject);

    // [Start and end panels]
    GameObject* starter = g.starter = w.createObject("StarterBtn");
    label(w, *starter, "Label", "START", {0.5f, 0.5f}, {}, {300.0f, 80.0f}, 56.0f,
          engine::TextAlignment::MiddleCenter);
    // The start counter's look comes with the HUD.
    g.startCounter = w.createObject("StartCounter");

    GameObject* glassObject = g.glassObject = w.createObject("BrokenGlass");
    glassObject->addComponent<engine::RectTransform>()->stretch();
    auto* glass = glassObject->addComponent<engine::Image>();
    glass->sprite = "broken_glass";
    glass->color = {1.0f, 1.0f, 1.0f, 0.35f};
    glass->raycastTarget = false;

    GameObject* gameOver = g.gameOver = w.createObject("GameOver");
    label(w, *gameOver, "Title", "GAME OVER", {0.5f, 0.3f}, {}, {700.0f, 120.0f}, 84.0f,
          engine::TextAlignment::MiddleCenter);
    GameObject* detail = g.detail = w.createObject("GameOverDetail", &gameOver->transform());
    auto* detailRect = detail->addComponent<engine::RectTransform>();
    detailRect->setAnchor({0.5f, 0.55f});
    detailRect->size = {700.0f, 240.0f};
    detail->addComponent<GameOverAnimation>();
}

// [The ride] The controller and its templates: bikes, traffic, scenery, coins, pickups.
void buildRide(World& w, GameplayParts& g) {
    const auto& pal = g.pal;
    GameObject* cameraObject = g.cameraObject;
    GameObject* gameUi = g.readouts.gameUi;
    const RideReadouts& readouts = g.readouts;
    GameObject* controllerObject = w.createObject("GamePlayController");
    auto* controller = g.controller = controllerObject->addComponent<GamePlayController>();
    for (int i = 0; i < kTrafficTemplateCount; ++i)
        controller->trafficCars.push_back(
            Prefab{"Traffic" + std::to_string(i),
                   [pal, i](World& wb) { return buildVehicle(wb, pal, i); }});
    for (int i = 0; i < 3; ++i) controller->sideTres.push_back(sideTreeTemplate(pal, i));
    // The spawner never draws the last coin group: the short line is a spare that only scene
    // scripts use.
    for (CoinPattern pattern : kCoinPatterns)
        controller->coinsParent.push_back(Prefab{
            "CoinGroup", [pal, pattern](World& wb) { return buildCoinGroup(wb, pal, pattern); }});
    controller->powerPickups = {
        Prefab{"Magnet",
               [pal](World& wb) { return buildPickup(wb, pal->magnet, "MagnetPickup", "M"); }},
        Prefab{"Multiplier",
               [pal](World& wb) {
                   return buildPickup(wb, pal->multiplier, "MultiplierPickup", "2X");
               }},
        Prefab{"InstantNitrous",
               [pal](World& wb) {
                   return buildPickup(wb, pal->nitrous, "InstantNitrousPickup", "N2O");
               }},
    };
    for (const BikeDesign& design : kBikes)
        controller->playerBIKEs.push_back(
            Prefab{design.name, [pal, &design](World& wb) { return buildBike(wb, pal, design); }});
    // The last lane entry is never drawn: it marks the centre line.
    controller->trafficPositions.assign(std::begin(kTrafficPositions), std::end(kTrafficPositions));
    controller->GameOverController = g.gameOver;
    controller->gameUi = gameUi;
    controller->coinsText = readouts.coins;
    controller->speedText = readouts.speed;
    controller->distanceText = readouts.distance;
    controller->GamePlayScoreText = readouts.score;
    controller->bikeMainCamera = g.camera;
    controller->CityEnv = g.city;
    controller->HillEnv = g.hills;
    controller->gODetail = g.detail;
    controller->StarterBtn = g.starter;
    controller->StartCounter = g.startCounter;
    controller->BrokenGlass = g.glassObject;
    controller->powerUpsHandler = g.powerUps;
    buildPowerUpMeters(w, *gameUi, *cameraObject, *controller, *g.powerUps);
}

void buildControlsAndHud(World& w, GameplayParts& g) {
    GamePlayController* controller = g.controller;
    Transform* ui = &g.readouts.gameUi->transform();

    // The tilt hint: its removal starts the run's spawning.
    GameObject* hint = w.createObject("TiltHint");
    label(w, *hint, "Text", "Tilt to steer - hold W to ride", {0.5f, 0.4f}, {}, {900.0f, 80.0f},
          48.0f, engine::TextAlignment::MiddleCenter);
    hint->addComponent<TiltTuto>()->controller = controller;

    GameObject* controls = w.createObject("RideControls");
    controls->addComponent<RideKeyboardControls>()->controller = controller;

    // The lamp and siren buttons, part of the in-run HUD; the siren plays while its source is
    // enabled.
    GameObject* lights = w.createObject("LightAndSiren", ui);
    auto* siren = lights->addComponent<engine::AudioSource>();
    siren->clip = w.audio().clip(clips::kSiren);
    siren->loop = true;
    siren->setEnabled(false);
    auto* lightsManager = lights->addComponent<LightAndSirenManager>();
    plate(w, *lights, "LightsPlate", {0.0f, 1.0f}, {10.0f, -14.0f}, {164.0f, 40.0f});
    lightsManager->lightON =
        &label(w, *lights, "LightOn", "LIGHTS ON", {0.0f, 1.0f}, {20.0f, -20.0f}, {220.0f, 40.0f},
               24.0f, engine::TextAlignment::LowerLeft)
             ->gameObject();
    lightsManager->lightOFF =
        &label(w, *lights, "LightOff", "LIGHTS OFF", {0.0f, 1.0f}, {20.0f, -20.0f}, {220.0f, 40.0f},
               24.0f, engine::TextAlignment::LowerLeft)
             ->gameObject();

    // The HUD around the read-outs above, last so that its panels are drawn on top.
    buildGameplayHud(w);

    // The back key asks whether to leave the ride (the panels' own cancel buttons take it first).
    w.createObject("GameplayBack")->addComponent<GamePlaySceneBackHandler>()->ExitDialogue =
        gameplayExitDialogueTemplate();
    if (level_flow::active()) addLevelScreens(w);
}

}  // namespace

engine::SceneSteps gameplaySceneSteps() {
    auto parts = std::make_shared<GameplayParts>();
    engine::SceneSteps steps;
    for (auto* step : {buildHoldersAndCamera, buildEnvironments, buildReadoutsAndPanels, buildRide,
                       buildControlsAndHud})
        steps.push_back([parts, step](World& w) {
            if (step == buildHoldersAndCamera) *parts = GameplayParts{};  // a fresh build
            step(w, *parts);
        });
    return steps;
}

void buildGameplayScene(World& world) {
    for (auto& step : gameplaySceneSteps()) step(world);
}

}  // namespace scenes
