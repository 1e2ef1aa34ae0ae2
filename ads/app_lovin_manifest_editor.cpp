/*
 * Loads the AppLovin keys from the shipped JSON asset once, checks them as a whole and picks the
 * key of the brand in effect. keys() fills the cache behind slot() on first use, so a change to
 * the asset shows only after discardKeys. One bad entry empties the whole set, brand tags
 * included. The two Find functions are separate, stateless lookups in a parsed XML tree.
 */
#include "ads/app_lovin_manifest_editor.h"

#include <charconv>

#include "ads/ad_initializer.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "common/settings_asset.h"

namespace {

constexpr std::size_t kKeyLength = 86;

// Only a whole decimal number counts: "7" gives 7, while "7x" stops before the end of the text and
// "+7" or "" do not parse, so these give none.
std::optional<int> brandNumber(const std::string& text) {
    int number = -1;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() ||
        !Brand(number).valid())
        return std::nullopt;
    return number;
}

}  // namespace

bool AppLovinManifestEditor::isKey(std::string_view text) {
    if (text.size() != kKeyLength) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

std::optional<AppLovinManifestEditor::Keys>& AppLovinManifestEditor::slot() {
    static std::optional<Keys> value;
    return value;
}

void AppLovinManifestEditor::discardKeys() {
    slot().reset();
}

// The returned reference points into the slot and must not be used after discardKeys.
const AppLovinManifestEditor::Keys& AppLovinManifestEditor::keys() {
    auto& s = slot();
    if (s) return *s;
    Keys read;
    SettingsAsset asset(engine::paths::shipped(AssetFile), "AppLovinManifestEditor");
    read.defaultKey.clear();
    // An empty default fails isKey by its length, so an asset without a default key is refused
    // even when every brand has its own.
    asset.read("DefaultKey", read.defaultKey);
    // The messages name the member, never the value: a value may be a key.
    if (asset.usable() && !isKey(read.defaultKey))
        asset.invalidate("DefaultKey", "is not an SDK key");
    // The first bad entry ends the table. Entries already copied do not matter, because an
    // unusable asset makes keys() drop everything read. Strings left empty later count as no key
    // or tag for that brand.
    const auto table = [&](const char* member, std::array<std::string, Brand::Count>& out,
                           bool secret) {
        const nlohmann::json* json = asset.member(member);
        if (!json) return;
        if (!json->is_object()) return asset.invalidate(member, "is not an object");
        for (const auto& [brand, value] : json->items()) {
            const auto number = brandNumber(brand);
            if (!number) return asset.invalidate(member, "names a brand outside 0 to 20");
            if (!value.is_string())
                return asset.invalidate(member, "holds a value that is not text");
            const std::string text = value.get<std::string>();
            if (secret && !isKey(text))
                return asset.invalidate(
                    member, "holds a value for brand " + brand + " that is not an SDK key");
            out[static_cast<std::size_t>(*number)] = text;
        }
    };
    table("BrandKeys", read.brandKeys, true);
    table("BrandTags", read.brandTags, false);
    if (!asset.usable()) {
        if (asset.status() == SettingsAsset::Status::Invalid)
            engine::Log::line(asset.error());
        else
            engine::Log::line(AssetFile, ": missing");
        read = Keys{};
    }
    // A failed read is stored too, so the asset is not read and the failure not logged again on
    // each call.
    s = std::move(read);
    return *s;
}

std::string AppLovinManifestEditor::GetSelectedBrandAppLovinID() {
    const Brand brand = AdInitializer::ApplicationUploadBrand;
    engine::Log::line("Selected Brand ", brand.name());
    const Keys& k = keys();
    std::string key = k.defaultKey;
    // The number indexes the arrays, so an invalid brand must skip this block and keeps the
    // default key.
    if (brand.valid()) {
        const auto i = static_cast<std::size_t>(brand.number());
        if (!k.brandKeys[i].empty()) key = k.brandKeys[i];
        if (!k.brandTags[i].empty()) engine::Log::line(k.brandTags[i]);
    }
    return key;
}

pugi::xml_node AppLovinManifestEditor::FindChildNode(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node child : parent.children())
        if (name == child.name()) return child;
    return {};
}

pugi::xml_node AppLovinManifestEditor::FindElementWithAndroidName(std::string_view name,
                                                                  std::string_view androidName,
                                                                  std::string_view ns,
                                                                  std::string_view value,
                                                                  pugi::xml_node parent) {
    // The attribute is written with the namespace's prefix: find the prefix bound to ns.
    std::string prefix;
    // Searches parent first, then its ancestors, so the nearest binding of ns wins. From
    // "xmlns:android" the six characters of "xmlns:" are dropped, and an androidName of "name" is
    // then looked up as "android:name".
    for (pugi::xml_node n = parent; n && prefix.empty(); n = n.parent())
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view attr = a.name();
            if (attr.rfind("xmlns:", 0) == 0 && ns == a.value()) {
                prefix = std::string(attr.substr(6));
                break;
            }
        }
    if (prefix.empty()) return {};
    const std::string qualified = prefix + ":" + std::string(androidName);
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && name == child.name() &&
            value == child.attribute(qualified.c_str()).value())
            return child;
    return {};
}
