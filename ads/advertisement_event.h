#pragma once
// One ad event of the ad settings: its candidate networks and skip count, and the decision,
// each time the event occurs, whether an ad is due and from which network.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/advertisement_event_type.h"
#include "ads/advertisement_info.h"

class AdvertisementEvent {
public:
    std::string RawName;  // the event's name as the document writes it
    AdvertisementEventType DefinedName = AdvertisementEventType::Default;
    std::vector<AdvertisementInfo> Advertisements;  // in document order
    std::int32_t MaximumPercentage = 0;  // sum of the weights: the draw's bound (exclusive)
    std::int32_t SkipCount = 0;          // occurrences skipped before each drawn one

    // Lays the candidates' ranges end to end in order and sets MaximumPercentage. Sums that
    // leave the 32-bit range are held at its ends (documents with such sums are rejected when
    // they are read, so only hand-built events get here).
    void RefreshAdvertisementRandomRangeLimits();

    // The network for this occurrence; NONE means no ad. Honours the skip count through the
    // counter "<event>SkipCount" of the progress store, then draws from the ads' own random
    // source (AdNetworkSimulation::random), apart from the ride's draws.
    AdvertisementType GetRandomAdTypeShownThisTime();

    // The progress store key of this event's skip counter, e.g. "GameCompleteSkipCount".
    std::string skipCounterKey() const;

    // The draw: r is uniform over 0 to drawEnd() - 1, which is just 0 when MaximumPercentage
    // is 0 or less; the candidate chosen for r is the first whose range holds it (none: no ad).
    std::int64_t drawEnd() const { return MaximumPercentage > 0 ? MaximumPercentage : 1; }
    const AdvertisementInfo* candidateFor(std::int32_t r) const;

    // What the draw gives, for tools that explain a document: for each candidate (and, last,
    // for no candidate) the runs of draw values that choose it, in increasing order. Found
    // with candidateFor, so it is what the game does.
    struct DrawRun {
        std::int64_t first, last;  // inclusive
    };
    std::vector<std::vector<DrawRun>> drawOutcomes() const;

    // The event the game uses for `type`: the first of that type in the table (later ones of
    // the same type are never used); none when the table has no such event.
    static const AdvertisementEvent* inEffect(const std::vector<AdvertisementEvent>& events,
                                              AdvertisementEventType type);
};
