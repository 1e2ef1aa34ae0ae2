#pragma once
// Plays clips from an object. Playback runs in unscaled time: pausing the game does not pause
// sounds. Disabling the source (or its object) stops it; enabling it again with playOnAwake
// plays its clip from the start. Destroying it stops it too, except that a short sound under
// way (half a second or less left: a click, a coin) plays out.
//
// A source with a spatial blend is placed in the world: heard from its side of the camera,
// fainter with distance, and higher in pitch while it comes closer, lower as it goes away. One
// without (the interface, the player's own bike) is heard in the middle as it is.
#include "engine/audio_bus.h"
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
    AudioBus bus = AudioBus::Effects;  // taken when a sound starts
    float spatialBlend = 0.0f;         // 0 as it is, centred .. 1 placed in the world
    float minDistance = 6.0f;          // full volume up to this distance from the camera
    float maxDistance = 150.0f;        // silent from this distance on
    float dopplerLevel = 1.0f;         // how much the pitch follows the approach (0: never)

    // Plays `clip` from its start, replacing what play() started before (one-shots go on).
    void play();
    // Every sound of this source, one-shots included.
    void stop();
    void pause();
    void unPause();
    // Plays a clip once over whatever plays already, at volume x volumeScale. The same clip
    // fired again from this source in the same frame (fifty coins at once) does not start
    // another voice: the first one plays a little louder and brighter instead.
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
