/*
 * Exercises the settings that hold package, advertising and brand values: defaults, loading from a
 * JSON asset, rejection of unusable assets, and setters that change memory but not the file. The
 * fixture directs loading to a temporary folder, and the first getter or Instance() call after a
 * discard reads the asset there. Tests therefore write the asset, start capturing the log and then
 * read, in that order. Brand names come from the same loaded settings, so Brand::name() depends on
 * the current instance too.
 */
#include "common/vexa_settings.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Each test runs against its own shipped data folder, as a fresh process.
class VEXASettingsTest : public ::testing::Test {
protected:
    void SetUp() override { VEXASettings::discardInstance(); }
    void TearDown() override { VEXASettings::discardInstance(); }
    void ship(const std::string& json) { dir.write(VEXASettings::AssetFile, json); }

    TempDir dir;
    // Reads dir's path while being built, so it has to be declared after dir.
    ScopedEnv shipped{"TILTRIDE_SHIPPED_DATA_DIR", dir.path().string()};
};

}  // namespace

TEST_F(VEXASettingsTest, WithoutAnAssetEveryFieldHasItsDefaultSilently) {
    // Loading happens inside the first getter, so the capture has to exist before it to see a line
    // logged by the load.
    engine::ScopedLogCapture log;
    struct Text {
        // The getters are static members, so plain function pointers can hold them and no instance
        // is needed in the table.
        std::string (*get)();
        const char* value;
    };
    // A default is usually the field's own name, but both UNITY_PROJECT_ID getters are expected to
    // give "UNITY_ADS_ANDROID", so the expected texts cannot be generated from the getter names.
    const Text texts[] = {
        {&VEXASettings::getANDROID_PACKAGE, "ANDROID_PACKAGE"},
        {&VEXASettings::getNAME, "NAME"},
        {&VEXASettings::getBUNDLE_VERSION, "BUNDLE_VERSION"},
        {&VEXASettings::getFLURRY_API_ANDROID, "FLURRY_API_ANDROID"},
        {&VEXASettings::getUNITY_ADS_ANDROID, "UNITY_ADS_ANDROID"},
        {&VEXASettings::getUNITY_PROJECT_ID_ANDROID, "UNITY_ADS_ANDROID"},
        {&VEXASettings::getAD_UNIT_ID_ANDROID, "AD_UNIT_ID_ANDROID"},
        {&VEXASettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID, "AD_UNIT_ID_INTERSTETIAL_ANDROID"},
        {&VEXASettings::getVUNGLE_APP_ID_ANDROID, "VUNGLE_APP_ID_ANDROID"},
        {&VEXASettings::getVUNGLE_APP_ID_IOS, "VUNGLE_APP_ID_IOS"},
        {&VEXASettings::getADCOLONY_APP_ID_ANDROID, "ADCOLONY_APP_ID_ANDROID"},
        {&VEXASettings::getADCOLONY_APP_ID_IOS, "ADCOLONY_APP_ID_IOS"},
        {&VEXASettings::getADCOLONY_APP_ZONE_ID_ANDROID, "ADCOLONY_APP_ZONE_ID_ANDROID"},
        {&VEXASettings::getADCOLONY_APP_ZONE_ID_IOS, "ADCOLONY_APP_ZONE_ID_IOS"},
        {&VEXASettings::getIOS_APP_ID, "IOS_APP_ID"},
        {&VEXASettings::getFLURRY_API_IOS, "FLURRY_API_IOS"},
        {&VEXASettings::getUNITY_ADS_IOS, "UNITY_ADS_IOS"},
        {&VEXASettings::getAD_UNIT_ID_IOS, "AD_UNIT_ID_IOS"},
        {&VEXASettings::getAD_UNIT_ID_INTERSTETIAL_IOS, "AD_UNIT_ID_INTERSTETIAL_IOS"},
        {&VEXASettings::getUNITY_PROJECT_ID_IOS, "UNITY_ADS_ANDROID"},
        {&VEXASettings::getGOOGLE_ANALYTICS_TRACKER_ID_IOS, "GOOGLE_ANALYTICS_TRACKER_ID_IOS"},
        {&VEXASettings::getGOOGLE_ANALYTICS_TRACKER_ID_ANDROID,
         "GOOGLE_ANALYTICS_TRACKER_ID_ANDROID"},
        {&VEXASettings::getRATE_US_WP8_URL, "RATE_US_WP8_URL"},
        {&VEXASettings::getAD_SETTINGS_SERVER, ""},
    };
    for (const Text& t : texts) EXPECT_EQ(t.get(), t.value);
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 60.0f);
    EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(0));
    EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_IOS(), Brand(0));
    // With no brand table loaded, a name is "Brand" followed by the index.
    EXPECT_EQ(Brand(12).name(), "Brand12");
    // The streamed part is evaluated only when the check fails, which means a line exists, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(VEXASettingsTest, LoadsOnceAndKeepsTheSameInstance) {
    ship(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.example.first"})");
    VEXASettings& first = VEXASettings::Instance();
    // Replaces the file after the first access has loaded it; a second load would show up as
    // "com.example.second".
    ship(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.example.second"})");
    EXPECT_EQ(&VEXASettings::Instance(), &first);
    EXPECT_EQ(VEXASettings::getANDROID_PACKAGE(), "com.example.first");
}

TEST_F(VEXASettingsTest, ReadsTheAssetAndKeepsDefaultsForAbsentFields) {
    std::string brands;
    // The comma goes in front of each entry but the first, giving "B0x","B1x" and so on with no
    // trailing comma, which JSON does not allow. The list needs exactly Brand::Count entries, as a
    // table of another length makes the whole asset unusable.
    for (int i = 0; i < Brand::Count; ++i)
        brands += (i ? ",\"B" : "\"B") + std::to_string(i) + "x\"";
    ship(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.example.ride",
             "APPLICATION_UPLOAD_BRAND_ANDROID": 7, "AD_SHOW_DELAY": 12.5,
             "UNITY_ADS_ANDROID": "u-1", "AD_SETTINGS_SERVER": "https://ads.example.com",
             "Brands": [)" +
         brands + "]}");
    engine::ScopedLogCapture log;
    EXPECT_EQ(VEXASettings::getANDROID_PACKAGE(), "com.example.ride");
    EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(7));
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 12.5f);
    EXPECT_EQ(VEXASettings::getUNITY_ADS_ANDROID(), "u-1");
    EXPECT_EQ(VEXASettings::getAD_SETTINGS_SERVER(), "https://ads.example.com");
    EXPECT_EQ(VEXASettings::getNAME(), "NAME");  // absent: default
    EXPECT_EQ(Brand(7).name(), "B7x");
    EXPECT_EQ(Brand(20).name(), "B20x");
    // Valid indices run from 0 to 20; one past either end gives an empty name instead of a read
    // outside the table.
    EXPECT_EQ(Brand(21).name(), "");
    EXPECT_EQ(Brand(-1).name(), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(VEXASettingsTest, AnUnusableAssetGivesTheDefaultsWithOneLogLine) {
    struct Case {
        const char* json;
        // Text that has to appear in the log line, so a case cannot pass by being rejected for
        // some other cause.
        const char* reason;
    };
    // The cases go from text that is no JSON object, through a missing or different asset name, to
    // single bad fields. 1e300 is a valid JSON number but too large for a float, which ends near
    // 3.4e38. Brands 21 and -1 lie just outside 0 to 20, and 2.5 is not a whole index. The last
    // four are strings, but fail the package name rule.
    const Case cases[] = {
        {"not json at all", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"ANDROID_PACKAGE": "com.x"})", "\"asset\""},
        {R"({"asset": "VEXAGameplaySettings", "ANDROID_PACKAGE": "com.x"})", "\"asset\""},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": 5})", "ANDROID_PACKAGE"},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.x", "AD_SHOW_DELAY": "45"})",
         "AD_SHOW_DELAY"},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.x", "AD_SHOW_DELAY": 1e300})",
         "AD_SHOW_DELAY"},
        {R"({"asset": "VEXASettings", "APPLICATION_UPLOAD_BRAND_ANDROID": 21})",
         "APPLICATION_UPLOAD_BRAND_ANDROID"},
        {R"({"asset": "VEXASettings", "APPLICATION_UPLOAD_BRAND_ANDROID": -1})",
         "APPLICATION_UPLOAD_BRAND_ANDROID"},
        {R"({"asset": "VEXASettings", "APPLICATION_UPLOAD_BRAND_IOS": 2.5})",
         "APPLICATION_UPLOAD_BRAND_IOS"},
        {R"({"asset": "VEXASettings", "Brands": ["a", "b"]})", "Brands"},
        {R"({"asset": "VEXASettings", "Brands": "a"})", "Brands"},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "../../escaped"})", "reverse-domain"},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.x/../../y"})", "reverse-domain"},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": ""})", "reverse-domain"},
        {R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "/etc/passwd"})", "reverse-domain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        VEXASettings::discardInstance();
        ship(c.json);
        engine::ScopedLogCapture log;
        // Several cases carry a valid "com.x" beside the bad field; getting the default here shows
        // that no part of a rejected asset is kept.
        EXPECT_EQ(VEXASettings::getANDROID_PACKAGE(), "ANDROID_PACKAGE");
        EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 60.0f);
        EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(0));
        // An ASSERT, because the next lines index the first entry; when it fails it leaves the
        // test, and the remaining cases do not run.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("VEXA Ids"), std::string::npos) << log.lines()[0];
    }
}

TEST(VEXASettingsPackageName, OnlyPlainReverseDomainNamesNameFiles) {
    // One segment is enough, which the default "ANDROID_PACKAGE" relies on. Capitals are allowed,
    // and so are digits and underscores after a segment's first letter.
    for (const char* good : {"com.pembrook.tiltride", "ANDROID_PACKAGE", "a.b_2.C3", "x"})
        EXPECT_TRUE(VEXASettings::isPackageName(good)) << good;
    // Covers empty segments (a leading, trailing or doubled dot), segments starting with a digit
    // or underscore, path separators, a colon, white space including a final newline, and letters
    // outside ASCII.
    for (const char* bad :
         {"", "..", "../../escaped", "com..x", ".com.x", "com.x.", "com/x", "com\\x", "1com.x",
          "com._x", "com.x y", "com.x\n", "com.\xc3\xa9t\xc3\xa9", "com.x:y"})
        EXPECT_FALSE(VEXASettings::isPackageName(bad)) << bad;
    // Pins the length limit from both sides: 255 characters pass, 256 do not.
    EXPECT_FALSE(VEXASettings::isPackageName(std::string(256, 'a')));
    EXPECT_TRUE(VEXASettings::isPackageName(std::string(255, 'a')));
}

TEST_F(VEXASettingsTest, AnUnknownMemberIsReportedAndIgnored) {
    // The misspelt name differs from AD_SHOW_DELAY in its last letter. Unlike a bad value, an
    // unknown member does not reject the asset: "com.x" is kept, and the delay stays at 60 because
    // the 5 goes nowhere.
    ship(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.x", "AD_SHOW_DELAI": 5})");
    engine::ScopedLogCapture log;
    EXPECT_EQ(VEXASettings::getANDROID_PACKAGE(), "com.x");
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 60.0f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("AD_SHOW_DELAI"), std::string::npos);
}

TEST_F(VEXASettingsTest, ASetterChangesTheInstanceUntilTheNextStart) {
    ship(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.example.ride"})");
    // Taken before any setter runs, so the comparison at the end covers the setters and
    // DirtyEditor() alike.
    const std::string before = readWholeFile(dir.file(VEXASettings::AssetFile));
    VEXASettings::Instance().SetANDROID_PACKAGE("com.example.changed");
    VEXASettings::Instance().SetAD_SHOW_DELAY(5.0f);
    VEXASettings::Instance().SetAPPLICATION_UPLOAD_BRAND_ANDROID(Brand(3));
    VEXASettings::Instance().SetFLURRY_API_IOS("k");
    EXPECT_EQ(VEXASettings::getANDROID_PACKAGE(), "com.example.changed");
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 5.0f);
    EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(3));
    EXPECT_EQ(VEXASettings::getFLURRY_API_IOS(), "k");
    VEXASettings::Instance().DirtyEditor();

    VEXASettings::discardInstance();  // the next start
    // Both values come from a fresh load: the package from the file, and the delay from its
    // default of 60, as the asset has none.
    EXPECT_EQ(VEXASettings::getANDROID_PACKAGE(), "com.example.ride");
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 60.0f);
    EXPECT_EQ(readWholeFile(dir.file(VEXASettings::AssetFile)), before) << "never written";
}

TEST(VEXASettingsShipped, TheShippedAssetLoadsCleanlyWithTwentyOneBrands) {
    // A plain TEST has no SetUp, so an instance left by an earlier test is dropped by hand.
    VEXASettings::discardInstance();
    engine::ScopedLogCapture log;
    // Takes the path directly, so the environment variable the fixture sets plays no part.
    auto s = VEXASettings::loadFrom(std::string(TILTRIDE_SOURCE_DATA_DIR) + "/" +
                                    VEXASettings::AssetFile);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_NE(s->getANDROID_PACKAGE(), "");
    for (int i = 0; i < Brand::Count; ++i) {
        EXPECT_FALSE(s->brandName(i).empty());
        // The fallback names are not empty either: index 7 would give "Brand7" and pass the check
        // above. Comparing with that fallback shows the names were read from the asset.
        EXPECT_NE(s->brandName(i), "Brand" + std::to_string(i)) << "named by the brand table";
    }
}
