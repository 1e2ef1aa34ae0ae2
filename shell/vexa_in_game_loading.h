#pragma once
// The plain loading scene: loads the scene named by "VEXASceneToLoadName" at once.
#include "engine/behaviour.h"

class VEXAInGameLoading : public engine::Behaviour {
public:
    TILT_TYPE(VEXAInGameLoading)
    void start() override;
};
