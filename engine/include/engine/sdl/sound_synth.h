#pragma once
// The game's sound effects, synthesised when the sound device opens: no sound files needed.
//
//   "coinCollect"      a two-note chime          "coinTick"     a short high blip
//   "crashHit"         a noisy thump             "closeCallWhoosh"  filtered noise passing by
//   "pickup"           a rising arpeggio         "buttonClick"  a soft click
//   "boost"            a rising roar             "siren"        a two-tone siren (loops)
//   "engineHum"        a motor's hum (loops; its pitch follows the bike's speed)
//   "brakeSqueal"      a tyre's squeal
//   "trafficHum"       a car's engine and tyres (loops)     "horn"      a car's horn
//   "wind"             air rushing past (loops)              "nearMiss"  a short swell of air
//   "exhaustRoar"      the boost's exhaust (loops)           "tallyTick" a soft count-up tap
//   "scoreBlip"        the HUD's count of a coin or points
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SynthClip {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    bool loops = false;          // made to repeat without a seam

    float length() const {
        return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    }
};

const std::vector<std::string_view>& synthesizedClipNames();

// The sound of one of those names; none for any other name.
std::optional<SynthClip> synthesizeClip(std::string_view name, int sampleRate = 44100);

struct NamedClip {
    std::string name;
    SynthClip clip;
};
// Every clip of synthesizedClipNames(), in that order. Pure: a start-up may make them on
// another thread while the window opens.
std::vector<NamedClip> synthesizeAllClips(int sampleRate = 44100);

// Which synthesised sound a clip name of the game plays: its own name, or the sound its words
// suggest ("BIKECrashSound" -> "crashHit", "ButtonAudioClip" -> "buttonClick"). Empty when
// nothing fits.
std::string_view synthesizedClipFor(std::string_view clipName);

}  // namespace engine
