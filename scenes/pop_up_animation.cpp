/*
 * Restarts the pop-up's spring and its hide timer whenever the object is enabled.
 */
#include "scenes/pop_up_animation.h"

#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/world.h"

void PopUpAnimation::onEnable() {
    engine::TweenSystem& tw = world().tweens();
    // Ends tweens left from an earlier showing; otherwise the old timer could hide the new pop-up
    // early.
    tw.stop(gameObject());
    transform().localScale = glm::vec3(0.6f);
    tw.scaleTo(&gameObject(), glm::vec3(1.0f), {.time = 0.25f, .ease = engine::Ease::OutBack});
    tw.valueTo(&gameObject(), 0.0f, 1.0f, {.time = life, .onComplete = "HideIncScore"});
}
