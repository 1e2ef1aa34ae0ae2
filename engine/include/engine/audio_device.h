#pragma once
// Where sound goes: the sound card (the window build's mixer) or, headless, a recorder.
// The audio system keeps the truth about what plays (in unscaled time, from the clips' lengths)
// and tells the device what to start, change and stop. A voice that reaches its end is simply
// dropped by the system; the device lets its sound finish on its own.
#include <cstdint>
#include <string>

#include "engine/audio_bus.h"
#include "engine/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;

// How a voice starts: its volume (the source's, times a one-shot's scale, 0 when muted; the
// listener volume and the bus's come separately), pitch, place between the speakers (-1 left,
// 1 right) and bus.
struct VoiceStart {
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // The clip of that name with its length, or null when the device has no such sound.
    virtual AudioClipPtr loadClip(const std::string& name) = 0;

    // volume 0..1 is the source's (times a one-shot's scale, 0 when muted); the listener volume
    // comes separately and applies to everything.
    virtual void play(VoiceId voice, const AudioClip& clip, float volume, float pitch,
                      bool loop) = 0;
    // The same with a place and a bus; a device without them plays it centred.
    virtual void start(VoiceId voice, const AudioClip& clip, const VoiceStart& s) {
        play(voice, clip, s.volume, s.pitch, s.loop);
    }
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // A playing sound bent to a new pitch (2 is an octave up), as an engine hum follows speed.
    virtual void setPitch(VoiceId voice, float pitch) {}
    // A playing sound moved between the speakers (-1 left, 1 right).
    virtual void setPan(VoiceId voice, float pan) {}
    // A bus's volume, 0..1, under the listener volume.
    virtual void setBusVolume(AudioBus bus, float volume) {}
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setListenerVolume(float volume) = 0;
};

}  // namespace engine
