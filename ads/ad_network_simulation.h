#pragma once
// The simulated ad network SDKs the orchestrator and the adapters talk to, one per network,
// and the behaviour that moves them on each frame. The networks are class-level, like the
// SDKs they stand for: they last for the process.
//
// While an interstitial is on screen the run stands still: the ad holds the time scale at 0
// (engine/layer_stack.h), and closing it removes that hold alone, whatever opened or closed
// meanwhile. Headless, it closes itself after the tuning's interstitialSeconds of
// unscaled time; in a window the player closes it (InterstitialOverlay) once that time has
// passed. close() closes it at any time.
#include <optional>

#include "ads/advertisement_type.h"
#include "ads/simulated_ad_network.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/random.h"

class AdNetworkSimulation : public engine::Behaviour {
public:
    TILT_TYPE(AdNetworkSimulation)

    // Moves every network on: answers due requests, closes an interstitial whose time is up.
    void update() override;

    // The network's SDK, tuned from AdNetworkTuning on first use. NONE has none.
    static SimulatedAdNetwork& network(AdvertisementType type);
    // Requests an ad on the network now; false when the network does not take one.
    static bool load(AdvertisementType type);
    // Shows the network's ready ad and pauses the run; false when it has none ready or
    // another network's ad is on screen.
    static bool show(AdvertisementType type);
    // Closes the ad on screen, if any, and lets go of the run's clock.
    static void close();
    // The network whose ad is on screen.
    static std::optional<AdvertisementType> showing();
    // Seconds the ad on screen has left before it closes itself (or may be closed), 0 when
    // none.
    static double secondsLeft();
    // Whether an ad closes itself when its time is up (the default, for headless runs), or
    // waits for the player to close it (a window).
    static void setClosesItself(bool on);
    static bool closesItself();

    // Answers due requests and closes an interstitial whose time is up (what update does).
    static void tick();
    // The seeded random source of the fill draws: started from the run's seed on first use,
    // apart from the ride's own draws so that ads never change what a ride does.
    static engine::Random& random();

    // Back to the networks of a new process (tests and tools).
    static void resetStaticState();

private:
    static double now();
};
