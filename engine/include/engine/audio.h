#pragma once
// Sound: clips by name, the voices that sources play, and the listener volume.
//
// The system decides what is playing, in unscaled time and from each clip's length, the same
// way with or without a sound card; the device (headless by default) only renders it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_device.h"
#include "engine/object.h"

namespace engine {

class World;
class AudioSource;
class HeadlessAudioDevice;

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();

    // Once a frame: drops finished voices and passes volume changes to the device.
    void update(float unscaledDt);

    // [Clips] Loaded once through the device. A name the device does not know gives null and
    // one log line.
    AudioClipPtr clip(const std::string& name);

    // [Listener] Global, 0..1; it stays as set across scenes. The listener stands at the main
    // camera (a scene without one hears every sound as if it were beside it).
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // [Buses] The music's, the effects' and the interface's volumes, 0..1 (under the listener
    // volume); they stay as set across scenes.
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const;

    // [Device] Replacing the device moves the voices still sounding (or paused) to the new one,
    // each from its beginning; clips made before play on it by their names.
    AudioDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<AudioDevice> device);
    HeadlessAudioDevice* headless() const;  // the device when it is the headless one

    // Voices sounding now, over every source.
    int playingCount() const;

    // [For AudioSource]
    VoiceId startVoice(AudioSource& source, const AudioClipPtr& clip, float volumeScale, bool loop,
                       bool oneShot);
    void stopVoices(const AudioSource& source, bool oneShotsToo);
    // The source is being destroyed: its voices end, but a short sound already under way (at
    // most half a second left) plays out on the device.
    void releaseVoices(const AudioSource& source);
    void pauseVoices(const AudioSource& source, bool paused);
    bool isPlaying(const AudioSource& source) const;
    float playbackTime(const AudioSource& source) const;

private:
    struct Voice {
        VoiceId id;
        Ref<AudioSource> source;
        AudioClipPtr clip;
        float volumeScale;
        float sentVolume;
        float sentPitch;
        float sentPan = 0.0f;
        float basePitch = 1.0f;    // a one-shot's own pitch (its source's bends only play())
        float gain = 1.0f;         // from the distance
        float pan = 0.0f;          // from the side
        float doppler = 1.0f;      // from the approach
        float distance = -1.0f;    // from the listener at the last frame; < 0 before the first
        float radialSpeed = 0.0f;  // smoothed, units a second, > 0 going away
        std::int64_t frame = 0;    // the frame it started in
        int merged = 1;            // one-shots of the frame it stands for
        float louder = 1.0f;       // for the one-shots it stands for
        AudioBus bus = AudioBus::Effects;
        double started;   // unscaled time, moved on by the time spent paused
        double length;    // seconds at the voice's pitch
        double pausedAt;  // < 0 while not paused
        bool loop;
        bool oneShot;
    };
    double now() const;
    bool sounding(const Voice& v) const;
    bool finished(const Voice& v) const;
    float volumeFor(const Voice& v) const;
    static float pitchOf(const AudioSource& s);
    void place(Voice& v, float unscaledDt) const;
    float pitchFor(const Voice& v) const;

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    float listenerVolume_ = 1.0f;
    std::array<float, kAudioBusCount> busVolumes_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
