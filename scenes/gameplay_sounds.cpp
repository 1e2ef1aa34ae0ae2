/*
 * Creates the sources, sound players and button wiring for the ride and hands back raw pointers to
 * them. Clips are fetched from the world's audio system by name and stored on components; no
 * source made here plays on awake, so other code has to start each one. buildRideSounds fills the
 * bank on the canvas, calls buildEffectsPlayer and buildButtonClick for the shared parts, then
 * sets up the bike's own sources on a separate object. addMuteToggle stands apart and works only
 * on the panel it is given.
 */
#include "scenes/gameplay_sounds.h"

#include <string>

#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "run_ui/bike_engine_sound.h"
#include "ride/bus_sound_controller.h"
#include "common/button_sound_controller.h"
#include "run_ui/setting_controller.h"
#include "run_ui/sound_controller.h"
#include "common/scene_kit.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

// A null clip leaves the source with nothing to play, which is how the two effect channels start
// out.
engine::AudioSource* silentSource(GameObject& o, engine::AudioClipPtr clip) {
    auto* source = o.addComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->playOnAwake = false;
    return source;
}

}  // namespace

SoundController* buildEffectsPlayer(World& w) {
    engine::AudioSystem& audio = w.audio();
    // The controller's own source is the tallies' tick; its two channels sit on children so
    // that the tick is the only source of the controller's object.
    GameObject* object = w.createObject("SoundController");
    engine::AudioSource* tick = silentSource(*object, audio.clip(clips::kTallyTick));
    tick->bus = engine::AudioBus::Interface;
    tick->volume = 0.6f;
    auto* effects = object->addComponent<SoundController>();
    effects->clickSound = audio.clip(clips::kClick);
    effects->BIKECrashSound = audio.clip(clips::kCrash);
    effects->pickUpSound = audio.clip(clips::kPickup);
    for (int i = 0; i < 2; ++i) {
        GameObject* channel = w.createObject("Channel" + std::to_string(i), &object->transform());
        // The channels are sources without clips, whereas the three effects above are clips
        // without sources.
        effects->audioSources.emplace_back(silentSource(*channel, nullptr));
    }
    return effects;
}

ButtonSoundController* buildButtonClick(World& w) {
    auto* buttons = w.createObject("ButtonSound")->addComponent<ButtonSoundController>();
    buttons->ButtonAudioClip = w.audio().clip(clips::kClick);
    return buttons;
}

RideSounds buildRideSounds(World& w, GameObject& canvas) {
    engine::AudioSystem& audio = w.audio();
    RideSounds out;

    out.bank = canvas.addComponent<BusSoundController>();
    out.bank->hitSourceClip = audio.clip(clips::kCrash);
    // The HUD's count of coins and close-call points: a small blip (the pass itself has its
    // whoosh where the vehicle is, see the traffic).
    out.bank->CrossSourceClip = audio.clip(clips::kScoreBlip);
    out.bank->policeSourceClip = audio.clip(clips::kSiren);
    out.bank->CoinsCollecClip = audio.clip(clips::kCoinCollect);
    out.bank->BikeBoostClip = audio.clip(clips::kBoost);

    out.effects = buildEffectsPlayer(w);
    out.buttons = buildButtonClick(w);

    GameObject* engineSound = w.createObject("BikeEngineSound");
    out.bike = engineSound->addComponent<BikeEngineSound>();
    // Hum and brake each get a child object, so their sources stay apart from the three that share
    // the parent.
    engine::AudioSource* hum = silentSource(*w.createObject("EngineHum", &engineSound->transform()),
                                            audio.clip(clips::kEngineHum));
    hum->volume = 0.28f;
    out.bike->hum = hum;
    engine::AudioSource* brake = silentSource(
        *w.createObject("BrakeSqueal", &engineSound->transform()), audio.clip(clips::kBrakeSqueal));
    brake->volume = 0.5f;
    out.bike->brake = brake;
    // The wind and the boost's whoosh and roar are the rider's own, like the hum: in the
    // middle. They sit on the engine sound's own object.
    engine::AudioSource* wind = silentSource(*engineSound, audio.clip(clips::kWind));
    wind->loop = true;
    // Volume zero keeps the looping wind unheard even once it is started, until something raises
    // it.
    wind->volume = 0.0f;
    out.bike->wind = wind;
    // Shares its clip with the bank's BikeBoostClip but has a source and volume of its own.
    out.bike->boostWhoosh = silentSource(*engineSound, audio.clip(clips::kBoost));
    out.bike->boostWhoosh->volume = 0.6f;
    engine::AudioSource* roar = silentSource(*engineSound, audio.clip(clips::kExhaustRoar));
    roar->loop = true;
    roar->volume = 0.3f;
    out.bike->boostRoar = roar;
    return out;
}

SettingController* addMuteToggle(World& w, GameObject& panel, glm::vec2 at) {
    auto* settings = panel.addComponent<SettingController>();
    GameObject* toggle = element(w, panel, "MuteToggle", {0.0f, 0.0f}, at, {260.0f, 64.0f});
    image(*toggle, {0.12f, 0.14f, 0.2f, 0.9f});
    auto* button = toggle->addComponent<engine::Button>();
    // The press goes to the panel by the name "audiosettings", so the SettingController must sit
    // on that same object and the text must match its handler; the compiler checks neither.
    button->onClickActions.push_back({&panel, "audiosettings", {}});
    // Both labels fill the same toggle and would overlap, so the controller is given each one's
    // object to switch between them.
    settings->SoundIcon =
        &fillLabel(w, *toggle, "SoundIcon", "SOUND ON", 28.0f, engine::TextAlignment::MiddleCenter)
             ->gameObject();
    settings->muteIcon =
        &fillLabel(w, *toggle, "MuteIcon", "SOUND OFF", 28.0f, engine::TextAlignment::MiddleCenter)
             ->gameObject();
    return settings;
}

}  // namespace scenes
