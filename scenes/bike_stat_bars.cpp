/*
 * Shows the turntable's bike as three figures, refreshed when another bike comes up. Each bar is
 * the bike's figure divided by the best in the catalogue.
 */
#include "scenes/bike_stat_bars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/bike_designs.h"
#include "garage/vehicle_turntable.h"

namespace {
// The ride's caps and tilt, as the bike's motion step has them (speeds x 1.5 are km/h).
constexpr float kTopSpeedState = 12.0f;
constexpr float kFullTiltSideways = 4.0f;
constexpr float kKmh = 1.5f;
}  // namespace

std::array<float, 3> BikeStatBars::figures(const scenes::BikeDesign& d) {
    // A turnSpeed of 10 gives 12 * 10 * 1.5 = 180 km/h at the top.
    return {kTopSpeedState * d.turnSpeed * kKmh, d.accelerationSpeed * d.turnSpeed * kKmh,
            kFullTiltSideways * d.turnSpeed * kKmh};
}

void BikeStatBars::update() {
    const VehicleTurntable* t = turntable.get();
    const int n = t ? t->shown() : -1;
    // No turntable gives -1, which stops here, so the last figures stay up.
    if (n == shown || n < 0 || n >= scenes::kBikeCount) return;
    shown = n;
    std::array<float, 3> best{};
    for (const scenes::BikeDesign& d : scenes::kBikes) {
        const auto f = figures(d);
        for (std::size_t i = 0; i < best.size(); ++i) best[i] = std::max(best[i], f[i]);
    }
    const auto f = figures(scenes::kBikes[n]);
    const char* units[] = {" km/h", " km/h/s", " km/h"};
    for (std::size_t i = 0; i < f.size(); ++i) {
        // The check avoids dividing by zero when no bike has a figure above 0.
        if (engine::Image* bar = bars[i].get())
            bar->setFillAmount(best[i] > 0 ? f[i] / best[i] : 0);
        if (engine::ScreenText* v = values[i].get())
            v->text = std::to_string(static_cast<int>(std::lround(f[i]))) + units[i];
    }
}
