#include "run_ui/sound_controller.h"

#include "engine/world.h"
#include "ride/run_display.h"
#include "run_ui/setting_controller.h"

SoundController::SoundController() {
    operation("PlayClickSound", &SoundController::PlayClickSound);
    operation("PlayBIKECrashSound", &SoundController::PlayBIKECrashSound);
    operation("PlayPowerPickUp", &SoundController::PlayPowerPickUp);
    operation("playCoinHit", &SoundController::playCoinHit);
    operation("playBrakeSound", &SoundController::playBrakeSound);
    operation("PlaySlider", &SoundController::PlaySlider);
}

void SoundController::start() {
    Static = this;
    RunDisplay::playPickUpSound = [] {
        if (SoundController* sounds = Static.get()) sounds->swithAudioSources(sounds->pickUpSound);
    };
    // Every scene with sound has an effects player: the player's mute choice holds from the
    // first scene on, before any settings panel is opened.
    SettingController::applyStoredMute(world());
    const int scene = world().sceneBuildIndex();
    if (scene == 0 || scene == 1)
        if (engine::GameObject* bg = BgSoundsObj.get()) bg->setActive(false);
}

void SoundController::swithAudioSources(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    engine::AudioSource* first = audioSources.size() > 0 ? audioSources[0].get() : nullptr;
    engine::AudioSource* second = audioSources.size() > 1 ? audioSources[1].get() : nullptr;
    // Only channel 0 is asked: a third sound while both play replaces channel 1's.
    engine::AudioSource* channel = first && first->isPlaying() ? second : first;
    if (!channel) return;
    channel->clip = clip;
    channel->play();
}

void SoundController::PlayClickSound() {
    swithAudioSources(clickSound);
}

void SoundController::PlayBIKECrashSound() {
    swithAudioSources(BIKECrashSound);
}

void SoundController::PlayPowerPickUp() {
    swithAudioSources(pickUpSound);
}

void SoundController::playCoinHit() {
    // The count-ups call this every frame; a tick that restarted each frame was a buzz. It
    // restarts once its last one has rung a moment, a soft tick-tick-tick under the numbers.
    engine::AudioSource* tick = gameObject().getComponent<engine::AudioSource>();
    if (!tick) return;
    const double now = world().time().unscaledTime;
    if (lastTick_ >= 0 && now - lastTick_ < kTickGap - 1e-6) return;
    lastTick_ = now;
    tick->play();
}

void SoundController::playBrakeSound() {}

void SoundController::PlaySlider() {}
