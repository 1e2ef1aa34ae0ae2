#pragma once
// The ride's sound bank, on the gameplay scene's object named "Canvas": one audio source per
// ride effect, made from the scene's clips when the bank starts. The ride controller keeps it in
// its SoundHandler static; the bike, the coins and the HUD play through it.
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class BusSoundController : public engine::Behaviour {
public:
    TILT_TYPE(BusSoundController)

    // [Scene-set] Clips.
    engine::AudioClipPtr hitSourceClip;     // the bike's crash
    engine::AudioClipPtr CrossSourceClip;   // close-call points and the HUD's coin count
    engine::AudioClipPtr policeSourceClip;  // a siren; nothing plays it
    engine::AudioClipPtr CoinsCollecClip;   // the coin clip, played as a one-shot
    engine::AudioClipPtr BikeBoostClip;     // nothing plays it

    // [Made at start] In this order on the bank's own object; none plays at creation.
    engine::Ref<engine::AudioSource> hitSource;
    engine::Ref<engine::AudioSource> CrossSource;
    engine::Ref<engine::AudioSource> policeSource;
    engine::Ref<engine::AudioSource> CoinsCollect;
    engine::Ref<engine::AudioSource> BoostSound;
    engine::Ref<engine::AudioSource> boost;  // left empty

    void start() override;
};
