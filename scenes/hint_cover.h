#pragma once
// Marks a hint that goes before the tutorial's (the tilt hint, the help panel): the hint slot
// looks again the moment it shows or goes, so that two hints are never drawn in the same frame.
#include "engine/behaviour.h"
#include "engine/object.h"

class HintSlot;

class HintCover : public engine::Behaviour {
public:
    TILT_TYPE(HintCover)

    engine::Ref<HintSlot> slot;

    void onEnable() override;
    void onDisable() override;
};
