#pragma once
// The app's identity, publisher brand, ad delay and service identifiers: the settings asset
// "VEXA Ids" of the shipped data, loaded once on first use. The getters are class-level; the
// setters work on Instance(). Setters change this process only: the shipped asset is never
// written, so their values are gone at the next start.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/brand.h"

// The text fields: name and the value a fresh instance holds when no asset could be loaded
// (its own name, except the two project identifiers). Declaration order follows the asset.
// AD_SETTINGS_SERVER, last, is the base address of the ad settings server.
#define VEXA_TEXT_SETTINGS(X)                                                     \
    X(ANDROID_PACKAGE, "ANDROID_PACKAGE")                                         \
    X(NAME, "NAME")                                                               \
    X(BUNDLE_VERSION, "BUNDLE_VERSION")                                           \
    X(FLURRY_API_ANDROID, "FLURRY_API_ANDROID")                                   \
    X(UNITY_ADS_ANDROID, "UNITY_ADS_ANDROID")                                     \
    X(UNITY_PROJECT_ID_ANDROID, "UNITY_ADS_ANDROID")                              \
    X(AD_UNIT_ID_ANDROID, "AD_UNIT_ID_ANDROID")                                   \
    X(AD_UNIT_ID_INTERSTETIAL_ANDROID, "AD_UNIT_ID_INTERSTETIAL_ANDROID")         \
    X(VUNGLE_APP_ID_ANDROID, "VUNGLE_APP_ID_ANDROID")                             \
    X(VUNGLE_APP_ID_IOS, "VUNGLE_APP_ID_IOS")                                     \
    X(ADCOLONY_APP_ID_ANDROID, "ADCOLONY_APP_ID_ANDROID")                         \
    X(ADCOLONY_APP_ID_IOS, "ADCOLONY_APP_ID_IOS")                                 \
    X(ADCOLONY_APP_ZONE_ID_ANDROID, "ADCOLONY_APP_ZONE_ID_ANDROID")               \
    X(ADCOLONY_APP_ZONE_ID_IOS, "ADCOLONY_APP_ZONE_ID_IOS")                       \
    X(IOS_APP_ID, "IOS_APP_ID")                                                   \
    X(FLURRY_API_IOS, "FLURRY_API_IOS")                                           \
    X(UNITY_ADS_IOS, "UNITY_ADS_IOS")                                             \
    X(AD_UNIT_ID_IOS, "AD_UNIT_ID_IOS")                                           \
    X(AD_UNIT_ID_INTERSTETIAL_IOS, "AD_UNIT_ID_INTERSTETIAL_IOS")                 \
    X(UNITY_PROJECT_ID_IOS, "UNITY_ADS_ANDROID")                                  \
    X(GOOGLE_ANALYTICS_TRACKER_ID_IOS, "GOOGLE_ANALYTICS_TRACKER_ID_IOS")         \
    X(GOOGLE_ANALYTICS_TRACKER_ID_ANDROID, "GOOGLE_ANALYTICS_TRACKER_ID_ANDROID") \
    X(RATE_US_WP8_URL, "RATE_US_WP8_URL")                                         \
    X(AD_SETTINGS_SERVER, "")

class VEXASettings {
public:
    // The asset's name in the shipped data folder (a JSON file).
    static constexpr const char* AssetName = "VEXA Ids";
    static constexpr const char* AssetFile = "VEXA Ids.json";

    // The single instance: loaded from the shipped asset on the first call, or made with the
    // defaults when the asset is missing or unusable. Lives until the process ends.
    static VEXASettings& Instance();

    static Brand getAPPLICATION_UPLOAD_BRAND_ANDROID() {
        return Instance().APPLICATION_UPLOAD_BRAND_ANDROID;
    }
    void SetAPPLICATION_UPLOAD_BRAND_ANDROID(Brand b) { APPLICATION_UPLOAD_BRAND_ANDROID = b; }
    static Brand getAPPLICATION_UPLOAD_BRAND_IOS() {
        return Instance().APPLICATION_UPLOAD_BRAND_IOS;
    }
    void SetAPPLICATION_UPLOAD_BRAND_IOS(Brand b) { APPLICATION_UPLOAD_BRAND_IOS = b; }
    static float getAD_SHOW_DELAY() { return Instance().AD_SHOW_DELAY; }
    void SetAD_SHOW_DELAY(float seconds) { AD_SHOW_DELAY = seconds; }

#define VEXA_TEXT_ACCESSORS(field, fallback)    \
    static std::string get##field() {           \
        return Instance().field;                \
    }                                           \
    void Set##field(const std::string& value) { \
        field = value;                          \
    }
    VEXA_TEXT_SETTINGS(VEXA_TEXT_ACCESSORS)
#undef VEXA_TEXT_ACCESSORS

    // Editor bookkeeping; nothing to do at run time.
    void DirtyEditor() {}

    // The name text of brand `number` (0 to 20) from the asset's brand table.
    const std::string& brandName(int number) const {
        return brandNames_.at(number);
    }

    // A fresh instance with the defaults, and one read from an asset file. loadFrom gives the
    // defaults for a missing or unusable file, and writes a log line for an unusable one.
    VEXASettings();
    static std::unique_ptr<VEXASettings> loadFrom(const std::string& path);

    // Forgets the instance, as a new process would start without it (tests and tools).
    static void discardInstance();

    // ANDROID_PACKAGE names files of the data folders, so it must be a plain reverse-domain
    // name: labels of ASCII letters, digits and "_", each starting with a letter, joined by
    // single dots (com.example.game), at most 255 characters.
    static bool isPackageName(std::string_view text);

private:
    Brand APPLICATION_UPLOAD_BRAND_ANDROID;
    Brand APPLICATION_UPLOAD_BRAND_IOS;
    std::string ANDROID_PACKAGE, NAME, BUNDLE_VERSION, FLURRY_API_ANDROID;
    float AD_SHOW_DELAY = 60.0f;
    std::string UNITY_ADS_ANDROID, UNITY_PROJECT_ID_ANDROID, AD_UNIT_ID_ANDROID,
        AD_UNIT_ID_INTERSTETIAL_ANDROID, VUNGLE_APP_ID_ANDROID, VUNGLE_APP_ID_IOS,
        ADCOLONY_APP_ID_ANDROID, ADCOLONY_APP_ID_IOS, ADCOLONY_APP_ZONE_ID_ANDROID,
        ADCOLONY_APP_ZONE_ID_IOS, IOS_APP_ID, FLURRY_API_IOS, UNITY_ADS_IOS, AD_UNIT_ID_IOS,
        AD_UNIT_ID_INTERSTETIAL_IOS, UNITY_PROJECT_ID_IOS, GOOGLE_ANALYTICS_TRACKER_ID_IOS,
        GOOGLE_ANALYTICS_TRACKER_ID_ANDROID, RATE_US_WP8_URL;
    // Base address of the ad settings server, scheme included; empty: none configured.
    std::string AD_SETTINGS_SERVER;

    std::array<std::string, Brand::Count> brandNames_;

    static std::unique_ptr<VEXASettings>& slot();
};
