#pragma once
// Keeps at most one heavy vehicle on the road: a second one spawned while one is there removes
// itself on its first frame.
#include "engine/behaviour.h"

class JustOneHeavyVechileOnScene : public engine::Behaviour {
public:
    TILT_TYPE(JustOneHeavyVechileOnScene)

    static inline bool isHeavyVechileOnScene = false;  // process-wide
    // Clear for a new ride: no heavy vehicle of an earlier scene is on this road.
    static void resetRunState();

    void start() override;
    void onBecameInvisible() override;
    void onDestroy() override;

private:
    bool holdsRoad_ = false;  // this vehicle is the one that set the flag
};
