/*
 * Builds one JSON object from four sources: the handler's event table, the stored settings, the
 * static state of the orchestrator and the simulated networks, and the world's progress store.
 * adsDumpSection puts the object together and calls the helpers for the attempts, the rating
 * counters and the masking. The handler is only looked up, so a dump taken before it exists shows
 * empty tables instead of loading a document. Values from the progress store appear only while a
 * world exists.
 */
#include "ads/ads_dump.h"

#include <string>

#include "ads/ad_initializer.h"
#include "ads/ad_server_address.h"
#include "ads/advertisement_handler.h"
#include "ads/chartboost_settings.h"
#include "ads/ad_network_simulation.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"
#include "common/vexa_settings.h"

namespace {
// Service identifiers and keys are never written out; the dump only tells whether one is set.
nlohmann::json masked(const std::string& secret) {
    // The mask has the same width for each value, so it doesn't give away the length. An unset
    // value stays an empty string and can be told from a set one.
    return secret.empty() ? "" : "********";
}

// A stored value as it is kept; null when the key is not in the store.
nlohmann::json stored(const engine::PlayerPrefs& prefs, const std::string& key) {
    const auto& all = prefs.all();
    // Looked up in the raw map so that a missing key can be told from a stored 0 or empty text;
    // both would look the same through a getter with a default.
    const auto it = all.find(key);
    if (it == all.end()) return nullptr;
    // The value is a variant; the visitor turns whichever alternative it holds into the matching
    // JSON value, so its type survives in the dump.
    return std::visit([](const auto& v) { return nlohmann::json(v); }, it->second);
}

nlohmann::json orchestratorSection() {
    // Made an array at once: a default json value is null, and a run without attempts should give
    // [] instead.
    nlohmann::json attempts = nlohmann::json::array();
    for (const AdInitializer::Attempt& a : AdInitializer::attempts())
        attempts.push_back({{"event", a.event},
                            {"network", std::string(toString(a.network))},
                            {"gameTime", a.gameTime},
                            {"shown", a.shown}});
    // Both this and `showing` may be empty, before the first event or with no ad up; they then
    // come out as null.
    const auto last = AdInitializer::lastEvent();
    const auto showing = AdNetworkSimulation::showing();
    return {
        {"initialized", AdInitializer::initialized},
        {"AD_SHOW_DELAY", AdInitializer::AD_SHOW_DELAY},
        {"LastTime", AdInitializer::LastTime},
        {"lastEvent", last ? nlohmann::json(std::string(toString(*last))) : nlohmann::json()},
        {"CurrentFailureIndex", AdInitializer::CurrentFailureIndex},
        {"TotalFailuresToTest", AdInitializer::TotalFailuresToTest},
        {"attemptsMade", AdInitializer::attemptsMade()},
        {"adsShown", AdInitializer::adsShown()},
        {"attempts", attempts},
        {"showing", showing ? nlohmann::json(std::string(toString(*showing))) : nlohmann::json()},
        {"secondsLeft", AdNetworkSimulation::secondsLeft()},
    };
}

// The rating prompt's counters, read from the store under the keys it keeps them in.
nlohmann::json ratingSection(const engine::PlayerPrefs& prefs) {
    nlohmann::json out = nlohmann::json::object();
    // A counter that was never stored is still listed, as null, so the section has the same keys
    // in each dump.
    for (const std::string& key :
         {keys::LaunchedCount, keys::LastLaunchTime, keys::DayBasedRatingTimeStart,
          keys::DayBasedRatingRemindMeLatterStarted, keys::LaunchCountRemindMeLatterStarted,
          keys::RatingSystemDisabled})
        out[key] = stored(prefs, key);
    // The event counters, keyed by the rating events' own names.
    for (const char* event : {"StartButtonPress", "GameStart", "GameComplete", "GameFail",
                              "MainMenuExit", "GameplayExit", "AnyCoinPurchase"})
        out[event] = stored(prefs, event);
    return out;
}
}  // namespace

nlohmann::json adsDumpSection() {
    nlohmann::json out;
    // GetInstance would not do here: it would create the handler, whose constructor reads the
    // settings files and may write the cache.
    AdvertisementHandler* handler = AdvertisementHandler::existingInstance();
    out["loaded"] = handler != nullptr;
    out["server"] = addressForLog(adServerBaseAddress());
    // Declared outside the branch so that both keys are present, as empty arrays, when there is no
    // handler.
    nlohmann::json events = nlohmann::json::array();
    nlohmann::json stack = nlohmann::json::array();
    if (handler) {
        out["cacheFile"] = handler->GetAdSettingsPersistanceSotorageLocalFilePath();
        // Kept in table order and with duplicates, since the first event of a type is the one the
        // game uses.
        for (const AdvertisementEvent& e : handler->AdEvents) {
            nlohmann::json candidates = nlohmann::json::array();
            for (const AdvertisementInfo& info : e.Advertisements) {
                candidates.push_back({{"Type", std::string(toString(info.Type))},
                                      {"RawType", info.RawType},
                                      {"Percentage", info.Percentage},
                                      {"RandomRangeStart", info.RandomRangeStart},
                                      {"RandomRangeEnd", info.RandomRangeEnd}});
            }
            // RawName beside DefinedName shows a name that was not recognised: its DefinedName is
            // then Default.
            events.push_back({{"RawName", e.RawName},
                              {"DefinedName", std::string(toString(e.DefinedName))},
                              {"SkipCount", e.SkipCount},
                              {"MaximumPercentage", e.MaximumPercentage},
                              {"Advertisements", candidates}});
        }
        for (AdvertisementType t : handler->FailureStack) stack.push_back(std::string(toString(t)));
    }
    out["AdEvents"] = events;
    out["FailureStack"] = stack;

    const Brand brand = VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
    out["settings"] = {
        {"APPLICATION_UPLOAD_BRAND_ANDROID", {{"number", brand.number()}, {"name", brand.name()}}},
        {"AD_SHOW_DELAY", VEXASettings::getAD_SHOW_DELAY()},
        {"UNITY_ADS_ANDROID", masked(VEXASettings::getUNITY_ADS_ANDROID())},
        {"AD_UNIT_ID_ANDROID", masked(VEXASettings::getAD_UNIT_ID_ANDROID())},
        {"AD_UNIT_ID_INTERSTETIAL_ANDROID",
         masked(VEXASettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID())},
        {"ADCOLONY_APP_ID_ANDROID", masked(VEXASettings::getADCOLONY_APP_ID_ANDROID())},
        {"ADCOLONY_APP_ZONE_ID_ANDROID", masked(VEXASettings::getADCOLONY_APP_ZONE_ID_ANDROID())},
        {"VUNGLE_APP_ID_ANDROID", masked(VEXASettings::getVUNGLE_APP_ID_ANDROID())},
        {"FLURRY_API_ANDROID", masked(VEXASettings::getFLURRY_API_ANDROID())},
    };
    out["chartboost"] = {
        {"AppID", masked(ChartboostSettings::getAndroidAppId())},
        {"AppSignature", masked(ChartboostSettings::getAndroidAppSignature())},
    };
    out["updateDialogue"] = {
        {"ShouldShowUpdateDialogue", AdInitializer::ShouldShowUpdateDialogue},
        {"UpdateDialogueVersion", AdInitializer::UpdateDialogueVersion},
        {"UpdateDialogueText", AdInitializer::UpdateDialogueText},
        {"UpdateDialogueSkipCount", AdInitializer::UpdateDialogueSkipCount},
        {"WillShowUpdateDialogueOnMainMenu", AdInitializer::WillShowUpdateDialogueOnMainMenu},
    };
    out["orchestrator"] = orchestratorSection();
    // Without a world there is no store to read, and the "rating" and "UpdateDialogueSkip" keys
    // are left out altogether rather than set to null.
    if (engine::World* world = engine::World::tryGet()) {
        // Adds to the object assigned above, so it has to come after that assignment, which would
        // replace it.
        out["updateDialogue"]["UpdateDialogueSkip"] =
            stored(world->prefs(), keys::UpdateDialogueSkip);
        out["rating"] = ratingSection(world->prefs());
    }
    return out;
}
