#include "common/button_sound_controller.h"

#include "engine/world.h"

void ButtonSoundController::start() {
    if (!ButtonAudioClip) return;
    engine::AudioSource* click = CreateAudioSource(ButtonAudioClip, gameObject());
    click->bus = engine::AudioBus::Interface;
    ButtonAudioSource = click;
}

engine::AudioSource* ButtonSoundController::CreateAudioSource(const engine::AudioClipPtr& clip,
                                                              engine::GameObject& object) {
    engine::AudioSource* source = nullptr;
    {
        // The source wakes once its fields are set, so that it does not play on creation.
        engine::World::BuildScope build(object.world());
        source = object.addComponent<engine::AudioSource>();
        source->clip = clip;
        source->playOnAwake = false;
        source->loop = false;
    }
    source->stop();
    return source;
}
