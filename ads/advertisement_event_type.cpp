/*
 * Gives an event type's text from a table indexed by the enumerator's number, so the names must
 * keep the enumerators' order; a number outside the table gives "Default".
 */
#include "ads/advertisement_event_type.h"

#include <array>

std::string_view toString(AdvertisementEventType type) {
    static constexpr std::array<std::string_view, kAdvertisementEventTypeCount> names = {
        "Default",
        "GameStart",
        "PlayButtonPress",
        "SelectionScene",
        "GameplayStart",
        "GamePause",
        "GameComplete",
        "GameFail",
        "GameplayHome",
        "MainMenuExitDialogue",
        "GameplayExitDialogue",
    };
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : std::string_view("Default");
}
