#pragma once
// The sound card, through SDL2_mixer's output, with the game's own mixer (audio_mixer.h)
// making every sample: voices with a pitch that can follow the game (an engine hum following
// the speed), a place between the speakers, a bus each, and a limiter on the sum. Clips are
// synthesised when the device opens (see sound_synth.h); the music plays as streams (see
// music_synth.h). SDL stays out of this header.
#include <memory>
#include <string>

#include "engine/audio_device.h"
#include "engine/sdl/sound_synth.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    struct OpenResult {
        std::unique_ptr<SdlAudioDevice> device;
        std::string message;  // why there is no device, one line
    };
    static constexpr int kSampleRate = 44100;
    // Opens the default output (SDL_AUDIODRIVER picks the driver) at 44.1 kHz stereo, with the
    // clips of synthesizeAllClips(kSampleRate), made now unless they are given.
    static OpenResult open();
    static OpenResult open(std::vector<NamedClip> clips);
    // Loads the mixer library now (any thread, once); open() does it when it was not done.
    static void preload();
    ~SdlAudioDevice() override;

    // [AudioDevice]
    AudioClipPtr loadClip(const std::string& name) override;
    void play(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void start(VoiceId voice, const AudioClip& clip, const VoiceStart& s) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPan(VoiceId voice, float pan) override;
    void setBusVolume(AudioBus bus, float volume) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setListenerVolume(float volume) override;

    // Changes the pitch of a sound that is playing; 2 is an octave up.
    void setPitch(VoiceId voice, float pitch) override;

    // [Inspection]
    // True while the voice still produces its sound (not after a one-shot's end).
    bool sounding(VoiceId voice) const;
    // The loudest sample the mixer sent to the card since the last call, 0..1.
    float takePeak();
    std::string driverName() const;
    static constexpr int kChannels = 48;  // voices at once

private:
    SdlAudioDevice();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
