#pragma once
// Hides the screen elements under its object's group (a CanvasGroup beside it) while the run is
// paused, and from the crash on. Screen elements are drawn over everything the cameras show, the
// pause panel's controls in front of the interface camera included, so the in-run read-outs must
// step aside for the panel; after a crash they would stand frozen over the wreck. The group goes
// transparent and takes no presses; the objects stay active, so nothing of theirs is switched off.
//
// The in-run controls in front of the interface camera (the brake, the speedometer) are no screen
// elements, so the group's alpha misses them: their pictures and captions are turned off at the
// same times, or they would show through the pause panel's shade under its settings and keys.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"

class HideWhilePaused : public engine::Behaviour {
public:
    TILT_TYPE(HideWhilePaused)

    std::vector<engine::Ref<engine::GameObject>> controls;

    void lateUpdate() override;

private:
    bool hidden_ = false;
};
