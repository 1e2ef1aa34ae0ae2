#pragma once
// The game's own mixer: voices of mono or stereo sounds (or streams that make their sound as
// they play), each with a volume, a pitch and a place between the left and right speakers, on
// one of the buses; the buses sum into the master, where a limiter keeps the sum below full
// scale however many sounds pile up.
//
// A sound card's thread calls mix(); the game's thread starts, changes and stops voices. Every
// change reaches the sound smoothly over the next buffer (no clicks), and a voice that stops
// fades out in a few milliseconds.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio_bus.h"

namespace engine {

using MixVoiceId = std::uint64_t;

// A sound that makes itself as it plays (the music): each voice has its own stream.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Writes the next `frames` frames of stereo (left, right interleaved), -1..1.
    virtual void render(float* stereo, int frames) = 0;
};

struct MixSound {
    int channels = 1;            // 1 mono, 2 stereo (interleaved)
    std::vector<float> samples;  // at the mixer's rate, -1..1
    // When set, the sound is a stream: each voice plays a new one, at its own pace (pitch does
    // not bend it); `frameCount` is then the length of one pass of its loop.
    std::function<std::unique_ptr<SoundStream>()> stream;
    std::size_t streamFrames = 0;
    // At most this many voices of the sound at once (0: any number); a new one fades the oldest
    // out, so that fifty coins are a few chimes and not a wall of them.
    int maxVoices = 0;

    std::size_t frameCount() const {
        return stream ? streamFrames : samples.size() / static_cast<std::size_t>(channels);
    }
};
using MixSoundPtr = std::shared_ptr<const MixSound>;

struct MixVoice {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 2 is an octave up
    float pan = 0.0f;     // -1 left .. 0 centre .. 1 right
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
};

class AudioMixer {
public:
    static constexpr int kMaxVoices = 48;
    // The limiter holds the sum under this (about -2 dBFS); nothing passes kCeiling.
    static constexpr float kThreshold = 0.8f;
    static constexpr float kCeiling = 0.95f;

    explicit AudioMixer(int sampleRate);

    // [Game thread] False when every voice is busy (the sound is left out).
    bool play(MixVoiceId id, MixSoundPtr sound, const MixVoice& voice);
    void stop(MixVoiceId id);
    void setVolume(MixVoiceId id, float volume);
    void setPitch(MixVoiceId id, float pitch);
    void setPan(MixVoiceId id, float pan);
    void setPaused(MixVoiceId id, bool paused);
    void setBusVolume(AudioBus bus, float volume);
    void setMasterVolume(float volume);
    // True while the voice still makes its sound (not paused, not at a one-shot's end).
    bool sounding(MixVoiceId id) const;
    int voiceCount() const;  // voices held, sounding or paused

    // [Sound card thread] The next `frames` frames, stereo interleaved.
    void mix(float* stereo, int frames);
    void mix(std::int16_t* stereo, int frames);

    int sampleRate() const { return rate_; }
    // How far the limiter pulls the sum down now, 1 when it does not.
    float limiterGain() const;

private:
    static constexpr int kBlock = 512;
    struct Slot {
        MixVoiceId id = 0;  // 0: free
        MixSoundPtr sound;
        std::unique_ptr<SoundStream> stream;
        double position = 0;  // in the sound's frames
        MixVoice params;
        float left = 0, right = 0;  // the gains the last block ended at
        bool paused = false;
        bool stopping = false;
        bool ended = false;
        std::uint64_t order = 0;
    };
    Slot* find(MixVoiceId id);
    const Slot* find(MixVoiceId id) const;
    void targets(const Slot& s, float& left, float& right) const;
    void mixBlock(float* out, int frames);
    void release(Slot& s);

    int rate_;
    mutable std::mutex mutex_;
    std::array<Slot, kMaxVoices> slots_;
    std::array<float, kAudioBusCount> bus_{1.0f, 1.0f, 1.0f};
    float master_ = 1.0f;
    float masterNow_ = 1.0f;
    float limiter_ = 1.0f;
    float release_;  // the limiter's recovery a sample
    std::uint64_t nextOrder_ = 1;
    std::vector<float> streamed_;
    std::vector<float> floats_;
};

}  // namespace engine
