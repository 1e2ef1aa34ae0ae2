#pragma once
// A volume beside a vehicle that rewards riding past it: a pass of more than 10 units inside
// the volume scores a close call and puts 5 units into the nitrous tank.
#include <glm/glm.hpp>

#include "engine/behaviour.h"

class CloseCall : public engine::Behaviour {
public:
    TILT_TYPE(CloseCall)

    glm::vec3 entrancePoint{0.0f};  // where the bike entered

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
