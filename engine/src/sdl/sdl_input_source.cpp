/*
 * Turns SDL events and sensor readings into the world's input: named keys going down and up, one
 * pointer, and a steering acceleration. Each poll() first drains SDL's event queue through
 * handle(), then updateTilt() combines key, stick and accelerometer tilt into one vector. Keys,
 * pad buttons and triggers all pass through press() and release(), which keep a bit mask of
 * holders per name, so the input hears one down and one up however many sources hold it. Losing
 * window focus or a gamepad clears the matching holds, since their release events may not arrive.
 */
#include "engine/sdl/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/sdl/sdl_window.h"

namespace engine {

namespace {

// Who holds a name down: the keyboard, or a gamepad control. A name is released only when
// nothing holds it any more (a trigger let go while the key is still down keeps "up" held).
constexpr std::uint64_t kKeyboard = 1;
// Button n takes bit n + 1, so button 0 gives 2 and button 40 gives bit 41. That leaves bit 0 to
// the keyboard and stays below the trigger bits at 50 and 51. The clamp keeps the shift within the
// 64-bit range.
std::uint64_t padButton(int button) {
    return std::uint64_t{2} << std::clamp(button, 0, 40);
}
constexpr std::uint64_t kRightTrigger = std::uint64_t{1} << 50;
constexpr std::uint64_t kLeftTrigger = std::uint64_t{1} << 51;

constexpr float kStickDeadZone = 0.15f;
constexpr int kTriggerPress = 16000, kTriggerRelease = 8000;  // of 32767, with hysteresis

// Letters and digits can be cast straight to char because SDL's keycodes for them are their ASCII
// values. An empty result means the key has no name here, and handle() then ignores it.
std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
    // SDL numbers the keypad 1 to 9 and then 0, so zero falls outside the range above.
    if (k == SDLK_KP_0) return "0";
    if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(1 + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";  // the device back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_LSHIFT:
            return "lshift";
        case SDLK_RSHIFT:
            return "rshift";
        case SDLK_LCTRL:
            return "lctrl";
        case SDLK_RCTRL:
            return "rctrl";
        default:
            return {};
    }
}

// A gamepad's buttons under their own names; the player's bindings (the world input's
// resolver) say what each one does.
const char* padButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "pad_a";
        case SDL_CONTROLLER_BUTTON_B:
            return "pad_b";
        case SDL_CONTROLLER_BUTTON_X:
            return "pad_x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "pad_y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "pad_back";
        case SDL_CONTROLLER_BUTTON_START:
            return "pad_start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "pad_lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "pad_rb";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "pad_left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "pad_right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "pad_up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "pad_down";
        default:
            // A button without a name is skipped by handle(), so it never enters the holder map.
            return nullptr;
    }
}

}  // namespace

struct SdlInputSource::Devices {
    // Name to the mask of its holders. Between calls a stored mask is never zero: release() erases
    // the entry with its last bit.
    std::unordered_map<std::string, std::uint64_t> holders;
    // Keyed by instance id, which is what removal events carry; the device index in an added event
    // can change as pads come and go.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;
    SDL_Sensor* accelerometer = nullptr;
    // The two started flags record which subsystems came up, so that the destructor quits just
    // those.
    bool opened = false, padsStarted = false, sensorsStarted = false;
};

// The window is held by reference and must outlive this object. With openDevicesNow false,
// gamepads and the sensor wait for a later openDevices().
SdlInputSource::SdlInputSource(SdlWindow& window, bool openDevicesNow)
    : window_(window), devices_(std::make_unique<Devices>()) {
    if (openDevicesNow) openDevices();
}

// Works once: the flag is set before the attempts, so a subsystem that fails to start is not tried
// again. Gamepads are not opened here but in handle(), as their added events arrive.
void SdlInputSource::openDevices() {
    if (devices_->opened) return;
    devices_->opened = true;
    devices_->padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    devices_->sensorsStarted = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (devices_->sensorsStarted)
        for (int i = 0; i < SDL_NumSensors() && !devices_->accelerometer; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                // The first accelerometer that opens is kept and ends the loop; one that fails to
                // open leaves the pointer null, so the next is tried.
                devices_->accelerometer = SDL_SensorOpen(i);
                if (devices_->accelerometer)
                    Log::notice("Input: accelerometer ",
                                SDL_SensorGetName(devices_->accelerometer));
            }
}

// Handles are closed before their subsystem is quit, as SDL must still be running to close them.
SdlInputSource::~SdlInputSource() {
    for (auto& [id, pad] : devices_->pads) SDL_GameControllerClose(pad);
    if (devices_->accelerometer) SDL_SensorClose(devices_->accelerometer);
    if (devices_->sensorsStarted) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (devices_->padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::poll(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, world);
    // Runs after the queue is empty so that this frame's keys and stick count at once, and on
    // unscaled time so that slowing or stopping the game clock does not slow the key tilt.
    updateTilt(world, world.time().unscaledDeltaTime);
}

// Mouse events come in window units, so this divides by size() and not by the drawable size, which
// differs on high-DPI screens. In a window half the reference width, x = 100 becomes 200. The
// floor of 1 avoids dividing by zero.
glm::vec2 SdlInputSource::toReference(float x, float y) const {
    const glm::vec2 size = glm::max(glm::vec2(window_.size()), glm::vec2(1.0f));
    return {x * kReferenceWidth / size.x, y * kReferenceHeight / size.y};
}

// The input is told only when the mask was zero. Pressing again from the same source sets a bit
// already set, which is why a trigger can call this on every axis event.
void SdlInputSource::press(World& world, const std::string& name, std::uint64_t source) {
    std::uint64_t& holders = devices_->holders[name];
    if (!holders) world.input().keyDown(name);
    holders |= source;
}

void SdlInputSource::release(World& world, const std::string& name, std::uint64_t source) {
    auto it = devices_->holders.find(name);
    // A release from a source that holds nothing is dropped, such as a key let go after
    // releaseEverything() has already cleared the map.
    if (it == devices_->holders.end() || !(it->second & source)) return;
    it->second &= ~source;
    if (!it->second) {
        devices_->holders.erase(it);
        world.input().keyUp(name);
    }
}

void SdlInputSource::handle(const SDL_Event& e, World& world) {
    Input& in = world.input();
    switch (e.type) {
        case SDL_QUIT:
            world.platform().quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_.id()) break;
            // Keys let go while another window has focus send no event here, so they would stay
            // down. Everything is released before focusLost is raised, so its listeners see the
            // input already cleared.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                releaseEverything(world);
                focusLost.raise();
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                world.cameras().setScreenSize(glm::vec2(window_.drawableSize()));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats would not change the holders, but a held F11 would flip fullscreen over and
            // over.
            if (e.key.repeat) break;
            const std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) break;
            if (e.type == SDL_KEYDOWN) {
                press(world, name, kKeyboard);
                if (name == "f11") window_.toggleFullscreen();
            } else {
                release(world, name, kKeyboard);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
            in.pointerMove(
                toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const glm::vec2 at =
                toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.pointerPress(at);
            else
                in.pointerRelease(at);
            break;
        }
        case SDL_FINGERDOWN:
            if (fingerDown_) break;  // the first finger down is the pointer until it lifts
            fingerDown_ = true;
            primaryFinger_ = e.tfinger.fingerId;
            // Finger positions are fractions of the window from 0 to 1, so they scale directly
            // without toReference(): 0.5 is the middle.
            in.pointerPress({e.tfinger.x * kReferenceWidth, e.tfinger.y * kReferenceHeight});
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == primaryFinger_)
                in.pointerMove({e.tfinger.x * kReferenceWidth, e.tfinger.y * kReferenceHeight});
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
                fingerDown_ = false;
                in.pointerRelease({e.tfinger.x * kReferenceWidth, e.tfinger.y * kReferenceHeight});
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event alone, which is a device index; the others carry the instance id
            // fetched below.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening a pad that is already open returns the same pointer with one more
                // reference, so a duplicate event closes just the extra one.
                if (!devices_->pads.emplace(id, pad).second)
                    SDL_GameControllerClose(pad);
                else
                    Log::notice("Input: gamepad ", SDL_GameControllerName(pad));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = devices_->pads.find(e.cdevice.which); it != devices_->pads.end()) {
                SDL_GameControllerClose(it->second);
                devices_->pads.erase(it);
                // Whatever the pad held is let go, as a player putting it down expects.
                std::vector<std::pair<std::string, std::uint64_t>> held;
                // The names are copied out first because release() erases from the map, which
                // would invalidate this loop's iterator. Masking off the keyboard bit keeps a name
                // down if a key also holds it.
                for (const auto& [name, holders] : devices_->holders)
                    if (holders & ~kKeyboard) held.emplace_back(name, holders & ~kKeyboard);
                for (const auto& [name, bits] : held) release(world, name, bits);
                stickTilt_ = 0.0f;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = padButtonName(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    press(world, name, padButton(e.cbutton.button));
                else
                    release(world, name, padButton(e.cbutton.button));
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const int v = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The axis runs from -32768 to 32767, so the far left would come out slightly
                // below -1 without the clamp.
                const float x = std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
                // The range past the dead zone is stretched back to 0..1, so tilt grows from zero
                // at the edge instead of jumping to 0.15. A stick at -0.575 gives 0.425 / 0.85 =
                // 0.5, and copysign makes it -0.5.
                const float beyond =
                    std::max(std::abs(x) - kStickDeadZone, 0.0f) / (1.0f - kStickDeadZone);
                stickTilt_ = std::copysign(beyond, x);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ||
                       e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                const bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                // The triggers are buttons of their own (by default the throttle and the
                // brake), never the arrows that move the menus' focus.
                const std::string name = right ? "pad_rt" : "pad_lt";
                const std::uint64_t bit = right ? kRightTrigger : kLeftTrigger;
                // Values between the two limits change nothing: at 10000 a pressed trigger stays
                // pressed and a released one stays released, so a wavering finger does not
                // chatter.
                if (v >= kTriggerPress)
                    press(world, name, bit);
                else if (v <= kTriggerRelease)
                    release(world, name, bit);
            }
            break;
        }
        default:
            break;
    }
}

void SdlInputSource::updateTilt(World& world, float dt) {
    Input& in = world.input();
    keyTilt_.update(in, dt);

    if (devices_->accelerometer) {
        float data[3] = {0, 0, 0};
        // A failed read leaves the previous reading in use.
        if (SDL_SensorGetData(devices_->accelerometer, data, 3) == 0) {
            // SDL gives the reaction to gravity in m/s^2; the game wants gravity in g.
            sensor_ = -glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
            hasSensorData_ = true;
        }
    }
    // Without a reading, or with device tilt switched off, all three axes start at zero and the
    // keys and stick still steer.
    glm::vec3 a = hasSensorData_ && deviceTilt_ ? sensor_ : glm::vec3(0.0f);
    // The sources add up and are scaled before the clamp: 0.2 from the sensor, 0.5 from keys and
    // 0.5 from the stick at sensitivity 1 make 1.2, cut to 1. The y and z axes pass through
    // unscaled.
    a.x = std::clamp((a.x + keyTilt_.value() + stickTilt_) * steerSensitivity_, -1.0f, 1.0f);
    in.setAcceleration(a);
}

// The holder map must be cleared together with the input: a leftover bit would make the next
// press() believe the name is already down and skip keyDown. With fingerDown_ reset, the old
// finger's later events are ignored and the next touch becomes the pointer.
void SdlInputSource::releaseEverything(World& world) {
    world.input().releaseAll();
    devices_->holders.clear();
    keyTilt_.reset();
    stickTilt_ = 0.0f;
    fingerDown_ = false;
}

}  // namespace engine
