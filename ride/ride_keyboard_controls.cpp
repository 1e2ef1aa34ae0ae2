#include "ride/ride_keyboard_controls.h"

#include "engine/input.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"

void RideKeyboardControls::update() {
    const engine::Input& in = world().input();
    GamePlayController* c = controller.get();
    // Only changes are passed on, so that an on-screen pedal held at the same time is not
    // overridden every frame.
    // The names of the throttle and the brake, whichever keys and buttons the player bound to
    // them (common/key_bindings.h).
    const bool accelerate = in.getKey("w");
    if (accelerate != accelerating_) {
        accelerating_ = accelerate;
        if (c) c->RaceClick(accelerate);
    }
    const bool brake = in.getKey("s");
    if (brake != braking_) {
        braking_ = brake;
        if (c) c->BreakClick(brake);
    }
    if (in.getKeyDown("c"))
        if (BIKECamera* camera = BIKECamera::Static.get()) camera->ChangeCamera();
}

// Keys held while the controls go (a pause, the end of the scene) must not stay pressed.
void RideKeyboardControls::onDisable() {
    GamePlayController* c = controller.get();
    if (accelerating_ && c && !c->destroyRequested()) c->RaceClick(false);
    if (braking_ && c && !c->destroyRequested()) c->BreakClick(false);
    accelerating_ = braking_ = false;
}
