/*
 * Supplies the gameplay settings as one lazily loaded instance, read from the shipped asset over
 * the defaults of a fresh object. Loading is all or nothing: one bad member discards everything
 * read. The button style is stored by name, so a table converts between names and enum values.
 */
#include "common/vexa_gameplay_settings.h"

#include <array>
#include <limits>

#include "engine/log.h"
#include "engine/paths.h"
#include "common/settings_asset.h"

namespace {
// Positions are the enum's numeric values, as both conversions below cast between index and enum;
// reordering one means reordering the other.
constexpr std::array<std::string_view, 6> kButtonsTypeNames = {
    "SimpleButtons", "ScrollableButtons", "ExtraOption1",
    "ExtraOption2",  "ExtraOption3",      "CustomIndex",
};
}  // namespace

std::string_view toString(SelectionScreenButtonsType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kButtonsTypeNames.size() ? kButtonsTypeNames[i] : std::string_view("?");
}

std::optional<SelectionScreenButtonsType> selectionScreenButtonsTypeFromName(
    std::string_view name) {
    for (std::size_t i = 0; i < kButtonsTypeNames.size(); ++i)
        if (kButtonsTypeNames[i] == name) return static_cast<SelectionScreenButtonsType>(i);
    return std::nullopt;
}

// Returns the pointer itself by reference, so Instance can fill it and discardInstance can empty
// it.
std::unique_ptr<VEXAGameplaySettings>& VEXAGameplaySettings::slot() {
    static std::unique_ptr<VEXAGameplaySettings> instance;
    return instance;
}

VEXAGameplaySettings& VEXAGameplaySettings::Instance() {
    auto& instance = slot();
    if (!instance) instance = loadFrom(engine::paths::shipped(AssetFile));
    return *instance;
}

// References obtained from Instance dangle after this; the next Instance call reads the file
// again.
void VEXAGameplaySettings::discardInstance() {
    slot().reset();
}

std::unique_ptr<VEXAGameplaySettings> VEXAGameplaySettings::loadFrom(const std::string& path) {
    auto s = std::make_unique<VEXAGameplaySettings>();
    SettingsAsset asset(path, "VEXAGameplaySettings");
    // A missing file gives the defaults without a log line.
    if (asset.status() == SettingsAsset::Status::Missing) return s;

    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    asset.read("TotalLevels", s->TotalLevels, 0, kMax);
    asset.read("ButtonsTypeInLevelSelectionIndex", s->ButtonsTypeInLevelSelectionIndex, 0, kMax);
    if (const nlohmann::json* type = asset.member("ButtonsTypeInLevelSelection")) {
        auto parsed = type->is_string()
                          ? selectionScreenButtonsTypeFromName(type->get<std::string>())
                          : std::nullopt;
        if (parsed)
            s->ButtonsTypeInLevelSelection = *parsed;
        else
            asset.invalidate("ButtonsTypeInLevelSelection",
                             "must name a button style such as \"SimpleButtons\"");
    }
    // Read through a plain integer that starts at the default brand's number, so an absent member
    // converts back to the same brand.
    std::int32_t brand = s->APPLICATION_UPLOAD_BRAND_ANDROID.number();
    asset.read("APPLICATION_UPLOAD_BRAND_ANDROID", brand, 0, Brand::Count - 1);
    s->APPLICATION_UPLOAD_BRAND_ANDROID = Brand(brand);
    asset.read("MAIN_MENU_NAME", s->MAIN_MENU_NAME);

    // Fields read before the bad one are already changed in `s`, so a new object is returned: a
    // valid TotalLevels is dropped too if MAIN_MENU_NAME is not a text.
    if (!asset.usable()) {
        engine::Log::line(asset.error(), "; using the default settings");
        return std::make_unique<VEXAGameplaySettings>();
    }
    // Runs last because only by now has every supported key been marked as known.
    for (const std::string& key : asset.unknownMembers())
        engine::Log::line(AssetName, ": unknown setting \"", key, "\" ignored");
    return s;
}
