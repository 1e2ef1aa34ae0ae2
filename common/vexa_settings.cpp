/*
 * Builds the one settings object from a JSON asset and replaces it with plain defaults when the
 * asset cannot be used. Instance() fills the static pointer in slot() on first use through
 * loadFrom(), and discardInstance() empties it so that the next call loads again. loadFrom()
 * starts from a default object, overwrites it key by key, and collects problems in the asset
 * reader, which it asks for a verdict only at the end.
 */
#include "common/vexa_settings.h"

#include "engine/log.h"
#include "engine/paths.h"
#include "common/settings_asset.h"

VEXASettings::VEXASettings() {
// The same list drives the reads in loadFrom(), with the field name as the JSON key; the members
// themselves are declared by hand in the header.
#define VEXA_TEXT_DEFAULT(field, fallback) field = fallback;
    VEXA_TEXT_SETTINGS(VEXA_TEXT_DEFAULT)
#undef VEXA_TEXT_DEFAULT
    // Placeholders until a brand table names them.
    for (int i = 0; i < Brand::Count; ++i) brandNames_[i] = "Brand" + std::to_string(i);
}

std::unique_ptr<VEXASettings>& VEXASettings::slot() {
    static std::unique_ptr<VEXASettings> instance;
    return instance;
}

VEXASettings& VEXASettings::Instance() {
    auto& instance = slot();
    if (!instance) instance = loadFrom(engine::paths::shipped(AssetFile));
    return *instance;
}

void VEXASettings::discardInstance() {
    // Destroys the object, so references obtained from Instance() before this must not be used
    // afterwards.
    slot().reset();
}

bool VEXASettings::isPackageName(std::string_view text) {
    if (text.empty() || text.size() > 255) return false;
    bool labelStart = true;
    for (char ch : text) {
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        const bool digit = ch >= '0' && ch <= '9';
        if (ch == '.') {
            // In "a..b" the second dot arrives while a label is still due.
            if (labelStart) return false;  // an empty label
            labelStart = true;
        } else if (labelStart ? letter : (letter || digit || ch == '_')) {
            labelStart = false;
        } else {
            return false;
        }
    }
    // Still true after a trailing dot, so "com." fails, while a single label such as "game"
    // passes.
    return !labelStart;
}

std::unique_ptr<VEXASettings> VEXASettings::loadFrom(const std::string& path) {
    auto s = std::make_unique<VEXASettings>();
    SettingsAsset asset(path, "VEXASettings");
    if (asset.status() == SettingsAsset::Status::Missing) return s;

    auto readBrand = [&](const char* key, Brand& out) {
        std::int32_t n = out.number();
        asset.read(key, n, 0, Brand::Count - 1);
        out = Brand(n);
    };
    readBrand("APPLICATION_UPLOAD_BRAND_ANDROID", s->APPLICATION_UPLOAD_BRAND_ANDROID);
    readBrand("APPLICATION_UPLOAD_BRAND_IOS", s->APPLICATION_UPLOAD_BRAND_IOS);
    asset.read("AD_SHOW_DELAY", s->AD_SHOW_DELAY);
#define VEXA_TEXT_READ(field, fallback) asset.read(#field, s->field);
    VEXA_TEXT_SETTINGS(VEXA_TEXT_READ)
#undef VEXA_TEXT_READ
    if (!isPackageName(s->ANDROID_PACKAGE))
        asset.invalidate("ANDROID_PACKAGE",
                         "must be a reverse-domain name such as com.example.game (letters, digits "
                         "and _ in dot-separated labels)");
    if (const nlohmann::json* brands = asset.member("Brands")) {
        bool ok = brands->is_array() && brands->size() == Brand::Count;
        // Every entry is checked before any is copied, and a wrong type or size skips the loop.
        for (std::size_t i = 0; ok && i < brands->size(); ++i)
            ok = (*brands)[i].is_string() && !(*brands)[i].get<std::string>().empty();
        if (ok) {
            for (int i = 0; i < Brand::Count; ++i)
                s->brandNames_[i] = (*brands)[i].get<std::string>();
        } else {
            asset.invalidate("Brands",
                             "must list " + std::to_string(Brand::Count) + " brand names");
        }
    }

    if (!asset.usable()) {
        engine::Log::line(asset.error(), "; using the default settings");
        // A new object, so values already read into s are dropped too.
        return std::make_unique<VEXASettings>();
    }
    for (const std::string& key : asset.unknownMembers())
        engine::Log::line(AssetName, ": unknown setting \"", key, "\" ignored");
    return s;
}
