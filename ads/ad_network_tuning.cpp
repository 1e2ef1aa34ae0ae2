#include "ads/ad_network_tuning.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/paths.h"

namespace {

constexpr std::array<std::string_view, kAdvertisementTypeCount> kNames = {
    "", "AdMob", "Chartboost", "UnityAd", "AppLovin", "AdColony", "Vungle"};

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<float> numberIn(const nlohmann::json& value, float min, float max) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
    return static_cast<float>(v);
}

struct FillOverride {
    AdvertisementType network;
    float fill;
};
std::vector<FillOverride>& fillOverrides() {
    static std::vector<FillOverride> value;
    return value;
}
std::unique_ptr<AdNetworkTuning>& currentSlot() {
    static std::unique_ptr<AdNetworkTuning> value;
    return value;
}

}  // namespace

AdNetworkTuning::AdNetworkTuning() {
    // Most networks fill most requests; AdMob's interstitial is never asked to load here.
    network(AdvertisementType::Admob) = {0.9f, 1.0f};
    network(AdvertisementType::Chartboost) = {0.8f, 1.5f};
    network(AdvertisementType::UnityAd) = {0.7f, 2.0f};
    network(AdvertisementType::AppLovin) = {0.85f, 1.2f};
    network(AdvertisementType::AdColony) = {0.75f, 1.8f};
    network(AdvertisementType::Vungle) = {0.6f, 2.5f};
}

AdvertisementType AdNetworkTuning::networkNamed(std::string_view name) {
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (sameLetters(name, kNames[i])) return static_cast<AdvertisementType>(i);
    return AdvertisementType::NONE;
}

bool AdNetworkTuning::readFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    const auto fail = [&](const std::string& why) {
        engine::Log::line("Ad network tuning ", path, " not used: ", why);
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return fail("cannot be read");
    const nlohmann::json root =
        nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");

    // Everything is checked on a copy and applied only when the whole file is valid.
    AdNetworkTuning next = *this;
    for (const auto& [key, value] : root.items()) {
        if (key == "interstitialSeconds") {
            auto seconds = numberIn(value, 0, kMaxLatencySeconds);
            if (!seconds) return fail("\"interstitialSeconds\" is not a number from 0 to 600");
            next.interstitialSeconds = *seconds;
        } else if (key == "networks") {
            if (!value.is_object()) return fail("\"networks\" is not an object");
            for (const auto& [name, entry] : value.items()) {
                const AdvertisementType type = networkNamed(name);
                if (type == AdvertisementType::NONE)
                    return fail("unknown network \"" + name + "\"");
                if (!entry.is_object()) return fail("\"" + name + "\" is not an object");
                for (const auto& [field, number] : entry.items()) {
                    if (field == "fill") {
                        auto fill = numberIn(number, 0, 1);
                        if (!fill) return fail("\"" + name + "\" fill is not a number from 0 to 1");
                        next.network(type).fill = *fill;
                    } else if (field == "latencySeconds") {
                        auto latency = numberIn(number, 0, kMaxLatencySeconds);
                        if (!latency)
                            return fail("\"" + name +
                                        "\" latencySeconds is not a number from 0 to 600");
                        next.network(type).latencySeconds = *latency;
                    } else {
                        return fail("\"" + name + "\" has an unknown member \"" + field + "\"");
                    }
                }
            }
        } else if (key != "asset") {
            return fail("unknown member \"" + key + "\"");
        }
    }
    *this = next;
    return true;
}

std::optional<std::string> AdNetworkTuning::setFillOverrides(std::string_view text) {
    std::vector<FillOverride> parsed;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(start, end - start);
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return "\"" + std::string(item) + "\" is not NETWORK=P";
        const std::string_view name = item.substr(0, eq);
        const std::string_view number = item.substr(eq + 1);
        const AdvertisementType type = networkNamed(name);
        if (type == AdvertisementType::NONE)
            return "unknown network \"" + std::string(name) +
                   "\" (AdMob, Chartboost, UnityAd, AppLovin, AdColony, Vungle)";
        double fill = 0;
        auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), fill);
        if (number.empty() || ec != std::errc() || p != number.data() + number.size() ||
            !std::isfinite(fill) || fill < 0 || fill > 1)
            return "fill \"" + std::string(number) + "\" of " + std::string(name) +
                   " is not a number from 0 to 1";
        parsed.push_back({type, static_cast<float>(fill)});
        start = end + 1;
    }
    fillOverrides() = std::move(parsed);
    discardCurrent();
    return std::nullopt;
}

void AdNetworkTuning::clearFillOverrides() {
    fillOverrides().clear();
    discardCurrent();
}

const AdNetworkTuning& AdNetworkTuning::current() {
    auto& slot = currentSlot();
    if (!slot) {
        slot = std::make_unique<AdNetworkTuning>();
        slot->readFile(engine::paths::shipped(FileName));
        slot->readFile(engine::paths::persistent(FileName));
        for (const FillOverride& o : fillOverrides()) slot->network(o.network).fill = o.fill;
    }
    return *slot;
}

void AdNetworkTuning::discardCurrent() {
    currentSlot().reset();
}
