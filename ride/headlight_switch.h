#pragma once
// The head lamp's switch on the ride's screen: a tap on its plate or the L key turns the bike's
// head lamp on or off, and the plate reads LIGHTS ON or LIGHTS OFF with it (the lamp button's own
// looks). Only the lamp: the siren stays the police bike's lamp-and-siren button's.
#include "engine/behaviour.h"
#include "engine/object.h"

class LightAndSirenManager;
class playerBIKEControl;

class HeadlightSwitch : public engine::Behaviour {
public:
    TILT_TYPE(HeadlightSwitch)
    HeadlightSwitch();

    // [Scene-set]
    engine::Ref<LightAndSirenManager> lamps;  // whose on and off looks the plate shows

    // [Run state]
    bool isOn = false;

    void update() override;
    void Toggle();

private:
    engine::Ref<playerBIKEControl> bike_;
};
