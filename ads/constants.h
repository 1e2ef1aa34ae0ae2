#pragma once
// The AdColony identifiers the AdColony adapter configures the SDK with. The app identifier
// and the interstitial zone are replaced at start-up by the settings asset's values; the
// currency zone keeps its built-in value.
#include <string>

class Constants {
public:
    static constexpr const char* kBuiltInAppID = "app7a1c3e5d9b2f40618a";
    static constexpr const char* kBuiltInInterstitialZoneID = "vz4e8b1d6c2a9f3071e5";
    static constexpr const char* kBuiltInCurrencyZoneID = "vz0c5f2a7e9d4b1836a0c2e7";

    static inline std::string AppID = kBuiltInAppID;
    static inline std::string InterstitialZoneID = kBuiltInInterstitialZoneID;
    static inline std::string CurrencyZoneID = kBuiltInCurrencyZoneID;

    // Tags of the SDK's sample scene; nothing reads them.
    static inline const std::string GameControllerTag = "GameController";
    static inline const std::string AsteroidConfigureTag = "Asteroid Configure";
    static inline const std::string AsteroidRequestTag = "Asteroid Request";
    static inline const std::string AsteroidPlayTag = "Asteroid Play";
    static inline const std::string RocketTag = "Rocket";

    // Back to the built-in identifiers (tests and tools).
    static void resetStaticState() {
        AppID = kBuiltInAppID;
        InterstitialZoneID = kBuiltInInterstitialZoneID;
        CurrencyZoneID = kBuiltInCurrencyZoneID;
    }
};
