/*
 * Passes a source's play, stop and pause calls to the world's AudioSystem, which holds the voices
 * and answers what is playing. Starting a sound needs a clip and an active, enabled source;
 * stopping and pausing do not.
 */
#include "engine/audio_source.h"

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

bool canPlay(const AudioSource& s) {
    if (s.isActiveAndEnabled()) return true;
    Log::line("AudioSource on ", s.gameObject().name, ": cannot play while disabled");
    return false;
}

}  // namespace

void AudioSource::play() {
    if (!clip || !canPlay(*this)) return;
    AudioSystem& audio = world().audio();
    // One-shots ring on; only the main sound is cut, so a second play() restarts it rather than
    // doubling it.
    audio.stopVoices(*this, false);
    audio.startVoice(*this, clip, 1.0f, loop, false);
}

void AudioSource::stop() {
    world().audio().stopVoices(*this, true);
}
void AudioSource::pause() {
    world().audio().pauseVoices(*this, true);
}
void AudioSource::unPause() {
    world().audio().pauseVoices(*this, false);
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !canPlay(*this)) return;
    // Nothing is stopped first, so one-shots overlap each other and the main sound.
    world().audio().startVoice(*this, oneShot, volumeScale, false, true);
}

bool AudioSource::isPlaying() const {
    return world().audio().isPlaying(*this);
}
float AudioSource::time() const {
    return world().audio().playbackTime(*this);
}

void AudioSource::engineEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::engineDisable() {
    // Only a source being destroyed may let a short sound finish; a disabled one falls silent at
    // once.
    if (destroyRequested())
        world().audio().releaseVoices(*this);
    else
        world().audio().stopVoices(*this, true);
}

}  // namespace engine
