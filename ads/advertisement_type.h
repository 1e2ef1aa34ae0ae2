#pragma once
// The ad networks. The enumerators' names are texts of the system (log lines).
#include <cstdint>
#include <ostream>
#include <string_view>

enum class AdvertisementType : std::int32_t {
    NONE = 0,  // no ad
    Admob = 1,
    Chartboost = 2,
    UnityAd = 3,
    AppLovin = 4,
    AdColony = 5,
    Vungle = 6,
};

inline constexpr int kAdvertisementTypeCount = 7;

std::string_view toString(AdvertisementType type);
inline std::ostream& operator<<(std::ostream& out, AdvertisementType type) {
    return out << toString(type);
}
