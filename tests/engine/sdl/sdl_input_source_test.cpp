// Device input as SDL delivers it: events go through SDL's own queue into the input source at
// the start of a frame, and from there into the world's Input and the screen elements.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/key_bindings.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/screen_text.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/window_stack.h"
#include "engine/sdl/xvfb_child.h"
#include "engine/ui.h"
#include "scenes/showcase_animator.h"
#include "scenes/showcase_scene.h"

namespace {

using testing_support::WindowStack;

void push(SDL_Event e) {
    testing_support::pushEvent(e);
}

void mouseButton(const WindowStack& s, bool down, glm::vec2 windowPixel, Uint32 which = 0,
                 Uint8 button = SDL_BUTTON_LEFT) {
    testing_support::pushMouseButton(s.window->id(), down, windowPixel, which, button);
}

void key(const WindowStack& s, bool down, SDL_Keycode sym, bool repeat = false) {
    testing_support::pushKey(s.window->id(), down, sym, repeat);
}

void finger(bool down, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
}

void windowEvent(const WindowStack& s, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = s.window->id();
    e.window.event = what;
    push(e);
}

// The Showcase in a window of that size, started.
bool openShowcase(WindowStack& s, int width, int height) {
    s.world->scenes().add("Showcase", scenes::buildShowcaseScene);
    if (!s.open(width, height) || !s.world->loadSceneNow("Showcase")) return false;
    s.frames(2);
    return true;
}

glm::vec2 windowPixelOf(const WindowStack& s, glm::vec2 reference) {
    const glm::vec2 size(s.window->size());
    return reference * size / glm::vec2(engine::kReferenceWidth, engine::kReferenceHeight);
}

}  // namespace

// A press and a release of the left button over the Showcase's button is a click of it,
// whatever the window's size: window pixels become reference pixels on the way in.
XVFB_TEST(SdlInput, MouseClickReachesThePointerAndTheButtonAtAnyWindowSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1280, 720}, Size{640, 360}, Size{1000, 450}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        WindowStack s;
        ASSERT_TRUE(openShowcase(s, size.width, size.height));
        ASSERT_EQ(s.window->size(), glm::ivec2(size.width, size.height));
        engine::GameObject* button = s.world->find("ShowcaseButton");
        ASSERT_NE(button, nullptr);
        const glm::vec2 centre = *s.world->ui().screenPointOf(*button);
        auto* animator = s.world->findObjectOfType<ShowcaseAnimator>();
        ASSERT_NE(animator, nullptr);

        mouseButton(s, true, windowPixelOf(s, centre));
        s.frame();
        const engine::Input& in = s.world->input();
        EXPECT_TRUE(in.pointerDown());
        EXPECT_TRUE(in.pointerHeld());
        // One window pixel is up to two reference pixels in the smaller windows.
        EXPECT_NEAR(in.pointerPosition().x, centre.x, 2.5f);
        EXPECT_NEAR(in.pointerPosition().y, centre.y, 2.5f);
        EXPECT_TRUE(button->getComponent<engine::Button>()->isPressed());
        EXPECT_EQ(animator->presses(), 0);

        mouseButton(s, false, windowPixelOf(s, centre));
        s.frame();
        EXPECT_TRUE(in.pointerUp());
        EXPECT_FALSE(in.pointerHeld());
        EXPECT_EQ(animator->presses(), 1);
        auto* label = s.world->find("ShowcaseButton Label")->getComponent<engine::ScreenText>();
        EXPECT_EQ(label->text, "Pressed 1");
    }
}

XVFB_TEST(SdlInput, OnlyTheLeftButtonOfARealMousePresses) {
    WindowStack s;
    ASSERT_TRUE(openShowcase(s, 1280, 720));
    auto* animator = s.world->findObjectOfType<ShowcaseAnimator>();
    const glm::vec2 centre = *s.world->ui().screenPointOf(*s.world->find("ShowcaseButton"));
    const glm::vec2 locked = *s.world->ui().screenPointOf(*s.world->find("Locked Button"));
    struct Case {
        const char* what;
        glm::vec2 at;
        Uint32 which;
        Uint8 button;
    };
    const Case cases[] = {
        {"right button", centre, 0, SDL_BUTTON_RIGHT},
        {"a touch seen as a mouse (the finger events carry it)", centre, SDL_TOUCH_MOUSEID,
         SDL_BUTTON_LEFT},
        {"the locked button", locked, 0, SDL_BUTTON_LEFT},
    };
    for (const Case& c : cases) {
        mouseButton(s, true, c.at, c.which, c.button);
        s.frame();
        if (c.which == SDL_TOUCH_MOUSEID || c.button != SDL_BUTTON_LEFT) {
            EXPECT_FALSE(s.world->input().pointerHeld()) << c.what;
        }
        mouseButton(s, false, c.at, c.which, c.button);
        s.frame();
        EXPECT_EQ(animator->presses(), 0) << c.what;
    }
}

XVFB_TEST(SdlInput, TheFirstFingerIsThePointerUntilItLifts) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    const engine::Input& in = s.world->input();
    finger(true, 7, 0.5f, 0.25f);
    s.frame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_FLOAT_EQ(in.pointerPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(in.pointerPosition().y, 180.0f);

    finger(true, 8, 0.9f, 0.9f);  // a second finger does not take over
    finger(false, 8, 0.9f, 0.9f);
    s.frame();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_FLOAT_EQ(in.pointerPosition().x, 640.0f);

    finger(false, 7, 0.25f, 0.5f);
    s.frame();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FLOAT_EQ(in.pointerPosition().x, 320.0f);
    EXPECT_FLOAT_EQ(in.pointerPosition().y, 360.0f);
}

XVFB_TEST(SdlInput, KeysArriveUnderTheEngineNames) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    const engine::Input& in = s.world->input();
    struct Case {
        SDL_Keycode sym;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_w, "w"},           {SDLK_7, "7"},
        {SDLK_KP_3, "3"},        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},     {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"},
        {SDLK_RETURN, "enter"},  {SDLK_KP_ENTER, "enter"},
        {SDLK_RCTRL, "rctrl"},   {SDLK_LSHIFT, "lshift"},
        {SDLK_RSHIFT, "rshift"}, {SDLK_p, "p"},
        {SDLK_c, "c"},           {SDLK_F3, "f3"},
        {SDLK_TAB, "tab"},
    };
    for (const Case& c : cases) {
        key(s, true, c.sym);
        s.frame();
        EXPECT_TRUE(in.getKeyDown(c.name)) << c.name;
        EXPECT_TRUE(in.getKey(c.name)) << c.name;
        key(s, true, c.sym, /*repeat=*/true);  // the keyboard's auto-repeat is not a new press
        s.frame();
        EXPECT_FALSE(in.getKeyDown(c.name)) << c.name;
        key(s, false, c.sym);
        s.frame();
        EXPECT_TRUE(in.getKeyUp(c.name)) << c.name;
        EXPECT_FALSE(in.getKey(c.name)) << c.name;
    }
    key(s, true, SDLK_ESCAPE);
    s.frame();
    EXPECT_TRUE(in.backPressed());
    key(s, false, SDLK_ESCAPE);
    s.frame();
}

// On a desktop the tilt eases toward a side while its key is held and back when released.
XVFB_TEST(SdlInput, TiltKeysEaseTowardASideAndBack) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    bindings::install(*s.world);  // the game's default bindings
    auto tilt = [&] { return s.world->input().acceleration().x; };
    struct Case {
        SDL_Keycode sym;
        float side;
    };
    for (Case c : {Case{SDLK_a, -1.0f}, Case{SDLK_LEFT, -1.0f}, Case{SDLK_d, 1.0f},
                   Case{SDLK_RIGHT, 1.0f}}) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        key(s, true, c.sym);
        s.frame();
        const float first = tilt() * c.side;
        EXPECT_GT(first, 0.05f);  // on its way at once
        EXPECT_LT(first, 0.2f);   // but not there yet
        s.frames(10);
        EXPECT_GT(tilt() * c.side, first);
        s.frames(50);
        EXPECT_GT(tilt() * c.side, 0.95f);
        EXPECT_LE(tilt() * c.side, 1.0f);
        key(s, false, c.sym);
        s.frame();
        EXPECT_LT(tilt() * c.side, 1.0f);
        EXPECT_GT(tilt() * c.side, 0.5f);  // eases back rather than jumping
        s.frames(60);
        EXPECT_EQ(tilt(), 0.0f);
    }
    // Both sides held cancel out.
    key(s, true, SDLK_a);
    key(s, true, SDLK_d);
    s.frames(30);
    EXPECT_EQ(tilt(), 0.0f);
    key(s, false, SDLK_a);
    key(s, false, SDLK_d);
    s.frame();
}

XVFB_TEST(SdlInput, LosingTheFocusReleasesEverything) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    const engine::Input& in = s.world->input();
    key(s, true, SDLK_w);
    key(s, true, SDLK_d);
    mouseButton(s, true, {100, 100});
    s.frames(20);
    ASSERT_TRUE(in.getKey("w"));
    ASSERT_TRUE(in.pointerHeld());
    ASSERT_GT(in.acceleration().x, 0.5f);

    windowEvent(s, SDL_WINDOWEVENT_FOCUS_LOST);
    s.frame();
    EXPECT_FALSE(in.getKey("w"));
    EXPECT_TRUE(in.getKeyUp("w"));
    EXPECT_FALSE(in.getKey("d"));
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.acceleration().x, 0.0f);

    // The keys' own releases, arriving once the focus is back, change nothing.
    key(s, false, SDLK_w);
    key(s, false, SDLK_d);
    s.frame();
    EXPECT_FALSE(in.getKeyUp("w"));
    EXPECT_EQ(in.acceleration().x, 0.0f);
}

XVFB_TEST(SdlInput, WindowKeysAndClosing) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    // F3 shows and hides the overlay.
    ASSERT_FALSE(s.renderer->overlayVisible());
    key(s, true, SDLK_F3);
    s.frame();
    EXPECT_TRUE(s.renderer->overlayVisible());
    key(s, false, SDLK_F3);
    key(s, true, SDLK_F3);
    s.frame();
    EXPECT_FALSE(s.renderer->overlayVisible());
    key(s, false, SDLK_F3);

    // F11 goes fullscreen and back.
    key(s, true, SDLK_F11);
    s.frames(3);
    EXPECT_TRUE(s.window->fullscreen());
    key(s, false, SDLK_F11);
    key(s, true, SDLK_F11);
    s.frames(3);
    EXPECT_FALSE(s.window->fullscreen());

    // Closing the window quits.
    EXPECT_FALSE(s.world->platform().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    s.frame();
    EXPECT_TRUE(s.world->platform().quitRequested());
}

// A gamepad through SDL's game controller API, here a virtual one.
// A start-up opens the devices after its first frame: a pad plugged in before then is found
// and works from the next frames, and until then nothing of the pad's is read.
XVFB_TEST(SdlInput, APadPluggedInBeforeTheDevicesOpenIsFoundWhenTheyDo) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    bindings::install(*s.world);  // the game's default bindings
    s.world->setInputSource(nullptr);
    s.input = std::make_unique<engine::SdlInputSource>(*s.window, /*openDevicesNow=*/false);
    s.world->setInputSource(s.input.get());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int device = testing_support::attachVirtualGamepad();
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    const engine::Input& in = s.world->input();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1), 0);
    s.frames(2);
    EXPECT_FALSE(in.getKey("p")) << "no game controllers read before the devices open";
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0), 0);

    s.input->openDevices();
    s.input->openDevices();  // once only
    s.frames(2);             // the controller arrives and is opened
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1), 0);
    s.frame();
    EXPECT_TRUE(in.getKeyDown("p"));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0), 0);
    s.frame();
    EXPECT_TRUE(in.getKeyUp("p"));
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    s.world->setInputSource(nullptr);
    s.input.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

XVFB_TEST(SdlInput, GamepadStickTiltsAndTriggersAndButtonsAreKeys) {
    WindowStack s;
    ASSERT_TRUE(s.open(640, 360));
    bindings::install(*s.world);  // the game's default bindings
    const int device = testing_support::attachVirtualGamepad();
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    s.frames(2);  // the controller arrives and is opened

    const engine::Input& in = s.world->input();
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, a, v), 0) << SDL_GetError();
        s.frame();
    };
    auto button = [&](SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0), 0) << SDL_GetError();
        s.frame();
    };

    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_NEAR(in.acceleration().x, 1.0f, 1e-3f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);
    EXPECT_LT(in.acceleration().x, -0.3f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
    EXPECT_EQ(in.acceleration().x, 0.0f);

    // A trigger reads 0..32767; the virtual pad's axes span the joystick's full range.
    auto trigger = [&](SDL_GameControllerAxis a, int value) {
        axis(a, static_cast<Sint16>(std::clamp(2 * value - 32768, -32768, 32767)));
    };
    // The triggers are the throttle and the brake, and never the menus' focus moves.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    EXPECT_TRUE(in.getKeyDown("w"));
    EXPECT_FALSE(in.getKey("up"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);  // between the thresholds: still held
    EXPECT_TRUE(in.getKey("w"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_TRUE(in.getKeyUp("w"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_TRUE(in.getKeyDown("s"));
    EXPECT_FALSE(in.getKey("down"));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    EXPECT_TRUE(in.getKeyUp("s"));

    struct Case {
        SDL_GameControllerButton button;
        const char* name;
    };
    // A is the ride's boost and the menus' press at once.
    for (Case c :
         {Case{SDL_CONTROLLER_BUTTON_A, "lshift"}, Case{SDL_CONTROLLER_BUTTON_A, "pad_a"},
          Case{SDL_CONTROLLER_BUTTON_A, "enter"}, Case{SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
          Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"}, Case{SDL_CONTROLLER_BUTTON_Y, "c"},
          Case{SDL_CONTROLLER_BUTTON_START, "p"}, Case{SDL_CONTROLLER_BUTTON_B, "escape"},
          Case{SDL_CONTROLLER_BUTTON_BACK, "escape"}}) {
        button(c.button, true);
        EXPECT_TRUE(in.getKeyDown(c.name)) << c.name;
        button(c.button, false);
        EXPECT_TRUE(in.getKeyUp(c.name)) << c.name;
    }

    // The keyboard and the pad hold an action together: letting go of one keeps it held.
    key(s, true, SDLK_UP);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_TRUE(in.getKey("w"));
    key(s, false, SDLK_UP);
    s.frame();
    EXPECT_TRUE(in.getKeyUp("w"));

    // Unplugging the pad lets go of what it held.
    button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(in.getKey("p"));
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    s.frames(2);
    EXPECT_FALSE(in.getKey("p"));
}
