#pragma once
// The audio device of headless runs and tests: plays nothing and records what was asked.
// Every clip name exists; its length comes from setClipLength or, failing that, a plausible
// length guessed from the name (clicks are short, sirens and ambient loops long).
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_device.h"

namespace engine {

class HeadlessAudioDevice final : public AudioDevice {
public:
    struct Played {
        VoiceId voice;
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        float pan = 0.0f;
        AudioBus bus = AudioBus::Effects;
    };

    void setClipLength(const std::string& name, float seconds) { lengths_[name] = seconds; }
    static float guessLength(const std::string& name);

    // [Record]
    const std::vector<Played>& played() const { return played_; }
    int timesPlayed(const std::string& clip) const;
    const std::vector<VoiceId>& stopped() const { return stopped_; }
    float listenerVolume() const { return listenerVolume_; }
    float volumeOf(VoiceId voice) const;  // last volume sent for a voice, -1 if never played
    void clearRecord();

    // [AudioDevice]
    AudioClipPtr loadClip(const std::string& name) override;
    void play(VoiceId voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void start(VoiceId voice, const AudioClip& clip, const VoiceStart& s) override;
    void setPan(VoiceId voice, float pan) override { pans_[voice] = pan; }
    float panOf(VoiceId voice) const {
        auto it = pans_.find(voice);
        return it == pans_.end() ? 0.0f : it->second;
    }
    void setBusVolume(AudioBus bus, float volume) override {
        busVolumes_[static_cast<std::size_t>(bus)] = volume;
    }
    float busVolume(AudioBus bus) const { return busVolumes_[static_cast<std::size_t>(bus)]; }
    void stop(VoiceId voice) override { stopped_.push_back(voice); }
    void setVolume(VoiceId voice, float volume) override { volumes_[voice] = volume; }
    void setPitch(VoiceId voice, float pitch) override { pitches_[voice] = pitch; }
    float pitchOf(VoiceId voice) const {
        auto it = pitches_.find(voice);
        return it == pitches_.end() ? 1.0f : it->second;
    }
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void setListenerVolume(float volume) override { listenerVolume_ = volume; }

private:
    std::unordered_map<std::string, float> lengths_;
    std::vector<Played> played_;
    std::vector<VoiceId> stopped_;
    std::unordered_map<VoiceId, float> volumes_;
    std::unordered_map<VoiceId, float> pitches_;
    std::unordered_map<VoiceId, float> pans_;
    std::array<float, kAudioBusCount> busVolumes_{1.0f, 1.0f, 1.0f};
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
