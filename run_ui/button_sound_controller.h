#pragma once
// The button-click sound every menu and HUD control plays. Only the static source is here so
// far; making it from the scene's clip is filled in by the run interface.
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class ButtonSoundController : public engine::Behaviour {
public:
    TILT_TYPE(ButtonSoundController)

    static inline engine::Ref<engine::AudioSource> ButtonAudioSource;
};
