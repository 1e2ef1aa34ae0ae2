// The main menu in a real window: the mouse through the SDL input source, and a (virtual)
// gamepad whose pad turns the turntable and whose B steps back, at two window shapes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/prefs.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/window_stack.h"
#include "engine/sdl/xvfb_child.h"
#include "engine/world.h"
#include "garage/vehicle_turntable.h"

namespace {

// A page of the menu counts as open when the world can find one object that belongs to it, so the
// checks below need a single name per page.
bool shown(engine::World& world, const char* name) {
    return world.find(name) != nullptr;
}

XVFB_TEST(WindowMenu, MouseAndGamepadFindTheirWayThroughTheGarage) {
    // The passes share nothing: each builds its own window stack and world, and attaches its own
    // virtual pad, which is closed and detached at the end.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        testing_support::WindowStack s;
        ASSERT_TRUE(s.open(width, height));
        engine::World& world = *s.world;
        app::setUpGame(world);
        ASSERT_TRUE(world.loadSceneNow("MainMenu"));
        s.frames(3);

        const int device = testing_support::attachVirtualGamepad();
        ASSERT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        s.frames(2);
        // Two frames down and two frames up give the input source a separate press and release.
        // Without the released frames, the two left presses in a row further down could merge into
        // one.
        auto press = [&](SDL_GameControllerButton b) {
            ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, b, 1), 0) << SDL_GetError();
            s.frames(2);
            ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, b, 0), 0) << SDL_GetError();
            s.frames(2);
        };
        auto click = [&](const char* name) {
            s.mouseOn(name, true);
            s.frame();
            s.mouseOn(name, false);
            s.frames(2);
        };

        click("PlayBtn");
        ASSERT_TRUE(shown(world, "BusSelection"));
        EXPECT_FALSE(shown(world, "PlayBtn"));
        auto* turntable = world.findObjectOfType<VehicleTurntable>();
        // Shown indices run 0, 1, 0, then wrap to 6, so the turntable holds seven vehicles.
        // NextVehicle wraps the other way, from 6 to 0.
        press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        EXPECT_EQ(turntable->shown(), 1);
        press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        EXPECT_EQ(turntable->shown(), 6);
        click("NextVehicle");
        EXPECT_EQ(turntable->shown(), 0);

        click("Vehicle0");
        EXPECT_TRUE(shown(world, "EnvSelection"));
        // B goes back one page at a time: from the environments to the vehicles, then to the first
        // page.
        press(SDL_CONTROLLER_BUTTON_B);
        EXPECT_TRUE(shown(world, "BusSelection"));
        press(SDL_CONTROLLER_BUTTON_B);
        EXPECT_TRUE(shown(world, "PlayBtn"));

        click("PlayBtn");
        click("Vehicle0");
        click("Env0");
        s.frames(2);
        // Env0 leads to the loading scene, not straight to the ride, and the 0 in SelectedBus
        // comes from Vehicle0.
        EXPECT_EQ(world.sceneName(), "VEXAInGameLoadingAnimated");
        EXPECT_EQ(world.prefs().getInt("SelectedBus"), 0);

        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(device);
    }
}

}  // namespace
