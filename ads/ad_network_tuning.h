#pragma once
// Fill rate and latency of each simulated ad network, and how long a shown interstitial
// stays up. Read from "ad_networks.json": the shipped data folder's copy first, then the
// persistent data folder's copy over it; then the fills given on the command line
// (--ad-fill) over both. A file that is not valid leaves what was there before, with one log
// line naming the file and the problem.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ads/advertisement_type.h"

class AdNetworkTuning {
public:
    static constexpr const char* FileName = "ad_networks.json";
    static constexpr float kMaxLatencySeconds = 600;

    struct Network {
        float fill = 1;
        float latencySeconds = 1;
    };

    // Built-in values, used when no file says otherwise.
    AdNetworkTuning();

    // The tuning in effect: the files and the command-line fills, read on the first call.
    static const AdNetworkTuning& current();
    // Reads it again on the next call (tests and tools).
    static void discardCurrent();

    // "NETWORK=P,NETWORK=P,…", P from 0 to 1, network names in any letter case. On success the
    // fills apply to every later reading; otherwise the error text and nothing changes.
    static std::optional<std::string> setFillOverrides(std::string_view text);
    static void clearFillOverrides();

    // Applies one file; false, with a log line, when it is not valid (nothing changes then).
    // A missing file is no error.
    bool readFile(const std::string& path);

    const Network& network(AdvertisementType type) const { return networks_.at(index(type)); }
    Network& network(AdvertisementType type) { return networks_.at(index(type)); }
    // Seconds a shown interstitial stays before it closes itself.
    float interstitialSeconds = 5;

    // The network of a name ("AdMob", "Chartboost", "UnityAd", "AppLovin", "AdColony",
    // "Vungle", any letter case); NONE for anything else.
    static AdvertisementType networkNamed(std::string_view name);

private:
    static std::size_t index(AdvertisementType type) { return static_cast<std::size_t>(type); }
    std::array<Network, kAdvertisementTypeCount> networks_;
};
