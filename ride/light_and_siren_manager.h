#pragma once
// The lamp and siren buttons: they switch the bike's head lamp and indicators and the siren
// sound on this object. Every button action first plays the button click.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class playerBIKEControl;

class LightAndSirenManager : public engine::Behaviour {
public:
    TILT_TYPE(LightAndSirenManager)
    LightAndSirenManager();

    engine::Ref<engine::GameObject> lightON;   // the button's on look
    engine::Ref<engine::GameObject> lightOFF;  // the button's off look
    bool isSoundOn = false;
    engine::Ref<playerBIKEControl> mPlayerBikeControl;

    void awake() override;
    void start() override;

    void startLeftIndicator();
    void startRightIndicator();
    void lightsOn();
    void lightsOff();
    void sirenOnOff();

private:
    playerBIKEControl* rememberedBike();
    void setSiren(bool on);
};
