/*
 * Grows the panel from zero to its own scale with a world tween, started through the operation
 * "Play".
 */
#include "scenes/game_over_animation.h"

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"

GameOverAnimation::GameOverAnimation() {
    operation("Play", &GameOverAnimation::Play);
}

void GameOverAnimation::awake() {
    // Taken before Play zeroes the scale, so repeated plays still end at full size.
    restScale_ = transform().localScale;
}

void GameOverAnimation::Play(std::string animation) {
    if (animation != "GameOverAnim") {
        engine::Log::line("GameOverAnimation: no animation \"", animation, "\" on ",
                          gameObject().name);
        return;
    }
    transform().localScale = glm::vec3(0.0f);
    // OutBack overshoots the rest scale slightly before settling.
    world().tweens().scaleTo(&gameObject(), restScale_,
                             {.time = duration, .ease = engine::Ease::OutBack});
}
