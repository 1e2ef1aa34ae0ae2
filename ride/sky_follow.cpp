/*
 * Follows the target in x and z only: a target at (3, 7, 100) with offset (0, 20, 50) puts this
 * object at (3, 20, 150).
 */
#include "ride/sky_follow.h"

#include "ride/game_play_controller.h"

void skyFollow::lateUpdate() {
    engine::GameObject* target = targetTrans.get();
    if (GamePlayController::isGameEnded || !target) return;
    const glm::vec3 t = target->transform().position();
    transform().setPosition({t.x + offset.x, offset.y, t.z + offset.z});
}
