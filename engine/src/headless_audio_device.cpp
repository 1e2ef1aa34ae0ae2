/*
 * Stands in for an audio output by recording what it is asked to play. play and start append to
 * one list and keep the latest volume per voice, which the queries read until clearRecord empties
 * the record. Clips get a length from a table of set lengths or, failing that, a guess from their
 * name.
 */
#include "engine/headless_audio_device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace engine {

float HeadlessAudioDevice::guessLength(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Guess {
        std::string_view word;
        float seconds;
    };
    // First match wins; a name like "coinClick" is a click.
    static constexpr std::array<Guess, 10> kGuesses{{
        {"click", 0.15f},
        {"button", 0.15f},
        {"tick", 0.1f},
        {"coin", 0.3f},
        {"pick", 0.5f},
        {"crash", 1.2f},
        {"hit", 0.8f},
        {"boost", 2.0f},
        {"siren", 3.0f},
        {"police", 3.0f},
    }};
    // The order of the table decides, not the position in the name, and parts of words match too:
    // "pickup_hit" gives 0.5 through "pick", "white" gives 0.8 through "hit".
    for (const auto& g : kGuesses)
        if (lower.find(g.word) != std::string::npos) return g.seconds;
    if (lower.find("ambient") != std::string::npos || lower.find("music") != std::string::npos ||
        lower.find("bg") != std::string::npos)
        return 30.0f;
    return 1.0f;
}

AudioClipPtr HeadlessAudioDevice::loadClip(const std::string& name) {
    // A set length needs the exact name, case included; only the guess ignores case.
    auto it = lengths_.find(name);
    return makeClip(name, it != lengths_.end() ? it->second : guessLength(name));
}

void HeadlessAudioDevice::play(VoiceId voice, const AudioClip& clip, float volume, float pitch,
                               bool loop) {
    played_.push_back({voice, clip.name, volume, pitch, loop});
    // Unlike start, this leaves any pan recorded earlier for the voice as it was.
    volumes_[voice] = volume;
}

void HeadlessAudioDevice::start(VoiceId voice, const AudioClip& clip, const VoiceStart& s) {
    played_.push_back({voice, clip.name, s.volume, s.pitch, s.loop, s.pan, s.bus});
    volumes_[voice] = s.volume;
    pans_[voice] = s.pan;
}

int HeadlessAudioDevice::timesPlayed(const std::string& clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const Played& p) { return p.clip == clip; }));
}

float HeadlessAudioDevice::volumeOf(VoiceId voice) const {
    auto it = volumes_.find(voice);
    // -1 means that no volume is on record for the voice.
    return it == volumes_.end() ? -1.0f : it->second;
}

// The set lengths stay, so clips loaded later still use them.
void HeadlessAudioDevice::clearRecord() {
    played_.clear();
    stopped_.clear();
    volumes_.clear();
    pans_.clear();
}

}  // namespace engine
