#pragma once
// A volume beside a vehicle that rewards riding past it: a pass of more than 10 units inside
// the volume scores a close call and puts 5 units into the nitrous tank.
#include <glm/glm.hpp>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"

class CloseCall : public engine::Behaviour {
public:
    TILT_TYPE(CloseCall)

    glm::vec3 entrancePoint{0.0f};  // where the bike entered

    // [Scene-set] Heard where the volume is, beside the vehicle, when a pass counts: the air
    // of the pass, and the driver's horn on the vehicles that have one (either may be empty).
    engine::Ref<engine::AudioSource> passSound;
    engine::Ref<engine::AudioSource> hornSound;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
