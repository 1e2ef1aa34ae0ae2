#include "ride/just_one_heavy_vechile_on_scene.h"

#include "engine/world.h"
#include "ride/player_bike_control.h"

void JustOneHeavyVechileOnScene::resetRunState() {
    isHeavyVechileOnScene = false;
}

void JustOneHeavyVechileOnScene::start() {
    if (isHeavyVechileOnScene) {
        world().destroy(&gameObject());
        return;
    }
    isHeavyVechileOnScene = true;
    holdsRoad_ = true;
}

void JustOneHeavyVechileOnScene::onBecameInvisible() {
    if (playerBIKEControl::thisPosition.z <= transform().position().z) return;
    world().destroy(&gameObject(), 1.0f);
    if (holdsRoad_) {
        isHeavyVechileOnScene = false;
        holdsRoad_ = false;
    }
}

// A heavy vehicle can also go without dropping behind the bike: it touches other traffic, the
// run ends and the scene is left. Its place on the road is given up then too, or no heavy
// vehicle would ever come again in this process.
void JustOneHeavyVechileOnScene::onDestroy() {
    if (holdsRoad_) isHeavyVechileOnScene = false;
    holdsRoad_ = false;
}
