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
    // counter "<event>SkipCount" of the progress store, then draws from the current world's
    // random source.
    AdvertisementType GetRandomAdTypeShownThisTime();

    // The progress store key of this event's skip counter, e.g. "GameCompleteSkipCount".
    std::string skipCounterKey() const;
};
