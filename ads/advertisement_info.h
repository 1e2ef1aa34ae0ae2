#pragma once
// One candidate network of an ad event, with its weight and its share of the draw.
#include <cstdint>
#include <string>

#include "ads/advertisement_type.h"

struct AdvertisementInfo {
    AdvertisementType Type = AdvertisementType::NONE;
    std::string RawType;                // the network's name as the document writes it
    std::int32_t Percentage = 0;        // weight; the draw is scaled to the sum of the weights
    std::int32_t RandomRangeStart = 0;  // first draw value that selects this candidate
    std::int32_t RandomRangeEnd = 0;    // first draw value past this candidate's range
};
