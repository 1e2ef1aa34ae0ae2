#include "ads/ad_initializer.h"

#include <exception>

#include "ads/ad_colony_ad_handler.h"
#include "ads/ad_network_simulation.h"
#include "ads/app_lovin_manifest_editor.h"
#include "ads/constants.h"
#include "ads/flurry_analytics.h"
#include "ads/advertisement_handler.h"
#include "ads/vungle_ad_handler.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "shell/vexa_settings.h"

namespace {
std::string lowercase(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}
}  // namespace

void AdInitializer::start() {
    // The simulated SDKs move on with the orchestrator's object, which outlives every scene.
    if (!gameObject().getComponent<AdNetworkSimulation>())
        gameObject().addComponent<AdNetworkSimulation>();
    intance = this;
    if (initialized) return;
    try {
        ApplicationUploadBrand = VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        engine::Log::line("Tryng Onlien File Read");
        startCoroutine(handler.LoadAdvertisementSettingsOnline());
        engine::Log::line("Ads Are Initialized ", initialized ? "True" : "False");
    } catch (const std::exception& e) {
        engine::Log::line("Error Initializing Ads");
        engine::Log::line(e.what());
    }
}

void AdInitializer::AdFileDidLoaded() {
    InitializeIdsStatic();
    engine::Log::line("All Ad Ids Are Initialized");
    LoadAdsStatic();
    engine::Log::line("All Ads Are Instantiated");
}

void AdInitializer::InitializeIdsStatic() {
    // The identifiers for the SDKs are taken here once the SDK adapters exist.
    AD_SHOW_DELAY = VEXASettings::getAD_SHOW_DELAY();
    engine::Log::line("Delay in Ads", AD_SHOW_DELAY);
    ApplicationUploadBrand = VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
    Constants::AppID = VEXASettings::getADCOLONY_APP_ID_ANDROID();
    Constants::InterstitialZoneID = VEXASettings::getADCOLONY_APP_ZONE_ID_ANDROID();
    engine::Log::line("InterstitialZoneID ID ", Constants::InterstitialZoneID);
}

void AdInitializer::LoadAdsStatic() {
    initialized = true;
    // The SDKs start here, each with its identifiers; keys and signatures are never logged.
    SimulatedAdNetwork& chartboost = AdNetworkSimulation::network(AdvertisementType::Chartboost);
    chartboost.initialize();
    engine::Log::line("I am Caching Chartboost");
    AdNetworkSimulation::load(AdvertisementType::Chartboost);

    SimulatedAdNetwork& appLovin = AdNetworkSimulation::network(AdvertisementType::AppLovin);
    appLovin.setSdkKey(AppLovinManifestEditor::GetSelectedBrandAppLovinID());
    if (appLovin.hasSdkKey()) {
        appLovin.initialize();
        AdNetworkSimulation::load(AdvertisementType::AppLovin);
    } else {
        engine::Log::line("AppLovin not initialised: no SDK key");
    }

    AdColonyAdHandler::InitializeAdColony();
    AdColonyAdHandler::ConfigureAds();
    VungleAdHandler::Initialize();

    AdNetworkSimulation::network(AdvertisementType::UnityAd).initialize();
    AdNetworkSimulation::load(AdvertisementType::UnityAd);
    AdNetworkSimulation::network(AdvertisementType::Admob).initialize();

    FlurryAnalytics::startSession(VEXASettings::getFLURRY_API_ANDROID());
}

Brand AdInitializer::FindApplicationUploadBrandNameWithString(const std::string& text) {
    const std::string wanted = lowercase(text);
    for (int i = 0; i < Brand::Count; ++i)
        if (lowercase(Brand(i).name()) == wanted) return Brand(i);
    return Brand(12);
}

void AdInitializer::resetStaticState() {
    intance = nullptr;
    initialized = false;
    ShouldShowUpdateDialogue = false;
    UpdateDialogueVersion = 0;
    UpdateDialogueText.clear();
    UpdateDialogueSkipCount = 0;
    ApplicationUploadBrand = Brand();
    AD_SHOW_DELAY = 0;
    AdNetworkSimulation::resetStaticState();
    AdColonyAdHandler::resetStaticState();
    VungleAdHandler::resetStaticState();
    FlurryAnalytics::resetStaticState();
    Constants::resetStaticState();
    AppLovinManifestEditor::discardKeys();
}

// The pages behind the link buttons arrive with the orchestrator proper.
void AdInitializer::MoreAppsButtonPress() {}
void AdInitializer::RateUsButtonPress() {}
void AdInitializer::PrivacyPolicyButtonPress() {}
void AdInitializer::FBButtonClick() {}
void AdInitializer::TwitterButtonClick() {}
void AdInitializer::GPlusButtonClick() {}
