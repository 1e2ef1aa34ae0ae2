#pragma once
// One segment of the endless road: when the bike rides into it, the partner segment is moved
// ahead of it, so two segments leapfrog along the road.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"

class RoadGenerator : public engine::Behaviour {
public:
    TILT_TYPE(RoadGenerator)
    RoadGenerator();

    engine::Ref<engine::GameObject> otherRoadBlock;  // the segment this one moves ahead
    float BlockDistance = 0;  // how far ahead of this segment the other one goes
    bool justOnce = false;    // disarmed for 0.5 s after a move

    // Names moved segments (road1, road2, ...); each ride's names start again at 1, so a
    // ride does not depend on the ones before it in the process.
    static inline int roadBlockCount = 1;
    static void resetRunState();

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    void SwitchRoadBlocks();
    void cancelDestroy();

private:
    engine::Subscription gameEndedSubscription_;
};
