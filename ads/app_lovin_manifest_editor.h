#pragma once
// The AppLovin SDK key of the publisher brand in effect. The keys are configuration: the
// shipped asset "AppLovinKeys.json" holds a default key and the brands' own keys (and the
// brands' short tags for the log). Keys are secrets of the service and are never logged.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "common/brand.h"

class AppLovinManifestEditor {
public:
    static constexpr const char* AssetFile = "AppLovinKeys.json";
    static constexpr const char* appLovinMetaTagName = "applovin.sdk.key";

    // The key of AdInitializer::ApplicationUploadBrand; the default key for a brand without
    // one of its own. Empty when the asset gives no usable key.
    static std::string GetSelectedBrandAppLovinID();

    // Kept for the manifest tooling; nothing at run time needs them.
    static void GenerateManifest() {}
    static bool CheckAndFixManifest() { return true; }
    static pugi::xml_node FindChildNode(pugi::xml_node parent, std::string_view name);
    static pugi::xml_node FindElementWithAndroidName(std::string_view name,
                                                     std::string_view androidName,
                                                     std::string_view ns, std::string_view value,
                                                     pugi::xml_node parent);

    // An AppLovin SDK key: 86 characters of letters, digits, "-" and "_".
    static bool isKey(std::string_view text);

    // Reads the asset again on the next call (tests and tools).
    static void discardKeys();

private:
    struct Keys {
        std::string defaultKey;
        std::array<std::string, Brand::Count> brandKeys;
        std::array<std::string, Brand::Count> brandTags;
    };
    static const Keys& keys();
    static std::optional<Keys>& slot();
};
