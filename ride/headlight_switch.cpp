/*
 * Switches the bike's head lamp from the L key or the registered "Toggle" operation and keeps the
 * plate's look in step with it.
 */
#include "ride/headlight_switch.h"

#include "common/button_sound_controller.h"
#include "engine/audio_source.h"
#include "engine/input.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/light_and_siren_manager.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"

HeadlightSwitch::HeadlightSwitch() {
    operation("Toggle", &HeadlightSwitch::Toggle);
}

void HeadlightSwitch::update() {
    if (world().input().getKeyDown("l") && !GamePlayController::isGameEnded) Toggle();
}

void HeadlightSwitch::Toggle() {
    if (engine::AudioSource* click = ButtonSoundController::ButtonAudioSource.get()) click->play();
    if (!bike_) bike_ = world().findObjectOfType<playerBIKEControl>();
    playerBIKEControl* bike = bike_.get();
    // Leaving before isOn flips keeps the state and the plate unchanged when there is no bike;
    // only the click is heard.
    if (!bike) return;
    isOn = !isOn;
    if (isOn)
        bike->headLightsON();
    else
        bike->headLightOFF();
    if (LightAndSirenManager* l = lamps.get()) {
        ride::setShown(l->lightON, isOn);
        ride::setShown(l->lightOFF, !isOn);
    }
}
