/*
 * Drives one simulated network through its callbacks and reports what happens as log lines.
 * Starting it wires the callbacks and sends the first request; from then on a closed ad or an
 * empty answer sends the next one, so no caller has to ask for a load. The play calls differ only
 * in the options they record before asking for the ad to be shown. The last playable state told is
 * kept, so that repeats stay silent.
 */
#include "ads/vungle_ad_handler.h"

#include "ads/ad_network_simulation.h"
#include "ads/ad_network_tuning.h"
#include "engine/log.h"
#include "common/vexa_settings.h"

namespace {
constexpr int kOrientationAutoRotate = 6;
SimulatedAdNetwork& sdk() {
    return AdNetworkSimulation::network(AdvertisementType::Vungle);
}
}  // namespace

void VungleAdHandler::Initialize() {
    // The identifiers are configuration of the service: the lines say which platforms
    // register, not with what.
    engine::Log::line("Registering Vungle Android App");
    engine::Log::line("Registering Vungle iOS App");
    const std::string android = VEXASettings::getVUNGLE_APP_ID_ANDROID();
    const std::string ios = VEXASettings::getVUNGLE_APP_ID_IOS();
    // One id is enough to start. With neither, the network stays uninitialised, and its load and
    // show refuse.
    if (android.empty() && ios.empty()) {
        onLogEvent("not started: no app id");
        return;
    }
    // Must come before the load: an uninitialised network turns requests down.
    sdk().initialize();
    InitializeHandlers();
    AdNetworkSimulation::load(AdvertisementType::Vungle);
}

// Assigns each callback rather than adding to it, so a second call replaces the handlers and no
// event is told twice.
void VungleAdHandler::InitializeHandlers() {
    SimulatedAdNetwork& net = sdk();
    net.onOpened = [] { onAdStartedEvent(); };
    net.onLoaded = [] { onAdPlayableEvent(true); };
    net.onLoadFailed = [] {
        onAdPlayableEvent(false);
        // The network is already idle again when it raises this, so the new request is accepted.
        // It waits out the latency in turn, so repeated failures do not spin within a frame.
        AdNetworkSimulation::load(AdvertisementType::Vungle);
    };
    net.onExpired = [] { onAdPlayableEvent(false); };
    net.onClosed = [] {
        const double total = AdNetworkTuning::current().interstitialSeconds;
        const double watched = sdk().lastShownSeconds();
        // The slack absorbs rounding in summed frame times: with a total of 5, a watched time of
        // 4.9999995 still counts as a completed view.
        onAdFinishedEvent(watched, total, false, watched + 1e-6 >= total);
        onAdPlayableEvent(false);
        AdNetworkSimulation::load(AdvertisementType::Vungle);
    };
}

// Turns false as soon as the ad goes up, whereas playable_ stays true until it closes.
bool VungleAdHandler::HasCachedAd() {
    return sdk().isReady();
}

void VungleAdHandler::ShowVideoAd() {
    play({false, "", kOrientationAutoRotate});
}
void VungleAdHandler::ShowVideoAdIncentivized() {
    play({true, "example user name", kOrientationAutoRotate});
}
void VungleAdHandler::ShowVideoAdCustomized() {
    play({false, "a different user name", kOrientationAutoRotate});
}

void VungleAdHandler::play(const PlayOptions& options) {
    // Recorded before the attempt, so it describes the last call even when no ad was ready. The
    // options go no further: show gets only the network type.
    LastPlayOptions = options;
    AdNetworkSimulation::show(AdvertisementType::Vungle);
}

void VungleAdHandler::onAdStartedEvent() {
    engine::Log::line("Ad event is starting!  Pause your game  animation or sound here.");
}

void VungleAdHandler::onAdFinishedEvent(double watchedSeconds, double totalSeconds,
                                        bool callToActionClicked, bool completedView) {
    engine::Log::line("Ad finished - watched time:", watchedSeconds,
                      ", total duration:", totalSeconds,
                      ", was call to action clicked:", callToActionClicked ? "True" : "False",
                      ", is completed view:", completedView ? "True" : "False");
}

void VungleAdHandler::onAdPlayableEvent(bool playable) {
    // The SDK tells changes only: a run of empty answers is one line, not one a request.
    if (playable == playable_) return;
    playable_ = playable;
    engine::Log::line("Ad's playable state has been changed! Now: ", playable ? "True" : "False");
}

void VungleAdHandler::onLogEvent(const std::string& text) {
    engine::Log::line("Log: ", text);
}

void VungleAdHandler::resetStaticState() {
    LastPlayOptions = {};
    // Lets the first filled request after a reset be logged as a change again.
    playable_ = false;
}
