/*
 * Log names are looked up by enumerator value, so the table keeps the enum's order; values outside
 * it give "NONE".
 */
#include "ads/advertisement_type.h"

#include <array>

std::string_view toString(AdvertisementType type) {
    static constexpr std::array<std::string_view, kAdvertisementTypeCount> names = {
        "NONE", "Admob", "Chartboost", "UnityAd", "AppLovin", "AdColony", "Vungle",
    };
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : std::string_view("NONE");
}
