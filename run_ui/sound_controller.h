#pragma once
// The scene's general effects player (click, crash, pickup) with two channels, the coin tick of
// the tallies on its own object's audio source, and the holder of the scene's ambient sounds,
// which are off in the first two scenes of the build list.
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class SoundController : public engine::Behaviour {
public:
    TILT_TYPE(SoundController)
    SoundController();

    static inline engine::Ref<SoundController> Static;  // the current effects player

    // [Scene-set]
    engine::AudioClipPtr clickSound;
    engine::AudioClipPtr BIKECrashSound;
    engine::AudioClipPtr pickUpSound;
    // The two effect channels. Kept off the controller's own object, whose source is the tick.
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::GameObject> BgSoundsObj;  // the scene's ambient sounds

    void start() override;

    // [Operations]
    // Plays `clip` once on channel 0, or on channel 1 while channel 0 is playing.
    void swithAudioSources(const engine::AudioClipPtr& clip);
    void PlayClickSound();
    void PlayBIKECrashSound();
    void PlayPowerPickUp();
    // The coin tick from its start; a call within kTickGap of the last tick is let go.
    void playCoinHit();
    static constexpr double kTickGap = 0.075;  // seconds of unscaled time
    void playBrakeSound();
    void PlaySlider();

private:
    double lastTick_ = -1.0;
};
