#include "ads/ad_initializer.h"

#include <exception>

#include "ads/advertisement_handler.h"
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
}

void AdInitializer::LoadAdsStatic() {
    // The SDKs are initialised here once they exist.
    initialized = true;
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
}
