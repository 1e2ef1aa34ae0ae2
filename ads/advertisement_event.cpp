#include "ads/advertisement_event.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {
std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::string AdvertisementEvent::skipCounterKey() const {
    return std::string(toString(DefinedName)) + "SkipCount";
}

void AdvertisementEvent::RefreshAdvertisementRandomRangeLimits() {
    std::int64_t total = 0;
    for (AdvertisementInfo& info : Advertisements) {
        info.RandomRangeStart = clampToInt32(total);
        total = std::int64_t(info.RandomRangeStart) + info.Percentage;
        info.RandomRangeEnd = clampToInt32(total);
        total = info.RandomRangeEnd;
    }
    MaximumPercentage = Advertisements.empty() ? 0 : Advertisements.back().RandomRangeEnd;
}

AdvertisementType AdvertisementEvent::GetRandomAdTypeShownThisTime() {
    engine::World& world = engine::World::get();
    if (SkipCount != 0) {
        engine::PlayerPrefs& prefs = world.prefs();
        const std::string key = skipCounterKey();
        // Counted wide: a counter at the top of the range must not wrap around.
        const std::int64_t n = std::int64_t(prefs.getInt(key)) + 1;
        if (n > SkipCount) {
            engine::Log::line("Have To Skip Ad ", SkipCount, " Times");
            prefs.setInt(key, 0);
        } else {
            prefs.setInt(key, static_cast<std::int32_t>(n));
            return AdvertisementType::NONE;
        }
    }
    const std::int32_t r = MaximumPercentage > 0 ? world.random().range(0, MaximumPercentage) : 0;
    for (const AdvertisementInfo& info : Advertisements) {
        if (info.RandomRangeStart <= r && r < info.RandomRangeEnd) {
            engine::Log::line("Random Number Was ", r, " And Generating Ad ", info.Type);
            return info.Type;
        }
    }
    return AdvertisementType::NONE;
}
