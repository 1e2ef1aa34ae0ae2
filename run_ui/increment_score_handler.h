#pragma once
// Sits on a HUD pop-up; the pop-up's own animation hides it when it is over.
#include "engine/behaviour.h"

class IncrementScoreHandler : public engine::Behaviour {
public:
    TILT_TYPE(IncrementScoreHandler)
    IncrementScoreHandler();

    // Deactivates the pop-up.
    void HideIncScore();
};
