#pragma once
// The first-scene loader: opens SceneToLoad AnimationTime + 0.2 s after it starts.
#include <string>

#include "engine/behaviour.h"

class VEXAStartLoading : public engine::Behaviour {
public:
    TILT_TYPE(VEXAStartLoading)
    VEXAStartLoading();

    std::string SceneToLoad = "MainMenu";
    float AnimationTime = 1.0f;

    void start() override;
    void StartLoading();
};
