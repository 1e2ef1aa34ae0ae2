// The settings screen through the game's own frame loop, as a player's taps and keys drive it:
// from the hub and from the pause panel, a value stepped by mouse and by keys, a binding made by
// the next key pressed (and kept when Escape gives up), the sections, and the screen keeping
// the keys from the pause panel under it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/game_setup.h"
#include "app/input_script.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "tests/support/shifted_script.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class SettingsScreenTest : public testing::Test {
protected:
    SettingsScreenTest() {
        app::setUpGame(world);
        world.random().setSeed(3);
        world.prefs().setInt("FirstTimeTruck", 1);
    }
    void play(const std::string& text, double seconds) {
        const std::string shifted = testing_support::shiftedScript(text, world.time().unscaledTime);
        app::ScriptError error;
        script = app::InputScript::parse(shifted, "settings", world.scenes(), error);
        ASSERT_TRUE(script) << error.message;
        world.setInputSource(&*script);
        world.advanceSeconds(seconds, kStep);
        EXPECT_FALSE(script->failure().has_value()) << script->failure().value_or("");
    }
    bool shown(const char* name) {
        for (const auto& o : world.objects())
            if (o->name == name && !o->destroyRequested()) return o->activeInHierarchy();
        return false;
    }
    std::string valueOf(const std::string& row) {
        engine::GameObject* o = world.find(row + "Value");
        if (!o) o = world.find("Bind" + row);
        if (!o) return "(no " + row + ")";
        return o->transform().find("Label")->gameObject().getComponent<engine::ScreenText>()->text;
    }

    std::string focused() {
        engine::Button* b = world.ui().focusedButton();
        return b ? b->gameObject().name : "(none)";
    }

    engine::World world;
    std::optional<app::InputScript> script;
};

TEST_F(SettingsScreenTest, FromTheHubEveryKindOfRowChangesAndIsStored) {
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    play("0.1 tap SettingsBtn\n", 0.3);
    ASSERT_TRUE(shown("SettingsPanel"));
    EXPECT_TRUE(shown("Graphics"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_EQ(valueOf("RenderScale"), "100%");

    play("0.05 tap RenderScalePrev\n0.15 tap RenderScalePrev\n0.25 tap FrameCapNext\n", 0.4);
    EXPECT_EQ(world.prefs().getFloat("RenderScale"), 0.75f);
    EXPECT_EQ(valueOf("RenderScale"), "75%");
    EXPECT_EQ(world.prefs().getInt("FrameCap"), 30) << "after none, the first cap";
    EXPECT_EQ(valueOf("FrameCap"), "30 FPS");

    play("0.05 tap SettingsSound\n0.15 tap MusicVolumePrev\n0.25 tap MusicVolumePrev\n", 0.4);
    EXPECT_TRUE(shown("Sound"));
    EXPECT_FALSE(shown("Graphics"));
    EXPECT_NEAR(world.prefs().getFloat("MusicVolume"), 0.8f, 1e-6f);

    play("0.05 tap SettingsCamera\n0.15 tap StartViewNext\n0.25 tap CameraShakeValue\n", 0.4);
    EXPECT_EQ(world.prefs().getInt("StartView"), 1);
    EXPECT_EQ(valueOf("StartView"), "FIRST PERSON");
    EXPECT_EQ(world.prefs().getInt("CameraShake"), 0);

    play("0.05 tap SettingsControls\n0.15 tap SteerSensitivityNext\n0.25 tap TiltSteeringNext\n",
         0.4);
    EXPECT_NEAR(world.prefs().getFloat("SteerSensitivity"), 1.1f, 1e-6f);
    EXPECT_EQ(world.prefs().getInt("TiltSteering"), 0);

    // Escape closes it, and the hub is back.
    play("0.05 key down escape\n0.1 key up escape\n", 0.2);
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_TRUE(shown("PlayBtn"));
}

TEST_F(SettingsScreenTest, ABindingTakesTheNextKeyAndEscapeGivesUpWaiting) {
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    play("0.1 tap SettingsBtn\n0.2 tap SettingsControls\n0.3 tap BindThrottle\n", 0.4);
    EXPECT_EQ(valueOf("Throttle"), "PRESS A KEY OR BUTTON");
    play("0.05 key down k\n0.1 key up k\n", 0.2);
    EXPECT_EQ(world.prefs().getString("KeyBinding.Throttle"), "pad_rt k");
    EXPECT_EQ(valueOf("Throttle"), "PAD RT / K");

    // The boost takes S from the brake.
    play("0.05 tap BindBoost\n0.1 key down s\n0.15 key up s\n", 0.2);
    EXPECT_EQ(valueOf("Brake"), "DOWN / SPACE / PAD LT");

    // Waiting, Escape keeps the binding and the screen.
    play("0.05 tap BindCamera\n0.1 key down escape\n0.15 key up escape\n", 0.3);
    EXPECT_TRUE(shown("SettingsPanel"));
    EXPECT_EQ(valueOf("Camera"), "C / PAD Y");

    // The keys alone: the focus to the defaults button and Enter.
    play("0.05 tap RestoreBindings\n", 0.1);
    EXPECT_EQ(valueOf("Throttle"), "W / UP / PAD RT");
    EXPECT_EQ(valueOf("Brake"), "S / DOWN / SPACE / PAD LT");
}

TEST_F(SettingsScreenTest, TheKeysMoveTheFocusAndEnterSteps) {
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    play("0.1 tap SettingsBtn\n", 0.3);
    EXPECT_EQ(focused(), "SettingsGraphics");
    // From the first tab right to the first row, right to its value, Enter: the next value.
    play("0.05 key down right\n0.1 key up right\n", 0.2);
    EXPECT_EQ(focused(), "RenderScalePrev");
    play("0.05 key down right\n0.1 key up right\n", 0.2);
    EXPECT_EQ(focused(), "RenderScaleValue");
    play(
        "0.05 key down enter\n0.1 key up enter\n0.15 key down left\n0.2 key up left\n"
        "0.25 key down enter\n0.3 key up enter\n0.35 key down enter\n0.4 key up enter\n",
        0.5);
    EXPECT_EQ(world.prefs().getFloat("RenderScale"), 0.75f) << "100%, then < twice";
}

TEST_F(SettingsScreenTest, FromThePausePanelOverWhichItTakesTheKeys) {
    ASSERT_TRUE(world.loadSceneNow("GamePlay"));
    play("0.5 key down p\n0.55 key up p\n0.7 tap PauseSettings\n", 0.9);
    ASSERT_TRUE(shown("PauseSettingsScreen"));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    play("0.05 tap SettingsCamera\n0.15 tap StartViewNext\n", 0.3);
    EXPECT_EQ(world.prefs().getInt("StartView"), 1);
    // Waiting for a binding, P is the binding's, not the ride's pause key.
    play("0.05 tap SettingsControls\n0.1 tap BindCamera\n0.2 key down p\n0.25 key up p\n", 0.4);
    EXPECT_TRUE(shown("PauseSettingsScreen"));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(world.prefs().getString("KeyBinding.Camera"), "pad_y p");
    EXPECT_EQ(world.prefs().getString("KeyBinding.Pause"), "pad_start") << "taken from the pause";
    play("0.05 tap RestoreBindings\n", 0.1);
    // Escape closes the screen first, then resumes.
    play("0.05 key down escape\n0.1 key up escape\n", 0.2);
    EXPECT_FALSE(shown("PauseSettingsScreen"));
    EXPECT_TRUE(shown("PauseController"));
    // Over the pause panel the screen alone takes the keys: P does not resume under it.
    play("0.05 tap PauseSettings\n0.15 key down p\n0.2 key up p\n", 0.3);
    EXPECT_TRUE(shown("PauseSettingsScreen"));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    play("0.05 key down escape\n0.1 key up escape\n0.15 key down p\n0.2 key up p\n", 0.3);
    EXPECT_FALSE(shown("PauseSettingsScreen"));
    EXPECT_FALSE(shown("PauseController"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
