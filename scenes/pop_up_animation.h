#pragma once
// A HUD pop-up's animation: it springs up when shown, and `life` seconds later sends
// "HideIncScore" to its object (IncrementScoreHandler hides it). Shown afresh, it starts again.
#include "engine/behaviour.h"

class PopUpAnimation : public engine::Behaviour {
public:
    TILT_TYPE(PopUpAnimation)

    float life = 0.9f;  // seconds on screen

    void onEnable() override;
};
