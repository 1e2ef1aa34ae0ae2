#pragma once
// The button-click sound that every menu and HUD control plays. Each scene with buttons carries
// one controller; the static refers to the source of the most recently started one.
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class ButtonSoundController : public engine::Behaviour {
public:
    TILT_TYPE(ButtonSoundController)

    // [Scene-set]
    engine::AudioClipPtr ButtonAudioClip;

    // Played from its start by every button. A controller without a clip leaves it as it was.
    static inline engine::Ref<engine::AudioSource> ButtonAudioSource;

    void start() override;

    // Adds a source for `clip` to `object`: silent until played, not looping.
    static engine::AudioSource* CreateAudioSource(const engine::AudioClipPtr& clip,
                                                  engine::GameObject& object);
};
