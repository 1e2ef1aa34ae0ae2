/*
 * Measures how a settings document behaves by raising its events many times through the game's own
 * handler and orchestrator on simulated networks. simulateAds checks the text, resets the static
 * ad state, applies the document in a world of its own and counts what the attempt log shows after
 * each occurrence. adsSimulate reads the file, runs that and prints the tallies as text or JSON.
 * For each event, the occurrences equal those with no ad, plus those shown, plus those failed.
 */
#include "ads/ads_simulate.h"

#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "ads/ad_colony_ad_handler.h"
#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "ads/ad_network_tuning.h"
#include "ads/ad_settings_content.h"
#include "ads/advertisement_handler.h"
#include "ads/flurry_analytics.h"
#include "engine/world.h"

namespace {

using A = AdvertisementType;

// Every network has an ad ready, or not, by its fill rate, afresh for each occurrence.
void drawReadiness(double now) {
    for (int i = 1; i < kAdvertisementTypeCount; ++i) {
        const A type = static_cast<A>(i);
        SimulatedAdNetwork& net = AdNetworkSimulation::network(type);
        const AdNetworkTuning::Network& tuning = AdNetworkTuning::current().network(type);
        // Reset first, so that an ad left from the previous occurrence cannot count for this one.
        // The tuning goes in before the load, and load and tick get the same time, so readiness is
        // settled before the event is raised.
        net.reset();
        net.initialize();
        net.setTuning(tuning.fill, 0);
        net.load(now, AdNetworkSimulation::random());
        net.tick(now);
    }
    // The AdColony adapter holds the ad the SDK delivered.
    if (AdNetworkSimulation::network(A::AdColony).isReady())
        AdColonyAdHandler::Ad = AdColonyAdHandler::InterstitialAd{};
    else
        AdColonyAdHandler::Ad.reset();
}

// This text and kChanges are printed in both output forms, so they must be kept in step with what
// simulateAds does.
constexpr const char* kModels =
    "each occurrence of each event on its own, every network ready or not by its fill rate, "
    "drawn afresh for each occurrence (not the game's load and reload over time: see "
    "--session for that)";
constexpr const char* kChanges =
    "the delay between ads (AdShowDelay) is set to 0, so that every occurrence is tried; the "
    "skip counts and the draws are the document's";

std::string percent(int part, int whole) {
    std::ostringstream s;
    // The factor 100.0 makes the division a floating one: 1 of 3 gives "33.3%". A whole of 0 gives
    // "0.0%" instead of dividing by zero.
    s << std::fixed << std::setprecision(1) << (whole ? 100.0 * part / whole : 0.0) << "%";
    return s.str();
}

}  // namespace

std::optional<AdsSimulationResult> simulateAds(const std::string& documentText, int occurrences,
                                               std::uint32_t seed, std::string& why) {
    pugi::xml_document document;
    // Both checks come before the resets below, so a rejected document ends the call with the
    // handler and the orchestrator as they were.
    if (!AdSettingsContent::parse(documentText, document, why)) return std::nullopt;
    std::optional<AdSettingsContent> content = AdSettingsContent::read(document, why, documentText);
    if (!content) return std::nullopt;

    AdvertisementHandler::discardInstance();
    AdInitializer::resetStaticState();
    engine::World world;  // a progress store in memory: the skip counters start at 0
    // Both generators get the seed, the world's and the ads' own, which serves the network loads
    // and the draws. The same document, tuning, count and seed therefore repeat the same run.
    world.random().setSeed(seed);
    AdNetworkSimulation::random().setSeed(seed);
    FlurryAnalytics::setMuted(true);  // the player's analytics file stays as it was
    // GetInstance first does its normal start-up load; apply then replaces the event table and the
    // failure stack with those of the document under test.
    AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
    handler.apply(*content);
    AdInitializer::AD_SHOW_DELAY = 0;
    AdInitializer::initialized = true;

    AdsSimulationResult result;
    for (const AdvertisementEvent& event : handler.AdEvents) {
        if (event.DefinedName == AdvertisementEventType::Default) continue;
        // Compares addresses, so the loop variable has to be a reference. With two GameFail
        // events, inEffect returns the first for both, and the second is passed over as the game
        // would never use it.
        if (AdvertisementEvent::inEffect(handler.AdEvents, event.DefinedName) != &event) continue;
        AdsSimulationResult::Event tally;
        tally.type = event.DefinedName;
        for (int i = 0; i < occurrences; ++i) {
            // A second of game time between occurrences: past the delay of 0.
            world.time().time += 1.0;
            drawReadiness(world.time().unscaledTime);
            // The counter's growth gives the attempts of this occurrence alone: 12 before and 15
            // after means 3 networks were tried.
            const int before = AdInitializer::attemptsMade();
            AdInitializer::ShowAdWithEventType(event.DefinedName);
            const int made = AdInitializer::attemptsMade() - before;
            ++tally.occurrences;
            if (made == 0) {
                ++tally.noAd;
                continue;
            }
            const auto& attempts = AdInitializer::attempts();
            // The newest entries are at the end of the log: with 40 entries and 3 made, this
            // occurrence starts at index 37. The log must hold at least the attempts of one
            // occurrence.
            const std::size_t first = attempts.size() - static_cast<std::size_t>(made);
            // The first attempt is the network the draw picked; the ones after it come from the
            // fallback chain.
            ++tally.drawn[attempts[first].network];
            bool shown = false;
            // Stops at the first shown ad, so an occurrence adds at most one to the shown counts.
            for (std::size_t k = first; k < attempts.size(); ++k) {
                if (!attempts[k].shown) continue;
                ++tally.shown[attempts[k].network];
                shown = true;
                break;
            }
            if (!shown) ++tally.failed;
            // Takes the ad down, so that the next occurrence does not start with one still on
            // screen.
            AdNetworkSimulation::close();
        }
        result.events.push_back(std::move(tally));
    }
    FlurryAnalytics::setMuted(false);
    // Drops the simulated state and the handler, so that a later GetInstance loads its settings
    // anew.
    AdInitializer::resetStaticState();
    AdvertisementHandler::discardInstance();
    return result;
}

int adsSimulate(const std::string& path, int occurrences, std::uint32_t seed, bool json,
                std::ostream& out, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot be read\n";
        return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string why;
    const auto result = simulateAds(buffer.str(), occurrences, seed, why);
    if (!result) {
        err << path << ": rejected: " << why << "\n";
        return 1;
    }
    if (json) {
        nlohmann::json j = {{"document", path},
                            {"occurrences", occurrences},
                            {"seed", seed},
                            {"models", kModels},
                            {"changes", kChanges}};
        j["fills"] = nlohmann::json::object();
        for (int i = 1; i < kAdvertisementTypeCount; ++i) {
            const A type = static_cast<A>(i);
            j["fills"][std::string(toString(type))] = AdNetworkTuning::current().network(type).fill;
        }
        j["events"] = nlohmann::json::object();
        for (const AdsSimulationResult::Event& e : result->events) {
            nlohmann::json drawn = nlohmann::json::object(), shown = nlohmann::json::object();
            int shownTotal = 0;
            for (const auto& [type, n] : e.drawn) drawn[std::string(toString(type))] = n;
            for (const auto& [type, n] : e.shown) {
                shown[std::string(toString(type))] = n;
                shownTotal += n;
            }
            // Keyed by type name, which cannot overwrite an earlier entry: simulateAds tallies
            // only the event in effect for each type.
            j["events"][std::string(toString(e.type))] = {{"occurrences", e.occurrences},
                                                          {"noAd", e.noAd},
                                                          {"drawn", drawn},
                                                          {"shown", shown},
                                                          {"shownTotal", shownTotal},
                                                          {"failed", e.failed}};
        }
        out << j.dump(2) << "\n";
        return 0;
    }
    out << path << ": " << occurrences << " occurrences of each event, seed " << seed << "\n";
    out << "Models: " << kModels << ".\nChanges in the document: " << kChanges << ".\n";
    out << "Fills:";
    for (int i = 1; i < kAdvertisementTypeCount; ++i) {
        const A type = static_cast<A>(i);
        out << (i > 1 ? ", " : " ") << type << " " << AdNetworkTuning::current().network(type).fill;
    }
    out << "\n";
    if (result->events.empty()) out << "No ad events: no ad is ever shown\n";
    for (const AdsSimulationResult::Event& e : result->events) {
        // The shares under "drawn" are of the draws that picked a network, the other percentages
        // of all occurrences. With 100 occurrences, 50 without an ad and 25 draws of one network,
        // that network shows 50.0%, not 25.0%.
        int drawnTotal = 0, shownTotal = 0;
        for (const auto& [type, n] : e.drawn) drawnTotal += n;
        for (const auto& [type, n] : e.shown) shownTotal += n;
        out << e.type << ":\n  drawn:";
        for (const auto& [type, n] : e.drawn)
            out << " " << type << " " << n << " (" << percent(n, drawnTotal) << ")";
        out << (e.drawn.empty() ? " none" : "") << "\n  no ad (skipped or none drawn): " << e.noAd
            << " (" << percent(e.noAd, e.occurrences) << ")\n";
        out << "  shown: " << shownTotal << " (" << percent(shownTotal, e.occurrences) << ")";
        for (const auto& [type, n] : e.shown) out << ", " << type << " " << n;
        out << "\n  failed (failure limit reached): " << e.failed << " ("
            << percent(e.failed, e.occurrences) << ")\n";
    }
    return 0;
}
