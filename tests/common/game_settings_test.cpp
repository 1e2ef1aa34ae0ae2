// The stored settings: defaults when absent, stored values within range, and values of the wrong
// kind or out of range read as the default with one log line for each bad value.
#include <gtest/gtest.h>

#include "common/game_settings.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {

TEST(GameSettings, AbsentValuesAreTheDefaultsAndStoredOnesAreKeptInRange) {
    engine::PlayerPrefs prefs;
    EXPECT_EQ(settings::get(prefs, settings::kRenderScale), 1.0f);
    EXPECT_EQ(settings::get(prefs, settings::kFrameCap), 0);
    EXPECT_TRUE(settings::on(prefs, settings::kVsync));
    EXPECT_TRUE(settings::on(prefs, settings::kCameraShake));
    EXPECT_EQ(settings::get(prefs, settings::kStartView), 0);
    EXPECT_EQ(settings::get(prefs, settings::kMusicVolume), 1.0f);

    // Clamping happens on the write: the raw store already holds 0.5 after 0.2 is set, so the
    // check goes through prefs and not through settings::get, which could hide an unclamped value.
    settings::set(prefs, settings::kRenderScale, 0.2f);
    EXPECT_EQ(prefs.getFloat("RenderScale"), 0.5f) << "brought into range";
    settings::set(prefs, settings::kFrameCap, 144);
    EXPECT_EQ(settings::get(prefs, settings::kFrameCap), 144);
    // The cap is a choice from a list, not a range: 75 replaces the 144 stored just before with
    // the default 0, not with the nearest offered value.
    settings::set(prefs, settings::kFrameCap, 75);  // not offered
    EXPECT_EQ(prefs.getInt("FrameCap"), 0);
    settings::set(prefs, settings::kSteerSensitivity, 1.5f);
    EXPECT_EQ(settings::get(prefs, settings::kSteerSensitivity), 1.5f);
}

TEST(GameSettings, ABadStoredValueReadsAsTheDefaultWithOneLogLine) {
    engine::ScopedLogCapture log;
    engine::PlayerPrefs prefs;
    // Written straight to the prefs, since settings::set would correct the values before they were
    // stored.
    prefs.setFloat("RenderScale", 3.0f);
    prefs.setInt("MusicVolume", 1);  // an integer where a float belongs
    prefs.setString("CameraShake", "yes");
    // The right kind this time, but like 75 above not one of the offered caps.
    prefs.setInt("FrameCap", 59);
    prefs.setInt("StartView", 7);
    // Three rounds of reads, so a line logged on every read would be counted 3 times below instead
    // of once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings::get(prefs, settings::kRenderScale), 1.0f);
        EXPECT_EQ(settings::get(prefs, settings::kMusicVolume), 1.0f);
        EXPECT_TRUE(settings::on(prefs, settings::kCameraShake));
        EXPECT_EQ(settings::get(prefs, settings::kFrameCap), 0);
        EXPECT_EQ(settings::get(prefs, settings::kStartView), 0);
    }
    EXPECT_EQ(log.count("Settings: \"RenderScale\" holds the float 3.000000; 1.000000 is used"), 1);
    EXPECT_EQ(log.count("Settings: \"MusicVolume\" holds the integer 1; 1.000000 is used"), 1);
    EXPECT_EQ(log.count("Settings: \"CameraShake\" holds the text \"yes\"; 1 is used"), 1);
    EXPECT_EQ(log.count("Settings: \"FrameCap\" holds the integer 59; 0 is used"), 1);
    EXPECT_EQ(log.count("Settings: \"StartView\" holds the integer 7; 0 is used"), 1);
    // Reading through settings::get falls back to 1.0 without writing it over the stored 3.0.
    EXPECT_EQ(prefs.getFloat("RenderScale"), 3.0f) << "the store is left as it is";
}

}  // namespace
