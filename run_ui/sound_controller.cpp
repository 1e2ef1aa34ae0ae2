#include "run_ui/sound_controller.h"

void SoundController::start() {
    Static = this;
}

// Filled in by the run interface.
void SoundController::swithAudioSources(const engine::AudioClipPtr& /*clip*/) {}
