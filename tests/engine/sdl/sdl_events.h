#pragma once
// Device events put on SDL's own queue, the way the X server's would arrive: what window tests
// use to press keys and click at window pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace testing_support {

inline void pushEvent(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void pushKey(std::uint32_t windowId, bool down, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    pushEvent(e);
}

// A mouse button at a window pixel (screen coordinates, from the top left).
inline void pushMouseButton(std::uint32_t windowId, bool down, glm::vec2 windowPixel,
                            Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(windowPixel.x));
    e.button.y = static_cast<Sint32>(std::lround(windowPixel.y));
    pushEvent(e);
}

// Attaches a virtual gamepad with every axis and button of a game controller; its device index,
// or -1 with SDL's error.
inline int attachVirtualGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace testing_support
