#include "ads/ads_dump.h"

#include <string>

#include "ads/ad_initializer.h"
#include "ads/ad_server_address.h"
#include "ads/advertisement_handler.h"
#include "ads/chartboost_settings.h"
#include "shell/vexa_settings.h"

namespace {
// Service identifiers and keys are never written out; the dump only tells whether one is set.
nlohmann::json masked(const std::string& secret) {
    return secret.empty() ? "" : "********";
}
}  // namespace

nlohmann::json adsDumpSection() {
    nlohmann::json out;
    AdvertisementHandler* handler = AdvertisementHandler::existingInstance();
    out["loaded"] = handler != nullptr;
    out["server"] = addressForLog(adServerBaseAddress());
    nlohmann::json events = nlohmann::json::array();
    nlohmann::json stack = nlohmann::json::array();
    if (handler) {
        out["cacheFile"] = handler->GetAdSettingsPersistanceSotorageLocalFilePath();
        for (const AdvertisementEvent& e : handler->AdEvents) {
            nlohmann::json candidates = nlohmann::json::array();
            for (const AdvertisementInfo& info : e.Advertisements) {
                candidates.push_back({{"Type", std::string(toString(info.Type))},
                                      {"RawType", info.RawType},
                                      {"Percentage", info.Percentage},
                                      {"RandomRangeStart", info.RandomRangeStart},
                                      {"RandomRangeEnd", info.RandomRangeEnd}});
            }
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
    };
    return out;
}
