/*
 * Ties five named panel operations to the simulated AppLovin network so that each step can be
 * tried by hand. The panel keeps no state of its own: loading, the readiness query and showing all
 * go through AdNetworkSimulation.
 */
#include "ads/app_lovin_test.h"

#include "ads/ad_network_simulation.h"
#include "engine/log.h"

namespace {
constexpr AdvertisementType kAppLovin = AdvertisementType::AppLovin;
}

void AppLovinTest::awake() {
    operation("InitializeAppLovin", &AppLovinTest::InitializeAppLovin);
    operation("PreLoadInterstitial", &AppLovinTest::PreLoadInterstitial);
    operation("HasInterstetial", &AppLovinTest::HasInterstetial);
    operation("ShowInterstetial", &AppLovinTest::ShowInterstetial);
    operation("ShowRewardedInterstetial", &AppLovinTest::ShowRewardedInterstetial);
}

void AppLovinTest::InitializeAppLovin() {
    engine::Log::line("Initializing App Lovin");
    AdNetworkSimulation::network(kAppLovin).initialize();
    // Loading follows initialisation at once, so a first ad is requested without the separate
    // preload operation.
    AdNetworkSimulation::load(kAppLovin);
}

void AppLovinTest::PreLoadInterstitial() {
    engine::Log::line("Pre Loading Inters");
    AdNetworkSimulation::load(kAppLovin);
}

void AppLovinTest::HasInterstetial() {
    engine::Log::line(AdNetworkSimulation::network(kAppLovin).isReady() ? "Has Interstitial"
                                                                        : "NO Interstitial");
}

// Readiness is not checked here; what happens without a loaded ad is left to
// AdNetworkSimulation::show.
void AppLovinTest::ShowInterstetial() {
    engine::Log::line("Showing Inters");
    AdNetworkSimulation::show(kAppLovin);
}

void AppLovinTest::ShowRewardedInterstetial() {
    // The simulated SDK has one kind of interstitial; the rewarded one shows the same way and
    // grants nothing.
    engine::Log::line("Showing Rewarded Inters");
    AdNetworkSimulation::show(kAppLovin);
}
