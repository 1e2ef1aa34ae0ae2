#pragma once
// The ride's sound bank on the scene object named "Canvas". Only the sources the bike plays
// are here so far; making the sources from the scene's clips is filled in by the run
// interface.
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class BusSoundController : public engine::Behaviour {
public:
    TILT_TYPE(BusSoundController)

    engine::AudioClipPtr CoinsCollecClip;        // the coin clip, played as a one-shot
    engine::Ref<engine::AudioSource> hitSource;  // the crash
    engine::Ref<engine::AudioSource> CoinsCollect;
};
