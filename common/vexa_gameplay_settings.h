#pragma once
// The level-based flow's settings: the settings asset "GameplaySettings" of the shipped data,
// loaded once on first use. The getters are class-level; the setters work on Instance() and
// change this process only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/brand.h"

// The style of the level-selection buttons.
enum class SelectionScreenButtonsType : std::int32_t {
    SimpleButtons = 0,
    ScrollableButtons = 1,
    ExtraOption1 = 2,
    ExtraOption2 = 3,
    ExtraOption3 = 4,
    CustomIndex = 5,
};
std::string_view toString(SelectionScreenButtonsType type);
std::optional<SelectionScreenButtonsType> selectionScreenButtonsTypeFromName(std::string_view name);

class VEXAGameplaySettings {
public:
    static constexpr const char* AssetName = "GameplaySettings";
    static constexpr const char* AssetFile = "GameplaySettings.json";

    // The single instance: loaded from the shipped asset on the first call, or made with the
    // defaults when the asset is missing or unusable.
    static VEXAGameplaySettings& Instance();

    static std::int32_t getTotalNoOfLevels() { return Instance().TotalLevels; }
    static std::int32_t getButtonsTypeInLevelSelectionIndex() {
        return Instance().ButtonsTypeInLevelSelectionIndex;
    }
    static SelectionScreenButtonsType getButtonsTypeInLevelSelection() {
        return Instance().ButtonsTypeInLevelSelection;
    }
    // Sets the style only; the panel index the selection screen reads stays as it is.
    void SetSelectionScreenButtonsType(SelectionScreenButtonsType type) {
        ButtonsTypeInLevelSelection = type;
    }
    static std::string getMAIN_MENU_NAME() { return Instance().MAIN_MENU_NAME; }
    void SetMAIN_MENU_NAME(const std::string& name) { MAIN_MENU_NAME = name; }
    static Brand getAPPLICATION_UPLOAD_BRAND_ANDROID() {
        return Instance().APPLICATION_UPLOAD_BRAND_ANDROID;
    }
    void SetAPPLICATION_UPLOAD_BRAND_ANDROID(Brand brand) {
        APPLICATION_UPLOAD_BRAND_ANDROID = brand;
    }

    // Editor bookkeeping; nothing to do at run time.
    void DirtyEditor() {}

    // The defaults, or an asset file read (defaults for a missing file, and for an unusable one
    // with a log line).
    VEXAGameplaySettings() = default;
    static std::unique_ptr<VEXAGameplaySettings> loadFrom(const std::string& path);

    // Forgets the instance, as a new process would start without it (tests and tools).
    static void discardInstance();

private:
    std::int32_t TotalLevels = 10;
    SelectionScreenButtonsType ButtonsTypeInLevelSelection =
        SelectionScreenButtonsType::SimpleButtons;
    std::int32_t ButtonsTypeInLevelSelectionIndex = 0;
    Brand APPLICATION_UPLOAD_BRAND_ANDROID;  // a copy nothing reads; VEXASettings' brand rules
    std::string MAIN_MENU_NAME = "MainMenu";

    static std::unique_ptr<VEXAGameplaySettings>& slot();
};
