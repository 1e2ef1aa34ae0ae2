#pragma once
// The groups a player sets the loudness of: the music, the game's sound effects (the ride, the
// world) and the interface (buttons, tallies). Every sound goes through one of them.
#include <string_view>

namespace engine {

enum class AudioBus : int { Effects = 0, Music = 1, Interface = 2 };
inline constexpr int kAudioBusCount = 3;

constexpr std::string_view audioBusName(AudioBus bus) {
    switch (bus) {
        case AudioBus::Music:
            return "music";
        case AudioBus::Interface:
            return "interface";
        case AudioBus::Effects:
            break;
    }
    return "effects";
}

}  // namespace engine
