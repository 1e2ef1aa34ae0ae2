#pragma once
// A traffic vehicle: drives along its own forward axis, spins its wheels, dies on touching
// other traffic, and goes once it has dropped behind the bike out of view. Its engine is heard
// where it is, and fades away once the ride has ended, leaving the game-over to the tally.
#include <vector>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class trafficCar : public engine::Behaviour {
public:
    TILT_TYPE(trafficCar)
    trafficCar();

    float speed = 0;  // units per second along its own forward axis
    std::vector<engine::Ref<engine::GameObject>> wheelObjs;
    float wheelTurnSpeed = 0;  // degrees per second; the wheels turn at twice this
    engine::Ref<engine::AudioSource> engineSound;  // its looping hum, or empty
    float engineFadeSeconds = 1.5f;                // after the ride ends

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onBecameInvisible() override;

    void StopCar();

private:
    bool humPaused_ = false;
};
