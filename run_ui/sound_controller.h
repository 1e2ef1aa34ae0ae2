#pragma once
// The scene's general effects player. Only what the bike's pickups call is here so far; the two
// channels and the other effects are filled in by the run interface.
#include "engine/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class SoundController : public engine::Behaviour {
public:
    TILT_TYPE(SoundController)

    static inline engine::Ref<SoundController> Static;  // the current effects player

    engine::AudioClipPtr pickUpSound;

    void start() override;

    // Plays a clip once on a free channel; filled in by the run interface.
    void swithAudioSources(const engine::AudioClipPtr& clip);
};
