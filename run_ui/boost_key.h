#pragma once
// The boost's key: Left Shift (a gamepad's A button gives the same) presses the boost button,
// so the key works exactly when the button does (a full tank, no boost running, HUD shown).
#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/object.h"

class BoostKey : public engine::Behaviour {
public:
    TILT_TYPE(BoostKey)

    static inline const char* const kKey = "lshift";

    engine::Ref<engine::Button> button;  // the nitrous meter's boost button

    void update() override;
};
