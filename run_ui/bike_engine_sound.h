#pragma once
// The bike's own sound during a ride: the engine's hum, whose pitch follows the forward speed,
// and a tyre squeal while the brake bites at speed. The hum starts with the bike, holds still
// while the game is paused and ends with the crash.
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class playerBIKEControl;

class BikeEngineSound : public engine::Behaviour {
public:
    TILT_TYPE(BikeEngineSound)

    // [Scene-set]
    engine::Ref<engine::AudioSource> hum;    // loops the hum clip
    engine::Ref<engine::AudioSource> brake;  // plays the squeal clip
    float idlePitch = 0.7f;                  // the hum's pitch standing still
    float topPitch = 2.0f;                   // ... at topSpeed and above
    float topSpeed = 80.0f;                  // forward speed, units per second
    float squealSpeed = 8.0f;                // the brake squeals only above this forward speed

    void start() override;
    void update() override;

    // The hum's pitch at a forward speed.
    float pitchAt(float speed) const;

private:
    playerBIKEControl* bike();
    void stopAll();

    engine::Ref<playerBIKEControl> bike_;
    bool humming_ = false;
    bool braking_ = false;
    bool paused_ = false;
    bool ended_ = false;
};
