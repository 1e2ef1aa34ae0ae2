/*
 * Decides by weight whether an event gives an ad and from which network.
 * RefreshAdvertisementRandomRangeLimits turns the weights into ranges and must run before a draw.
 * GetRandomAdTypeShownThisTime counts the occurrence against the skip count in the progress store,
 * then draws a number and lets candidateFor find its range. drawOutcomes works out the same choice
 * for the whole span of numbers without drawing.
 */
#include "ads/advertisement_event.h"

#include <algorithm>
#include <limits>

#include "ads/ad_network_simulation.h"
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
    // Changing an enumerator's text would leave the stored counter behind under the old key.
    return std::string(toString(DefinedName)) + "SkipCount";
}

void AdvertisementEvent::RefreshAdvertisementRandomRangeLimits() {
    std::int64_t total = 0;
    // Weights 50, 30 and 20 give the half-open ranges [0, 50), [50, 80) and [80, 100) and a
    // MaximumPercentage of 100. A weight of 0 gives an empty range that no number falls in.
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
        // With a SkipCount of 2 the stored counter goes 1, 2, and the third occurrence makes n 3,
        // sets it back to 0 and draws. It is set back even when the draw then finds no candidate.
        if (n > SkipCount) {
            engine::Log::line("Have To Skip Ad ", SkipCount, " Times");
            prefs.setInt(key, 0);
        } else {
            prefs.setInt(key, static_cast<std::int32_t>(n));
            return AdvertisementType::NONE;
        }
    }
    // The ads' own random source: drawing an ad never changes what the ride draws next.
    const std::int32_t r =
        MaximumPercentage > 0 ? AdNetworkSimulation::random().range(0, MaximumPercentage) : 0;
    if (const AdvertisementInfo* info = candidateFor(r)) {
        engine::Log::line("Random Number Was ", r, " And Generating Ad ", info->Type);
        return info->Type;
    }
    return AdvertisementType::NONE;
}

const AdvertisementInfo* AdvertisementEvent::candidateFor(std::int32_t r) const {
    // The first match matters when a negative weight makes ranges overlap: 50, -20, 30 gives [0,
    // 50), [50, 30) and [30, 60), and 40 goes to the first.
    for (const AdvertisementInfo& info : Advertisements)
        if (info.RandomRangeStart <= r && r < info.RandomRangeEnd) return &info;
    return nullptr;
}

std::vector<std::vector<AdvertisementEvent::DrawRun>> AdvertisementEvent::drawOutcomes() const {
    // The choice only changes where some range starts or ends, so one value of each piece
    // between those points stands for the whole piece.
    const std::int64_t end = drawEnd();
    std::vector<std::int64_t> cuts = {0, end};
    for (const AdvertisementInfo& info : Advertisements)
        for (std::int64_t cut :
             {std::int64_t(info.RandomRangeStart), std::int64_t(info.RandomRangeEnd)})
            if (cut > 0 && cut < end) cuts.push_back(cut);
    std::sort(cuts.begin(), cuts.end());
    // Neighbouring ranges share a boundary; a cut left in twice would make a run whose last value
    // lies before its first.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<std::vector<DrawRun>> out(Advertisements.size() + 1);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const AdvertisementInfo* chosen = candidateFor(static_cast<std::int32_t>(cuts[i]));
        auto& runs =
            out[chosen ? std::size_t(chosen - Advertisements.data()) : Advertisements.size()];
        // Pieces that touch and have the same choice become one run. Weights 50, -20, 30 cut at 0,
        // 30, 50 and 60: the first two pieces join to 0-49 for the first candidate, and 50-59 goes
        // to the third.
        if (!runs.empty() && runs.back().last + 1 == cuts[i])
            runs.back().last = cuts[i + 1] - 1;
        else
            runs.push_back({cuts[i], cuts[i + 1] - 1});
    }
    return out;
}

const AdvertisementEvent* AdvertisementEvent::inEffect(
    const std::vector<AdvertisementEvent>& events, AdvertisementEventType type) {
    for (const AdvertisementEvent& event : events)
        if (event.DefinedName == type) return &event;
    return nullptr;
}
