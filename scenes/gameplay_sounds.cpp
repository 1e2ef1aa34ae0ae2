#include "scenes/gameplay_sounds.h"

#include <string>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "run_ui/bike_engine_sound.h"
#include "run_ui/bus_sound_controller.h"
#include "run_ui/button_sound_controller.h"
#include "run_ui/setting_controller.h"
#include "run_ui/sound_controller.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

engine::AudioSource* silentSource(GameObject& o, engine::AudioClipPtr clip) {
    auto* source = o.addComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->playOnAwake = false;
    return source;
}

engine::ScreenText* label(World& w, GameObject& parent, std::string name, std::string text) {
    GameObject* o = w.createObject(std::move(name), &parent.transform());
    o->addComponent<engine::RectTransform>()->stretch();
    auto* t = o->addComponent<engine::ScreenText>();
    t->text = std::move(text);
    t->fontSize = 28.0f;
    t->alignment = engine::TextAlignment::MiddleCenter;
    return t;
}

}  // namespace

RideSounds buildRideSounds(World& w, GameObject& canvas) {
    engine::AudioSystem& audio = w.audio();
    RideSounds out;

    out.bank = canvas.addComponent<BusSoundController>();
    out.bank->hitSourceClip = audio.clip(clips::kCrash);
    out.bank->CrossSourceClip = audio.clip(clips::kCloseCall);
    out.bank->policeSourceClip = audio.clip(clips::kSiren);
    out.bank->CoinsCollecClip = audio.clip(clips::kCoinCollect);
    out.bank->BikeBoostClip = audio.clip(clips::kBoost);

    // The controller's own source is the coin tick; its two channels sit on children so that
    // the tick is the only source of the controller's object.
    GameObject* effects = w.createObject("SoundController");
    silentSource(*effects, audio.clip(clips::kCoinTick));
    out.effects = effects->addComponent<SoundController>();
    out.effects->clickSound = audio.clip(clips::kClick);
    out.effects->BIKECrashSound = audio.clip(clips::kCrash);
    out.effects->pickUpSound = audio.clip(clips::kPickup);
    for (int i = 0; i < 2; ++i) {
        GameObject* channel = w.createObject("Channel" + std::to_string(i), &effects->transform());
        out.effects->audioSources.emplace_back(silentSource(*channel, nullptr));
    }

    GameObject* buttons = w.createObject("ButtonSound");
    out.buttons = buttons->addComponent<ButtonSoundController>();
    out.buttons->ButtonAudioClip = audio.clip(clips::kClick);

    GameObject* engineSound = w.createObject("BikeEngineSound");
    out.bike = engineSound->addComponent<BikeEngineSound>();
    engine::AudioSource* hum = silentSource(
        *w.createObject("EngineHum", &engineSound->transform()), audio.clip(clips::kEngineHum));
    hum->volume = 0.35f;
    out.bike->hum = hum;
    engine::AudioSource* brake = silentSource(
        *w.createObject("BrakeSqueal", &engineSound->transform()), audio.clip(clips::kBrakeSqueal));
    brake->volume = 0.5f;
    out.bike->brake = brake;
    return out;
}

SettingController* addMuteToggle(World& w, GameObject& panel, glm::vec2 at) {
    auto* settings = panel.addComponent<SettingController>();
    GameObject* toggle = w.createObject("MuteToggle", &panel.transform());
    auto* rect = toggle->addComponent<engine::RectTransform>();
    rect->setAnchor({0.0f, 0.0f});
    rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = at;
    rect->size = {260.0f, 64.0f};
    toggle->addComponent<engine::Image>()->color = {0.12f, 0.14f, 0.2f, 0.9f};
    auto* button = toggle->addComponent<engine::Button>();
    button->onClickActions.push_back({&panel, "audiosettings", {}});
    settings->SoundIcon = &label(w, *toggle, "SoundIcon", "SOUND ON")->gameObject();
    settings->muteIcon = &label(w, *toggle, "MuteIcon", "SOUND OFF")->gameObject();
    return settings;
}

}  // namespace scenes
