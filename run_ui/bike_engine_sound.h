#pragma once
// The bike's own sound during a ride: the engine's hum, whose pitch follows the forward speed,
// a tyre squeal while the brake bites at speed, the wind, louder and higher the faster the
// bike goes, and the boost: a whoosh as it fires and the exhaust's roar while it burns. They
// start with the bike, hold still while the game is paused and end with the crash.
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class playerBIKEControl;

class BikeEngineSound : public engine::Behaviour {
public:
    TILT_TYPE(BikeEngineSound)

    // [Scene-set]
    engine::Ref<engine::AudioSource> hum;          // loops the hum clip
    engine::Ref<engine::AudioSource> brake;        // plays the squeal clip
    engine::Ref<engine::AudioSource> wind;         // loops the wind clip
    engine::Ref<engine::AudioSource> boostWhoosh;  // once as a boost fires
    engine::Ref<engine::AudioSource> boostRoar;    // loops while it burns
    float idlePitch = 0.7f;                        // the hum's pitch standing still
    float topPitch = 2.0f;                         // ... at topSpeed and above
    float topSpeed = 80.0f;                        // forward speed, units per second
    float squealSpeed = 8.0f;  // the brake squeals only above this forward speed
    float windSpeed = 15.0f;   // the wind is heard from this forward speed
    float windVolume = 0.45f;  // ... and this loud at topSpeed

    void start() override;
    void update() override;

    // The hum's pitch at a forward speed.
    float pitchAt(float speed) const;
    // The wind's volume at a forward speed.
    float windAt(float speed) const;

private:
    playerBIKEControl* bike();
    void stopAll();

    engine::Ref<playerBIKEControl> bike_;
    bool humming_ = false;
    bool braking_ = false;
    bool boosting_ = false;
    bool windOn_ = false;
    bool paused_ = false;
    bool ended_ = false;
};
