/*
 * Fills the bank's source references from the scene's clips, so they are empty until start has
 * run; the cross source is then moved to the interface bus.
 */
#include "ride/bus_sound_controller.h"

#include "common/button_sound_controller.h"

void BusSoundController::start() {
    engine::GameObject& own = gameObject();
    hitSource = ButtonSoundController::CreateAudioSource(hitSourceClip, own);
    CrossSource = ButtonSoundController::CreateAudioSource(CrossSourceClip, own);
    CrossSource->bus = engine::AudioBus::Interface;  // the HUD's count
    policeSource = ButtonSoundController::CreateAudioSource(policeSourceClip, own);
    CoinsCollect = ButtonSoundController::CreateAudioSource(CoinsCollecClip, own);
    BoostSound = ButtonSoundController::CreateAudioSource(BikeBoostClip, own);
}
