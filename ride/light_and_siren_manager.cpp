/*
 * Passes the screen's indicator, lamp and siren buttons on to the bike. Each handler plays the
 * click and finds the bike; the lamp and siren handlers then change the head lamp, the button's
 * two looks and the siren's audio source together. Without a bike, the looks and the siren still
 * change.
 */
#include "ride/light_and_siren_manager.h"

#include "engine/audio_source.h"
#include "engine/world.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"
#include "common/button_sound_controller.h"

using ride::setShown;

namespace {
void playClick() {
    if (engine::AudioSource* click = ButtonSoundController::ButtonAudioSource.get()) click->play();
}
}  // namespace

LightAndSirenManager::LightAndSirenManager() {
    operation("startLeftIndicator", &LightAndSirenManager::startLeftIndicator);
    operation("startRightIndicator", &LightAndSirenManager::startRightIndicator);
    operation("lightsOn", &LightAndSirenManager::lightsOn);
    operation("lightsOff", &LightAndSirenManager::lightsOff);
    operation("sirenOnOff", &LightAndSirenManager::sirenOnOff);
}

void LightAndSirenManager::awake() {
    setShown(lightOFF, true);
    setShown(lightON, false);
}

void LightAndSirenManager::start() {
    // This can come up empty, since the bike is itself created in another behaviour's start; the
    // handlers therefore search again.
    mPlayerBikeControl = world().findObjectOfType<playerBIKEControl>();
}

void LightAndSirenManager::startLeftIndicator() {
    playClick();
    mPlayerBikeControl = world().findObjectOfType<playerBIKEControl>();
    if (playerBIKEControl* bike = mPlayerBikeControl.get()) bike->startLeftIndicator();
}

void LightAndSirenManager::startRightIndicator() {
    playClick();
    mPlayerBikeControl = world().findObjectOfType<playerBIKEControl>();
    if (playerBIKEControl* bike = mPlayerBikeControl.get()) bike->startRightIndicator();
}

void LightAndSirenManager::lightsOn() {
    playClick();
    if (playerBIKEControl* bike = rememberedBike()) bike->headLightsON();
    setShown(lightOFF, false);
    setShown(lightON, true);
    setSiren(true);
}

void LightAndSirenManager::lightsOff() {
    playClick();
    if (playerBIKEControl* bike = rememberedBike()) bike->headLightOFF();
    setShown(lightOFF, true);
    setShown(lightON, false);
    setSiren(false);
}

void LightAndSirenManager::sirenOnOff() {
    playClick();
    playerBIKEControl* bike = rememberedBike();
    // isSoundOn decides the direction and is flipped in each branch, so repeated presses
    // alternate.
    if (isSoundOn) {
        setShown(lightOFF, true);
        setShown(lightON, false);
        setSiren(false);
        isSoundOn = false;
        if (bike) bike->headLightOFF();
    } else {
        setShown(lightOFF, false);
        setShown(lightON, true);
        setSiren(true);
        isSoundOn = true;
        if (bike) bike->headLightsON();
    }
}

playerBIKEControl* LightAndSirenManager::rememberedBike() {
    // Searches the world only while the reference is empty, whereas the indicator handlers search
    // at each press.
    if (!mPlayerBikeControl) mPlayerBikeControl = world().findObjectOfType<playerBIKEControl>();
    return mPlayerBikeControl.get();
}

void LightAndSirenManager::setSiren(bool on) {
    // The siren is the audio source on this same object, switched by enabling it; with none there,
    // nothing happens.
    if (engine::AudioSource* siren = gameObject().getComponent<engine::AudioSource>())
        siren->setEnabled(on);
}
