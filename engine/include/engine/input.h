#pragma once
// What the player does this frame: pointer (mouse or touch), keys, the device's
// acceleration and the back key. Device backends and the headless script both write it
// through the feed operations at the start of a frame; the game reads it.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

// The reference screen that pointer positions and screen layouts are given in.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

class Input {
public:
    // [Reading] Keys are named in lower case: letters, digits, "up", "down", "left", "right",
    // "space", "escape", "rctrl", "lshift", "rshift", "enter", "f3", "f11", "tab".
    bool getKey(std::string_view name) const { return held_.contains(std::string(name)); }
    bool getKeyDown(std::string_view name) const { return pressed_.contains(std::string(name)); }
    bool getKeyUp(std::string_view name) const { return released_.contains(std::string(name)); }
    bool anyKeyDown() const { return !pressed_.empty(); }

    // The primary pointer, in reference pixels from the top left.
    bool pointerDown() const { return pointerPressed_; }  // pressed this frame
    bool pointerHeld() const { return pointerHeld_; }     // down now
    bool pointerUp() const { return pointerReleased_; }   // released this frame
    glm::vec2 pointerPosition() const { return pointer_; }

    // Device acceleration in units of gravity; x is the sideways tilt (-1 .. +1).
    glm::vec3 acceleration() const { return acceleration_; }

    // The device back key; Escape on a desktop.
    bool backPressed() const { return getKeyDown("escape"); }
    bool backHeld() const { return getKey("escape"); }

    // [Feeding] Called by input sources before the frame's update.
    void beginFrame();  // clears the per-frame edges
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    void pointerPress(glm::vec2 at);
    void pointerMove(glm::vec2 at) { pointer_ = at; }
    void pointerRelease(glm::vec2 at);
    void setAcceleration(glm::vec3 a) { acceleration_ = a; }
    void releaseAll();  // focus lost: nothing stays held
    // A modal screen took this frame's presses: readers after it see no key and no pointer
    // going down. Releases still reach them, so nothing they hold stays held; the function
    // keys (overlay, fullscreen) are the window's and stay.
    void claimPresses();

    static bool isKnownKey(std::string_view name);

private:
    std::unordered_set<std::string> held_, pressed_, released_;
    bool pointerPressed_ = false, pointerHeld_ = false, pointerReleased_ = false;
    glm::vec2 pointer_{0.0f};
    glm::vec3 acceleration_{0.0f};
};

}  // namespace engine
