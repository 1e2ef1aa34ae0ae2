#pragma once
// Tips an object forward and back on a press of the up arrow: a bench check of the tween chain.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class test : public engine::Behaviour {
public:
    TILT_TYPE(test)
    test();

    engine::Ref<engine::GameObject> gb;  // the object to tip

    void update() override;

    void Brake_rotation();
    void normalPosition();
};
