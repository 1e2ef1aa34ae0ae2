#pragma once
// The nitrous meter: a tank of 0 to 100 units, full at the start of every run. Only what the
// ride reaches is here so far; the display, the boost button and the drain are filled in by
// the run interface.
#include "engine/behaviour.h"
#include "engine/object.h"

class NitrousIndicator : public engine::Behaviour {
public:
    TILT_TYPE(NitrousIndicator)
    NitrousIndicator();

    static inline engine::Ref<NitrousIndicator> Static;  // the current meter
    static inline float NitrousCount = 0;                // units in the tank

    void onEnable() override;

    // Redraws the meter after the tank changed; filled in by the run interface.
    void UpdateNitrousDisplay();
};
