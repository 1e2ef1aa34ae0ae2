#pragma once
// The garage's figures for the bike on the turntable: its top speed, how quickly it picks up
// speed and how quickly it moves across the road, each as a bar against the best of the seven
// bikes and as a number, from the same designs the ride builds its bikes from.
#include <array>

#include "engine/behaviour.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class VehicleTurntable;

namespace scenes {
struct BikeDesign;
}

class BikeStatBars : public engine::Behaviour {
public:
    TILT_TYPE(BikeStatBars)

    // [Scene-set]
    engine::Ref<VehicleTurntable> turntable;
    std::array<engine::Ref<engine::Image>, 3> bars;  // top speed, acceleration, handling
    std::array<engine::Ref<engine::ScreenText>, 3> values;

    // [Run state]
    int shown = -1;  // the bike the figures are of

    void update() override;

    // A bike's figures: km/h at the top speed, km/h gained a second, km/h across the road at
    // full tilt.
    static std::array<float, 3> figures(const scenes::BikeDesign& design);
};
