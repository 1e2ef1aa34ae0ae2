#include "run_ui/tilt_tuto.h"

#include "engine/world.h"
#include "ride/game_play_controller.h"

void TiltTuto::start() {
    world().destroy(&gameObject(), 3.0f);
}

void TiltTuto::onDisable() {
    // Not when the whole scene is being taken down: that run is over, not starting.
    GamePlayController* c = controller.get();
    if (c && !c->destroyRequested()) c->OnGameStart();
}
