#pragma once
// The ad events: the moments of the game at which an ad may be shown. The enumerators' names
// are texts of the system (log lines, analytics event names, skip counter keys).
#include <cstdint>
#include <ostream>
#include <string_view>

enum class AdvertisementEventType : std::int32_t {
    Default = 0,  // a document event whose name is not recognised; never raised
    GameStart = 1,
    PlayButtonPress = 2,
    SelectionScene = 3,
    GameplayStart = 4,
    GamePause = 5,
    GameComplete = 6,
    GameFail = 7,
    GameplayHome = 8,
    MainMenuExitDialogue = 9,
    GameplayExitDialogue = 10,
};

inline constexpr int kAdvertisementEventTypeCount = 11;

std::string_view toString(AdvertisementEventType type);
inline std::ostream& operator<<(std::ostream& out, AdvertisementEventType type) {
    return out << toString(type);
}
