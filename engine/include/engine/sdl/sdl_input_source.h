#pragma once
// The devices' input for the window build: keyboard, mouse, touch, gamepads and the
// accelerometer, read from SDL's event queue at the start of every frame and written into the
// world's Input under the engine's names. It also answers the window's own events: closing it
// quits, F11 toggles fullscreen, a resize updates the cameras' screen size, and losing the
// focus releases everything held.
//
// Names (also in the README):
//   keys            SDL's keys under lower-case names: letters, digits, "up", "down", "left",
//                   "right", "space", "escape", "enter", "tab", "backspace", "lshift", "rshift",
//                   "lctrl", "rctrl", "f1".."f12"; Escape is the back key
//   gamepad         buttons "pad_a", "pad_b", "pad_x", "pad_y", "pad_back", "pad_start",
//                   "pad_lb", "pad_rb", the d-pad "pad_up", "pad_down", "pad_left",
//                   "pad_right", the triggers "pad_lt" and "pad_rt"; what each key and button
//                   does is the player's bindings' to say (the world input's resolver)
//   tilt            the steering actions' names ("a" and "d") ease toward -1 / +1 while held
//                   and back to 0 when released; a gamepad's left stick and a device's
//                   accelerometer (unless tilt steering is off) add to it, all of it scaled by
//                   the steering sensitivity
//   mouse, touch    the left button or the first finger is the primary pointer, given in
//                   reference pixels (1280x720) whatever the window's size
#include <cstdint>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/key_tilt.h"
#include "engine/world.h"

union SDL_Event;

namespace engine {

class SdlWindow;

class SdlInputSource final : public InputSource {
public:
    // Opens the game controller and sensor parts of SDL (either missing is fine), unless told
    // to leave that to openDevices().
    explicit SdlInputSource(SdlWindow& window, bool openDevicesNow = true);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // The player's steering settings: whether the device's tilt steers, and how far a tilt
    // (of the device, the stick or the keys' easing) turns the bike (1 as it is).
    void setDeviceTilt(bool on) { deviceTilt_ = on; }
    void setSteerSensitivity(float s) { steerSensitivity_ = s > 0.0f ? s : 1.0f; }

    void poll(World& world) override;

    // Opens the game controller and sensor parts of SDL, once; their start (a scan of the
    // devices) costs a few milliseconds, which a start-up spends after its first frame.
    // Gamepads already plugged in then come in as SDL's device-added events.
    void openDevices();

    // One event, as poll() handles each of the queue (tests push events through SDL's queue).
    void handle(const SDL_Event& event, World& world);

    // Raised when the window loses the focus, after everything held was released (a game
    // pauses its run on it).
    Event<> focusLost;

    // The sideways tilt as the keys make it, -1..1.
    float keyboardTilt() const { return keyTilt_.value(); }

private:
    struct Devices;
    void press(World& world, const std::string& name, std::uint64_t source);
    void release(World& world, const std::string& name, std::uint64_t source);
    void releaseEverything(World& world);
    glm::vec2 toReference(float windowX, float windowY) const;
    void updateTilt(World& world, float dt);

    SdlWindow& window_;
    std::unique_ptr<Devices> devices_;
    KeyTilt keyTilt_;
    float stickTilt_ = 0.0f;
    bool deviceTilt_ = true;
    float steerSensitivity_ = 1.0f;
    glm::vec3 sensor_{0.0f};
    bool hasSensorData_ = false;
    std::int64_t primaryFinger_ = -1;
    bool fingerDown_ = false;
};

}  // namespace engine
