#include "run_ui/pedal_control.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "ride/game_play_controller.h"

void PedalControl::onEnable() {
    if (auto* button = gameObject().getComponent<engine::Button>()) {
        pressed_ = button->onPress.subscribe([this] { send(true); });
        released_ = button->onRelease.subscribe([this] { send(false); });
    }
}

// A pedal that goes while held (the run ended, the scene is left) lets go.
void PedalControl::onDisable() {
    pressed_.reset();
    released_.reset();
    if (held) send(false);
}

void PedalControl::send(bool on) {
    held = on;
    GamePlayController* c = controller.get();
    if (!c || c->destroyRequested()) return;
    if (pedal == Pedal::Throttle)
        c->RaceClick(on);
    else
        c->BreakClick(on);
}
