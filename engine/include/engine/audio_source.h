#pragma once
// Plays clips from an object. Playback runs in unscaled time: pausing the game does not pause
// sounds. Disabling the source (or its object) stops it; enabling it again with playOnAwake
// plays its clip from the start. Destroying it stops it too, except that a short sound under
// way (half a second or less left: a click, a coin) plays out.
#include "engine/audio_clip.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
public:
    TILT_TYPE(AudioSource)

    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1; changes reach sounds already playing
    bool mute = false;    // silences without stopping
    float pitch = 1.0f;   // taken when a sound starts; 2 plays it twice as fast (and half as long)
    bool loop = false;    // taken when play() starts the clip
    bool playOnAwake = true;

    // Plays `clip` from its start, replacing what play() started before (one-shots go on).
    void play();
    // Every sound of this source, one-shots included.
    void stop();
    void pause();
    void unPause();
    // Plays a clip once over whatever plays already, at volume x volumeScale.
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    // True while any sound of this source plays (paused sounds do not count).
    bool isPlaying() const;
    // Seconds into the clip that play() started; 0 when none plays.
    float time() const;

protected:
    void engineEnable() override;
    void engineDisable() override;
};

}  // namespace engine
