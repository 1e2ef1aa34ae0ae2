#pragma once
// The AdColony adapter: configures the (simulated) AdColony SDK with the app identifier and
// two zones, keeps one interstitial preloaded and shows it.
//
// The options sent with the configuration carry no user profile and no user id: the SDK's
// sample profile (age, gender, location, income and the like) describes nobody, and made-up
// personal data must not travel with our ad requests.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"

// An interstitial the AdColony SDK delivered.
struct AdColonyInterstitial {
    std::string zoneId;
    bool expired = false;
};

// What the AdColony configuration sends: the options the SDK is given.
struct AdColonyAppOptions {
    int adOrientation = 0;                             // the SDK's 2: every orientation
    std::map<std::string, std::string> customOptions;  // app-defined values
    std::optional<std::string> userId;                 // none: no user id is sent
    std::map<std::string, std::string> userMetadata;   // empty: no profile is attached
};

class AdColonyAdHandler : public engine::Behaviour {
public:
    TILT_TYPE(AdColonyAdHandler)

    using InterstitialAd = AdColonyInterstitial;
    using AppOptions = AdColonyAppOptions;

    // The interstitial last delivered, or none.
    static inline std::optional<InterstitialAd> Ad;
    // The options of the last configuration (to check what is sent).
    static inline std::optional<AppOptions> ConfiguredOptions;
    // The zones of the last configuration.
    static inline std::vector<std::string> ConfiguredZones;

    // A handler placed in a scene configures the SDK again.
    void start() override;

    static void InitializeAdColony();
    static void ConfigureAds();
    static void RequestAdInter();
    static void RequestAdCurrency();
    static bool HasPreloadedInter();
    static void PlayAd();

    // [SDK events]
    static void OnConfigurationCompleted(const std::vector<std::string>& zoneIds);
    static void OnRequestInterstitial(const InterstitialAd& ad);
    static void OnRequestInterstitialFailedWithZone(const std::string& zoneId);
    static void OnOpened(const InterstitialAd& ad);
    static void OnClosed(const InterstitialAd& ad);
    static void OnExpiring(const InterstitialAd& ad);
    static void OnIAPOpportunity(const InterstitialAd& ad, const std::string& productId);
    static void OnRewardGranted(const std::string& zoneId, bool success, const std::string& name,
                                int amount);
    static void OnCustomMessageReceived(const std::string& type, const std::string& message);

    static void resetStaticState();

private:
    static inline std::string requestZone_;  // zone of the request that is out
};
