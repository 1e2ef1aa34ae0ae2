#include "scenes/speedometer_range.h"

#include <algorithm>

#include "engine/world.h"
#include "ride/player_bike_control.h"
#include "run_ui/ui_control.h"

void SpeedometerRange::update() {
    UIControl* h = hud.get();
    if (!h || h->needleRotations.empty()) return;
    if (!bike_) bike_ = world().findObjectOfType<playerBIKEControl>();
    const playerBIKEControl* bike = bike_.get();
    // Speeds are shown as units per second x 1.5, in km/h.
    const float kmh = bike ? bike->currentSpeed * 1.5f : 0.0f;
    const float share = topKmh > 0.0f ? std::clamp(kmh / topKmh, 0.0f, 1.0f) : 0.0f;
    // Riding and braking alike read the speed; braking only makes it fall.
    const float angle = restAngle + (topAngle - restAngle) * share;
    for (float& a : h->needleRotations) a = angle;
}
