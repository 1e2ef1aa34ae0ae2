#include "ads/ad_network_simulation.h"

#include <array>
#include <memory>

#include "ads/ad_network_tuning.h"
#include "ads/interstitial_overlay.h"
#include "engine/layer_stack.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

// Kept apart from the run's seed so the fill draws are not the ride's first draws again.
constexpr std::uint32_t kSeedSalt = 0x9e3779b9u;

struct Networks {
    std::array<std::unique_ptr<SimulatedAdNetwork>, kAdvertisementTypeCount> byType;
    std::optional<engine::Random> random;
    std::optional<AdvertisementType> showing;
    // The ad's hold on the clock, and the world it holds.
    engine::World* heldWorld = nullptr;
    engine::LayerStack::HoldId hold = 0;
    bool closesItself = true;
};

Networks& networks() {
    static Networks value;
    return value;
}

}  // namespace

double AdNetworkSimulation::now() {
    engine::World* world = engine::World::tryGet();
    return world ? world->time().unscaledTime : 0.0;
}

SimulatedAdNetwork& AdNetworkSimulation::network(AdvertisementType type) {
    const auto i = static_cast<std::size_t>(type);
    auto& slot = networks().byType.at(i < kAdvertisementTypeCount ? i : 0);
    if (!slot) {
        slot = std::make_unique<SimulatedAdNetwork>(std::string(toString(type)));
        const AdNetworkTuning::Network& tuning = AdNetworkTuning::current().network(type);
        slot->setTuning(tuning.fill, tuning.latencySeconds);
    }
    return *slot;
}

engine::Random& AdNetworkSimulation::random() {
    auto& r = networks().random;
    if (!r) {
        engine::World* world = engine::World::tryGet();
        r.emplace((world ? world->random().seed() : 1u) ^ kSeedSalt);
    }
    return *r;
}

bool AdNetworkSimulation::load(AdvertisementType type) {
    if (type == AdvertisementType::NONE) return false;
    return network(type).load(now(), random());
}

bool AdNetworkSimulation::show(AdvertisementType type) {
    Networks& n = networks();
    if (type == AdvertisementType::NONE || n.showing) return false;
    SimulatedAdNetwork& net = network(type);
    if (!net.isReady()) return false;
    n.showing = type;
    if (engine::World* world = engine::World::tryGet()) {
        n.heldWorld = world;
        n.hold = world->layers().hold(0.0f, "Interstitial");
    }
    net.show(now());
    if (engine::World* world = engine::World::tryGet())
        if (auto* overlay = world->findObjectOfType<InterstitialOverlay>()) overlay->follow();
    return true;
}

namespace {

void releaseHold(Networks& n) {
    // Only in the world it was taken in: another world's stack has ids of its own.
    if (n.heldWorld && n.heldWorld == engine::World::tryGet())
        n.heldWorld->layers().release(n.hold);
    n.heldWorld = nullptr;
    n.hold = 0;
}

}  // namespace

void AdNetworkSimulation::close() {
    Networks& n = networks();
    if (!n.showing) return;
    const AdvertisementType type = *n.showing;
    n.showing.reset();
    releaseHold(n);
    // The close callbacks may ask for the next ad at once; the screen is free by then.
    network(type).close(now());
}

std::optional<AdvertisementType> AdNetworkSimulation::showing() {
    return networks().showing;
}

double AdNetworkSimulation::secondsLeft() {
    const auto type = showing();
    if (!type) return 0;
    const double left =
        AdNetworkTuning::current().interstitialSeconds - network(*type).shownFor(now());
    return left > 0 ? left : 0;
}

void AdNetworkSimulation::tick() {
    const double t = now();
    Networks& n = networks();
    // Fixed network order: answers that fall due in the same frame arrive in the same order
    // every run.
    for (auto& net : n.byType)
        if (net) net->tick(t);
    if (n.showing && n.closesItself && secondsLeft() <= 1e-6) close();
}

void AdNetworkSimulation::setClosesItself(bool on) {
    networks().closesItself = on;
}

bool AdNetworkSimulation::closesItself() {
    return networks().closesItself;
}

void AdNetworkSimulation::update() {
    tick();
}

void AdNetworkSimulation::resetStaticState() {
    Networks& n = networks();
    for (auto& net : n.byType) net.reset();
    n.random.reset();
    n.showing.reset();
    releaseHold(n);
    // How ads close is the program's choice (window or headless), not a network's state: it
    // stays.
}
