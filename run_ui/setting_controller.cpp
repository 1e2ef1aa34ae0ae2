/*
 * Turns the stored mute choice into the listener volume and the matching icon. audiosettings flips
 * and stores the choice, start reads it back when a panel begins, and applyStoredMute works
 * without a panel and sets the bus volumes as well.
 */
#include "run_ui/setting_controller.h"

#include "common/game_settings.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/ride_helpers.h"

using ride::setShown;

SettingController::SettingController() {
    operation("audiosettings", &SettingController::audiosettings);
    operation("Close", &SettingController::Close);
}

bool SettingController::storedMute(engine::World& world) {
    // Only a stored 1 mutes; any other number leaves the sound on.
    return world.prefs().getInt(kMutedKey) == 1;
}

void SettingController::applyStoredMute(engine::World& world) {
    engine::AudioSystem& audio = world.audio();
    // Mute acts on the listener and not on the buses, so unmuting brings back the same mix.
    audio.setListenerVolume(storedMute(world) ? 0.0f : 1.0f);
    // The settings' reading: a stored volume of the wrong kind or out of range is the default.
    const engine::PlayerPrefs& prefs = world.prefs();
    audio.setBusVolume(engine::AudioBus::Music, settings::get(prefs, settings::kMusicVolume));
    audio.setBusVolume(engine::AudioBus::Effects, settings::get(prefs, settings::kEffectsVolume));
    audio.setBusVolume(engine::AudioBus::Interface,
                       settings::get(prefs, settings::kInterfaceVolume));
}

void SettingController::start() {
    // Read before apply, since Toggle begins as false and would turn a muted game's sound back on.
    Toggle = storedMute(world());
    apply();
}

void SettingController::audiosettings() {
    Toggle = !Toggle;
    world().prefs().setInt(kMutedKey, Toggle ? 1 : 0);
    apply();
}

void SettingController::Close() {
    gameObject().setActive(false);
}

void SettingController::apply() {
    world().audio().setListenerVolume(Toggle ? 0.0f : 1.0f);
    setShown(muteIcon, Toggle);
    setShown(SoundIcon, !Toggle);
}
