// The mute toggle: the listener volume follows it, the choice is kept in "SoundMuted" and holds
// in later panels, scenes and rides; the stored bus volumes reach the buses the same way.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/button.h"
#include "engine/headless_audio_device.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/ride_fixture.h"
#include "run_ui/setting_controller.h"
#include "scenes/gameplay_sounds.h"

namespace {

// Exercises the mute toggle in a small scene holding just a settings panel, then in a full ride.
// Each press is followed from the panel's Toggle flag to the listener volume, the headless device,
// the "SoundMuted" preference and the two icons. The world and its preferences last through a
// whole test, which is how a choice made in one panel reaches the next.
constexpr float kStep = 1.0f / 60.0f;

class MuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This only registers the builder; the panel exists once openPanel loads the scene.
        world.scenes().add("Settings", [](engine::World& w) {
            engine::GameObject* panel = w.createObject("SettingsPanel");
            scenes::addMuteToggle(w, *panel, {20.0f, 20.0f});
        });
    }
    // A fresh scene with a settings panel, shown for the first time.
    SettingController* openPanel() {
        EXPECT_TRUE(world.loadSceneNow("Settings"));
        // One frame runs before the panel is handed out, so the tests see it after it has taken up
        // the stored choice.
        world.step(kStep);
        return world.findObjectOfType<SettingController>();
    }
    float volume() { return world.audio().listenerVolume(); }

    engine::World world;
};

TEST_F(MuteTest, TheToggleSwitchesTheSoundAndIsRemembered) {
    SettingController* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::Button* toggle = world.find("MuteToggle")->getComponent<engine::Button>();
    // The rows build on each other: each starts from the mute state the previous one left.
    const struct {
        const char* name;
        bool reopen;  // a new scene's panel first, then the press
        bool muted;
    } steps[] = {
        {"first press mutes", false, true},
        {"a new panel stays muted, its press unmutes", true, false},
        {"press again", false, true},
    };
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_FALSE(panel->Toggle);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.reopen) {
            // Read before openPanel, because loading replaces the scene this panel belongs to. The
            // button is looked up again for the same reason.
            const bool was = panel->Toggle;
            panel = openPanel();
            toggle = world.find("MuteToggle")->getComponent<engine::Button>();
            EXPECT_EQ(panel->Toggle, was);
            EXPECT_EQ(volume(), was ? 0.0f : 1.0f);
        }
        ASSERT_TRUE(toggle->click());
        world.step(kStep);
        EXPECT_EQ(panel->Toggle, s.muted);
        EXPECT_EQ(volume(), s.muted ? 0.0f : 1.0f);
        EXPECT_EQ(world.audio().headless()->listenerVolume(), s.muted ? 0.0f : 1.0f);
        EXPECT_EQ(world.prefs().getInt("SoundMuted"), s.muted ? 1 : 0);
        EXPECT_EQ(panel->muteIcon->activeSelf(), s.muted);
        EXPECT_EQ(panel->SoundIcon->activeSelf(), !s.muted);
    }
    panel->Close();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

class MutedRide : public ridetest::RideFixture {};

TEST_F(MutedRide, ARideAfterMutingIsSilentFromItsFirstFrame) {
    for (bool muted : {true, false}) {
        SCOPED_TRACE(muted);
        world.prefs().setInt("SoundMuted", muted ? 1 : 0);
        // The volume is first set to the opposite of what is expected, so the check passes only if
        // the load applies the preference: stored mute starts at 1 and must end at 0.
        world.audio().setListenerVolume(muted ? 1.0f : 0.0f);  // whatever a last scene left
        load(0, 0, false);
        EXPECT_EQ(world.audio().listenerVolume(), muted ? 0.0f : 1.0f);
    }
}

// The volumes of the music, the effects and the interface as the settings keep them: each
// scene's sound set-up gives them to their buses, 1 where none is stored, 0..1 whatever is.
TEST_F(MutedRide, AScenesSoundTakesTheStoredBusVolumes) {
    world.prefs().setFloat("MusicVolume", 0.3f);
    world.prefs().setFloat("InterfaceVolume", 4.0f);
    world.audio().setBusVolume(engine::AudioBus::Effects, 0.1f);  // whatever a last scene left
    load(0, 0, false);
    EXPECT_FLOAT_EQ(world.audio().busVolume(engine::AudioBus::Music), 0.3f);
    EXPECT_FLOAT_EQ(world.audio().busVolume(engine::AudioBus::Effects), 1.0f) << "none stored";
    EXPECT_FLOAT_EQ(world.audio().busVolume(engine::AudioBus::Interface), 1.0f);
    EXPECT_FLOAT_EQ(world.audio().headless()->busVolume(engine::AudioBus::Music), 0.3f);
}

}  // namespace
