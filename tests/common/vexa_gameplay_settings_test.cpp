/*
 * Exercises gameplay settings that load from a JSON asset on first use, are read through static
 * getters on one shared instance, and can be changed in memory by setters. The fixture points the
 * shipped-data environment variable at a temporary folder, so a test writes its asset first and
 * then triggers the load with a getter or Instance(). Since the instance is kept, an asset written
 * after the first access has no effect until discardInstance() is called. The last two tests need
 * no folder: one loads the source tree's asset by path, the other converts enum values to names
 * and back.
 */
#include "common/vexa_gameplay_settings.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

class VEXAGameplaySettingsTest : public ::testing::Test {
protected:
    // The instance outlives a test, so it is dropped before the test, in case another one left it
    // behind, and again afterwards, so that values from this folder do not leak on.
    void SetUp() override { VEXAGameplaySettings::discardInstance(); }
    void TearDown() override { VEXAGameplaySettings::discardInstance(); }
    void ship(const std::string& json) { dir.write(VEXAGameplaySettings::AssetFile, json); }

    TempDir dir;
    // Must stay declared after dir: members are built in declaration order, and this initialiser
    // reads dir's path.
    ScopedEnv shipped{"TILTRIDE_SHIPPED_DATA_DIR", dir.path().string()};
};

}  // namespace

TEST_F(VEXAGameplaySettingsTest, WithoutAnAssetTheDefaultsApplySilently) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(VEXAGameplaySettings::getTotalNoOfLevels(), 10);
    EXPECT_EQ(VEXAGameplaySettings::getButtonsTypeInLevelSelection(),
              SelectionScreenButtonsType::SimpleButtons);
    EXPECT_EQ(VEXAGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 0);
    EXPECT_EQ(VEXAGameplaySettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(0));
    EXPECT_EQ(VEXAGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VEXAGameplaySettingsTest, ReadsTheAsset) {
    ship(R"({"asset": "VEXAGameplaySettings", "TotalLevels": 25,
             "ButtonsTypeInLevelSelection": "ScrollableButtons",
             "ButtonsTypeInLevelSelectionIndex": 2, "APPLICATION_UPLOAD_BRAND_ANDROID": 4,
             "MAIN_MENU_NAME": "Garage"})");
    EXPECT_EQ(VEXAGameplaySettings::getTotalNoOfLevels(), 25);
    EXPECT_EQ(VEXAGameplaySettings::getButtonsTypeInLevelSelection(),
              SelectionScreenButtonsType::ScrollableButtons);
    EXPECT_EQ(VEXAGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 2);
    EXPECT_EQ(VEXAGameplaySettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(4));
    EXPECT_EQ(VEXAGameplaySettings::getMAIN_MENU_NAME(), "Garage");
}

TEST_F(VEXAGameplaySettingsTest, AnUnusableAssetGivesTheDefaultsWithOneLogLine) {
    // Where TotalLevels is a valid 3 and something else is wrong, reading 10 shows that the asset
    // is rejected as a whole, not field by field.
    const char* cases[] = {
        R"({"asset": "VEXASettings", "TotalLevels": 3})",
        R"({"asset": "VEXAGameplaySettings", "TotalLevels": "3"})",
        R"({"asset": "VEXAGameplaySettings", "TotalLevels": -3})",
        R"({"asset": "VEXAGameplaySettings", "TotalLevels": 3, "ButtonsTypeInLevelSelection": "Round"})",
        R"({"asset": "VEXAGameplaySettings", "TotalLevels": 3, "ButtonsTypeInLevelSelection": 1})",
        R"({"asset": "VEXAGameplaySettings", "TotalLevels": 3, "MAIN_MENU_NAME": null})",
        "{\"asset\": \"VEXAGameplaySettings\", \"TotalLevels\": 3",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        // SetUp runs once for the whole loop; without this, the second case would still read the
        // instance built for the first.
        VEXAGameplaySettings::discardInstance();
        ship(json);
        engine::ScopedLogCapture log;
        EXPECT_EQ(VEXAGameplaySettings::getTotalNoOfLevels(), 10);
        EXPECT_EQ(VEXAGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
        // Still one line after two getters: the failed load is not tried again on the second call.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(VEXAGameplaySettingsTest, SettingTheButtonStyleLeavesThePanelIndex) {
    ship(R"({"asset": "VEXAGameplaySettings", "ButtonsTypeInLevelSelectionIndex": 3})");
    VEXAGameplaySettings::Instance().SetSelectionScreenButtonsType(
        SelectionScreenButtonsType::CustomIndex);
    EXPECT_EQ(VEXAGameplaySettings::getButtonsTypeInLevelSelection(),
              SelectionScreenButtonsType::CustomIndex);
    EXPECT_EQ(VEXAGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 3);
}

TEST_F(VEXAGameplaySettingsTest, SettersLastUntilTheNextStart) {
    VEXAGameplaySettings& s = VEXAGameplaySettings::Instance();
    s.SetMAIN_MENU_NAME("Menu2");
    s.SetAPPLICATION_UPLOAD_BRAND_ANDROID(Brand(9));
    s.DirtyEditor();
    EXPECT_EQ(&VEXAGameplaySettings::Instance(), &s);
    EXPECT_EQ(VEXAGameplaySettings::getMAIN_MENU_NAME(), "Menu2");
    EXPECT_EQ(VEXAGameplaySettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(9));
    // No asset was written here, so the rebuilt instance falls back to "MainMenu"; "Menu2" would
    // mean a setter had reached the disk.
    VEXAGameplaySettings::discardInstance();
    EXPECT_EQ(VEXAGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
}

TEST(VEXAGameplaySettingsShipped, TheShippedAssetLoadsCleanly) {
    engine::ScopedLogCapture log;
    auto s = VEXAGameplaySettings::loadFrom(std::string(TILTRIDE_SOURCE_DATA_DIR) + "/" +
                                            VEXAGameplaySettings::AssetFile);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SelectionScreenButtonsType, NamesRoundTrip) {
    // The bound is the highest enum value covered; an enumerator added after 5 is not checked
    // until it is raised.
    for (int i = 0; i <= 5; ++i) {
        const auto type = static_cast<SelectionScreenButtonsType>(i);
        EXPECT_EQ(selectionScreenButtonsTypeFromName(toString(type)), type);
    }
    EXPECT_EQ(selectionScreenButtonsTypeFromName("simplebuttons"), std::nullopt);
}
