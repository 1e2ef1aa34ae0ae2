#pragma once
// The run's nitrous tank, in units from 0 to 100. The ride fills it (close calls, nitrous
// pickups, the controller's trickle) and ends a boost with it empty; the HUD's nitrous meter,
// which calls it NitrousIndicator::NitrousCount, fills it at the start of a run, drains it
// while boosting and shows it. Only the boost's drain clamps it: refills may go a little past 100.
struct NitrousTank {
    static inline float NitrousCount = 0;
};
