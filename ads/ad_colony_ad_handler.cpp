/*
 * Keeps one AdColony interstitial ready by turning the simulated network's events into changes of
 * a single static slot, Ad. InitializeAdColony subscribes to the events and ConfigureAds hands
 * over options and zones, after which OnConfigurationCompleted makes the first request. A finished
 * load fills the slot, an expiry empties it, and a close asks for the next ad. The network's
 * events carry no arguments, so requestZone_ is what ties a result to the zone that was asked for.
 */
#include "ads/ad_colony_ad_handler.h"

#include "ads/masked_identifier.h"

#include "ads/ad_network_simulation.h"
#include "ads/constants.h"
#include "engine/log.h"

namespace {
SimulatedAdNetwork& sdk() {
    return AdNetworkSimulation::network(AdvertisementType::AdColony);
}
AdColonyAdHandler::InterstitialAd currentOrRequested(const std::string& zone) {
    return AdColonyAdHandler::Ad ? *AdColonyAdHandler::Ad
                                 : AdColonyAdHandler::InterstitialAd{zone, false};
}
}  // namespace

void AdColonyAdHandler::start() {
    // Subscribing comes first because ConfigureAds can end in a load, whose result needs its
    // handlers in place.
    InitializeAdColony();
    ConfigureAds();
}

void AdColonyAdHandler::InitializeAdColony() {
    // The simulated SDK has one slot per event: subscribing again replaces the set, so a
    // second start never doubles the requests after a close.
    SimulatedAdNetwork& net = sdk();
    // requestZone_ is static and is read when the event fires, not when it is subscribed, so the
    // ad gets the zone of the latest request.
    net.onLoaded = [] { OnRequestInterstitial({requestZone_, false}); };
    net.onLoadFailed = [] { OnRequestInterstitialFailedWithZone(requestZone_); };
    net.onOpened = [] { OnOpened(currentOrRequested(requestZone_)); };
    net.onClosed = [] { OnClosed(currentOrRequested(requestZone_)); };
    net.onExpired = [] { OnExpiring(currentOrRequested(requestZone_)); };
}

void AdColonyAdHandler::ConfigureAds() {
    engine::Log::line("**** Configure ADC SDK ****");
    AppOptions options;
    options.adOrientation = 2;
    options.customOptions["app_option"] = "tiltride";
    ConfiguredOptions = options;

    std::vector<std::string> zones;
    // Blank zones are left out. If only the interstitial zone is set, the list has one entry; if
    // neither is, OnConfigurationCompleted stops without requesting anything.
    for (const std::string& zone : {Constants::InterstitialZoneID, Constants::CurrencyZoneID})
        if (!zone.empty()) zones.push_back(zone);
    ConfiguredZones = zones;
    // Options and zones are already recorded at this point, so they can be inspected even when a
    // blank app id ends the configuration here.
    if (Constants::AppID.empty()) {
        engine::Log::line("AdColony not configured: no app id");
        return;
    }
    sdk().initialize();
    OnConfigurationCompleted(zones);
}

void AdColonyAdHandler::RequestAdInter() {
    engine::Log::line("**** Request Ad  Interstetial Zone****");
    // The zone is stored before the load starts, since the handlers for its result read it.
    requestZone_ = Constants::InterstitialZoneID;
    AdNetworkSimulation::load(AdvertisementType::AdColony);
}

void AdColonyAdHandler::RequestAdCurrency() {
    engine::Log::line("**** Request Ad ****");
    requestZone_ = Constants::CurrencyZoneID;
    AdNetworkSimulation::load(AdvertisementType::AdColony);
}

bool AdColonyAdHandler::HasPreloadedInter() {
    return Ad.has_value();
}

void AdColonyAdHandler::PlayAd() {
    // An empty slot turns this call into a request: nothing is shown now, and the delivered ad
    // waits for a later call.
    if (!Ad) {
        RequestAdInter();
        return;
    }
    engine::Log::line("AdColony Showing Ad");
    engine::Log::line("AdColony Ad Zone Set");
    AdNetworkSimulation::show(AdvertisementType::AdColony);
}

void AdColonyAdHandler::OnConfigurationCompleted(const std::vector<std::string>& zoneIds) {
    engine::Log::line("AdColony.Ads.OnConfigurationCompleted called");
    if (zoneIds.empty()) {
        engine::Log::line("No Zone Added");
        return;
    }
    RequestAdInter();
}

void AdColonyAdHandler::OnRequestInterstitial(const InterstitialAd& ad) {
    engine::Log::line("AdColony.Ads.OnRequestInterstitial called");
    Ad = ad;
}

void AdColonyAdHandler::OnRequestInterstitialFailedWithZone(const std::string& zoneId) {
    engine::Log::line("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: ",
                      ads::maskedForLog(zoneId));
}

void AdColonyAdHandler::OnOpened(const InterstitialAd&) {
    engine::Log::line("AdColony.Ads.OnOpened called");
}

void AdColonyAdHandler::OnClosed(const InterstitialAd& ad) {
    engine::Log::line("AdColony.Ads.OnClosed called, expired: ", ad.expired ? "True" : "False");
    RequestAdInter();
}

void AdColonyAdHandler::OnExpiring(const InterstitialAd&) {
    engine::Log::line("AdColony.Ads.OnExpiring called");
    Ad.reset();
}

void AdColonyAdHandler::OnIAPOpportunity(const InterstitialAd&, const std::string&) {
    engine::Log::line("AdColony.Ads.OnIAPOpportunity called");
}

void AdColonyAdHandler::OnRewardGranted(const std::string& zoneId, bool success,
                                        const std::string& name, int amount) {
    // Rewards are only logged: no adapter grants coins.
    engine::Log::line("AdColony.Ads.OnRewardGranted called", " zone: ", ads::maskedForLog(zoneId),
                      " success: ", success ? "True" : "False", " name: ", name,
                      " amount: ", amount);
}

void AdColonyAdHandler::OnCustomMessageReceived(const std::string& type,
                                                const std::string& message) {
    engine::Log::line("AdColony.Ads.OnCustomMessageReceived called", " type: ", type,
                      " message: ", message);
}

// Clears only the adapter's own state; the handlers subscribed on the network are not touched
// here.
void AdColonyAdHandler::resetStaticState() {
    Ad.reset();
    ConfiguredOptions.reset();
    ConfiguredZones.clear();
    requestZone_.clear();
}
