#pragma once
// The speedometer's scale: turns the HUD's needle angles with the bike's speed, so that the
// needle, which trails its angle, sweeps the dial from its stop at rest to the far end at the
// dial's top speed. The angles are the HUD's scene-set tuning; this keeps them moving.
#include "engine/behaviour.h"
#include "engine/object.h"

class UIControl;
class playerBIKEControl;

class SpeedometerRange : public engine::Behaviour {
public:
    TILT_TYPE(SpeedometerRange)

    // [Scene-set]
    engine::Ref<UIControl> hud;
    // Degrees about the dial's z (0 points up), under half a turn apart: the needle trails its
    // angle along the shorter way round, which must be the way across the dial's face.
    float restAngle = 95.0f;  // at 0 km/h, to the left
    float topAngle = -80.0f;  // at the dial's top speed, to the right
    float topKmh = 180.0f;

    void update() override;

private:
    engine::Ref<playerBIKEControl> bike_;
};
