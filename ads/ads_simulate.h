#pragma once
// `tiltride ads-simulate FILE`: raises each ad event of a document many times through the
// orchestrator, on simulated networks that have an ad ready by their fill rates, and tells
// which networks the draw picks, which ads were shown and how many events ended without one.
// The minimum delay between ads is left out: every occurrence is tried.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/advertisement_event_type.h"
#include "ads/advertisement_type.h"

struct AdsSimulationResult {
    struct Event {
        AdvertisementEventType type = AdvertisementEventType::Default;
        int occurrences = 0;
        std::map<AdvertisementType, int> drawn;  // the network the draw picked
        int noAd = 0;                            // skipped, or the draw picked no network
        std::map<AdvertisementType, int> shown;  // the network whose ad went up
        int failed = 0;  // a network was drawn, and the chain ended without an ad
    };
    std::vector<Event> events;  // the document's events in effect, in table order
};

// Runs the document's events `occurrences` times each. Empty, with `why`, when the document
// cannot be read or is rejected. Meant for a process of its own (a tool): it starts the ad
// state of the process afresh.
std::optional<AdsSimulationResult> simulateAds(const std::string& documentText, int occurrences,
                                               std::uint32_t seed, std::string& why);

// The command: prints the result (as JSON with `json`), or why not. 0, or 1 for a document
// that is not usable. The output says what is modelled and what is changed in the document.
int adsSimulate(const std::string& path, int occurrences, std::uint32_t seed, bool json,
                std::ostream& out, std::ostream& err);
