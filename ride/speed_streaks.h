#pragma once
// Wind streaks past the view once the bike goes fast: thin lines around the view's edges that
// fly at the camera faster the faster the bike goes, fading in above a speed and brighter under
// the boost. They sit under the chase camera's object; their lanes and starts come from a fixed
// hash, so they draw nothing from the ride's random source.
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/object.h"

class BIKECamera;

class SpeedStreaks : public engine::Behaviour {
public:
    TILT_TYPE(SpeedStreaks)

    // [Scene-set]
    engine::Ref<BIKECamera> chase;                         // whose bike sets the pace
    std::vector<engine::Ref<engine::GameObject>> streaks;  // children of this object
    engine::MaterialPtr look;                              // shared by the streaks; its alpha fades
    float fromSpeed = 6.0f;      // the bike's speed state at which they begin to show
    float fullSpeed = 12.0f;     // and are fully there
    float opacity = 0.35f;       // at full speed; the boost adds as much again
    float nearZ = -1.0f;         // along the view, where a streak passes the camera
    float farZ = 34.0f;          // and where it starts again
    float passingFactor = 0.5f;  // a streak's speed past the camera, per unit of the bike's

    // [Run state]
    float shown = 0.0f;  // opacity now

    void start() override;
    void lateUpdate() override;

private:
    std::vector<glm::vec3> places_;  // each streak's lane (x, y) and distance along the view
};
