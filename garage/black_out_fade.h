#pragma once
// The look of the transition overlay between menu panels: switched on, it covers the screen and
// fades out over `fadeSeconds` of unscaled time, then has its BlackOutHandler hide it (HideBO).
// It is only a look: it takes no presses, so a tap right after a panel change reaches the new
// panel.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class BlackOutFade : public engine::Behaviour {
public:
    TILT_TYPE(BlackOutFade)

    // [Scene-set]
    float fadeSeconds = 0.35f;

    void onEnable() override;
    void update() override;

    // Shows `overlay` from fully covered again, whether or not a fade is still running.
    static void switchOn(const engine::Ref<engine::GameObject>& overlay);

private:
    float left_ = 0;
};
