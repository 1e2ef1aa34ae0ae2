#pragma once
// Hides the screen elements under its object's group (a CanvasGroup beside it) while the run is
// paused, and from the crash on. Screen elements are drawn over everything the cameras show, the
// pause panel's controls in front of the interface camera included, so the in-run read-outs must
// step aside for the panel; after a crash they would stand frozen over the wreck. The group goes
// transparent and takes no presses; the objects stay active, so nothing of theirs is switched off.
#include "engine/behaviour.h"

class HideWhilePaused : public engine::Behaviour {
public:
    TILT_TYPE(HideWhilePaused)

    void lateUpdate() override;
};
