#pragma once
// The free-coins panel: two 3D buttons seen through its camera, "Download" and "BACK". A tap
// (ray cast on the pointer's release, up to 500 units) clicks; "BACK" returns to
// `BIKESelectionMenu` and hides the panel. "Download" offers nothing yet: Download() is where
// a free-coins offer would start.
#include <string>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/object.h"

class freeCoinsADpromotion : public engine::Behaviour {
public:
    TILT_TYPE(freeCoinsADpromotion)
    freeCoinsADpromotion();

    static constexpr float kTapReach = 500.0f;

    // [Scene-set]
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::GameObject> BIKESelectionMenu;

    void update() override;

    // [Operations] A tap on the named button, as the focusable screen buttons give it.
    void ClickButton(std::string name);
    // The "Download" button: does nothing.
    void Download();
};
