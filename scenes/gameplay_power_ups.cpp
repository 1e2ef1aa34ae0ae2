#include "scenes/gameplay_power_ups.h"

#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/slider.h"
#include "engine/text_mesh.h"
#include "ride/game_play_controller.h"
#include "run_ui/boost_key.h"
#include "run_ui/nitrous_indicator.h"
#include "ride/power_ups_controller.h"
#include "common/scene_kit.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

// A life bar under the distance read-out, titled on its left.
GameObject* lifeBar(World& w, GameObject& parent, std::string name, std::string title, float y,
                    glm::vec4 colour) {
    GameObject* bar = element(w, parent, std::move(name), {0.5f, 0.0f}, {0.0f, y}, {320.0f, 16.0f});
    auto* slider = bar->addComponent<engine::Slider>();
    slider->fillColor = colour;
    slider->backgroundColor = {0.1f, 0.1f, 0.12f, 0.7f};
    GameObject* label = element(w, *bar, "Title", {0.0f, 0.5f}, {-12.0f, 0.0f}, {180.0f, 30.0f});
    label->getComponent<engine::RectTransform>()->pivot = {1.0f, 0.5f};
    text(*label, std::move(title), 22.0f, engine::TextAlignment::MiddleRight)->color = colour;
    bar->setActive(false);  // shown while its power-up runs
    return bar;
}

}  // namespace

PowerUpsController* buildPowerUps(World& w) {
    return w.createObject("PowerUpsController")->addComponent<PowerUpsController>();
}

PowerUpMeters buildPowerUpMeters(World& w, GameObject& hud, GameObject& camera,
                                 GamePlayController& controller, PowerUpsController& powerUps) {
    PowerUpMeters out;

    // [Power-ups] Bars under the distance read-out, the label under the coin counter.
    out.bars = w.createObject("PowerUpBars", &hud.transform());
    powerUps.magnetPowerLife =
        lifeBar(w, *out.bars, "MagnetPowerLife", "MAGNET", 78.0f, {0.95f, 0.25f, 0.3f, 1.0f});
    powerUps.multiplierLife =
        lifeBar(w, *out.bars, "MultiplierLife", "MULTIPLIER", 106.0f, {0.3f, 0.9f, 0.4f, 1.0f});
    plate(w, *out.bars, "MultiplierPlate", {0.0f, 0.0f}, {24.0f, 122.0f}, {86.0f, 46.0f});
    GameObject* label = element(w, *out.bars, "MultiplierValueText", {0.0f, 0.0f}, {34.0f, 120.0f},
                                {160.0f, 50.0f});
    auto* labelText = text(*label, "1X", 40.0f, engine::TextAlignment::MiddleLeft);
    labelText->color = {0.3f, 0.9f, 0.4f, 1.0f};
    powerUps.MultiplierValueText = labelText;

    // [Nitrous] The tank as a bar at the bottom centre, the boost button at its right end with
    // the cover over it while the tank is empty, the number as a 3D text (the HUD places it over
    // the tank).
    out.nitrousMeter =
        element(w, hud, "NitrousMeter", {0.5f, 1.0f}, {0.0f, -28.0f}, {520.0f, 64.0f});
    GameObject* back =
        element(w, *out.nitrousMeter, "Tank", {0.0f, 0.5f}, {0.0f, 0.0f}, {360.0f, 26.0f});
    back->addComponent<engine::Image>()->color = {0.08f, 0.1f, 0.16f, 0.8f};
    GameObject* fillObject = element(w, *back, "Fill", {0.5f, 0.5f}, {}, {360.0f, 26.0f});
    auto* fill = fillObject->addComponent<engine::Image>();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->color = {0.25f, 0.6f, 1.0f, 1.0f};
    fill->raycastTarget = false;

    GameObject* buttonObject =
        element(w, *out.nitrousMeter, "NitroBtn", {1.0f, 0.5f}, {0.0f, 0.0f}, {140.0f, 60.0f});
    buttonObject->addComponent<engine::Image>()->color = {0.2f, 0.45f, 1.0f, 1.0f};
    auto* button = buttonObject->addComponent<engine::Button>();
    button->navigable = false;  // a ride control: the keys steer meanwhile
    GameObject* buttonLabel = element(w, *buttonObject, "Label", {0.5f, 0.5f}, {}, {140.0f, 60.0f});
    text(*buttonLabel, "BOOST", 30.0f, engine::TextAlignment::MiddleCenter);
    GameObject* cover =
        element(w, *out.nitrousMeter, "NitroCover", {1.0f, 0.5f}, {0.0f, 0.0f}, {140.0f, 60.0f});
    cover->addComponent<engine::Image>()->color = {0.15f, 0.15f, 0.17f, 0.85f};
    cover->setActive(false);

    GameObject* number = w.createObject("NitrousCountText", &camera.transform());
    number->transform().localPosition = {-0.55f, -1.78f, 4.0f};
    auto* numberText = number->addComponent<engine::TextMesh>();
    numberText->text = "100";
    numberText->characterSize = 0.2f;
    numberText->color = {0.6f, 0.85f, 1.0f, 1.0f};
    numberText->anchor = engine::TextAlignment::MiddleRight;

    // The meter's behaviour stays out of the HUD groups: hiding them for a pause and showing
    // them again must not refill the tank, which the meter does whenever it is enabled.
    GameObject* meterObject = w.createObject("NitrousIndicator");
    out.meter = meterObject->addComponent<NitrousIndicator>();
    out.meter->nitroBG = fill;
    out.meter->NitroBtn = button;
    out.meter->countDown = numberText;
    out.meter->disableBtn = cover;
    out.meter->gpController = &controller;
    button->onClickActions.push_back({meterObject, "SetBoostOn", {}});
    meterObject->addComponent<BoostKey>()->button = button;
    return out;
}

}  // namespace scenes
