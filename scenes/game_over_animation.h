#pragma once
// The game-over detail panel's entrance, played by name ("GameOverAnim"): the panel grows from
// nothing to its own size.
#include <string>

#include <glm/glm.hpp>

#include "engine/behaviour.h"

class GameOverAnimation : public engine::Behaviour {
public:
    TILT_TYPE(GameOverAnimation)
    GameOverAnimation();

    float duration = 0.6f;  // seconds

    void awake() override;
    // Plays the named animation; names this panel does not have are logged and ignored.
    void Play(std::string animation);

private:
    glm::vec3 restScale_{1.0f};
};
