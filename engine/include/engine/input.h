#pragma once
// What the player does this frame: pointer (mouse or touch), keys, the device's
// acceleration and the back key. Device backends and the headless script both write it
// through the feed operations at the start of a frame; the game reads it.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// The reference screen that pointer positions and screen layouts are given in.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

class Input {
public:
    // [Reading] Keys are named in lower case: letters, digits, "up", "down", "left", "right",
    // "space", "escape", "rctrl", "lshift", "rshift", "enter", "f3", "f11", "tab"; "pad_a" is
    // a gamepad's A (which also holds "lshift", the boost).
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
    void pointerMove(glm::vec2 at);
    void pointerRelease(glm::vec2 at);
    void setAcceleration(glm::vec3 a);
    void releaseAll();  // focus lost: nothing stays held
    // A key press this frame that someone has answered (a menu's Enter): later readers of the
    // frame see no press, though the key stays held.
    void consumeKeyDown(std::string_view name) { pressed_.erase(std::string(name)); }
    // A modal screen took this frame's presses: readers after it see no key and no pointer
    // going down or coming up (a tap's release is a press too). Key releases still reach them,
    // so no key they hold stays held; the function keys (overlay, fullscreen) are the window's
    // and stay.
    void claimPresses();
    // This frame's state of another input (held, pressed and released keys, the pointer, the
    // acceleration), without its watcher.
    void copyFrame(const Input& from);

    static bool isKnownKey(std::string_view name);

    // [Bindings] The player's key bindings: what each input that is pressed (a key, a gamepad
    // button, named as isKnownKey's) gives the readers above, as a list of names (none, itself,
    // or the names of the actions bound to it). Without a resolver every input gives its own
    // name. A name stays held while any input that gave it is held; an input gives, until it
    // is released, what it gave when it was pressed, so a binding changed meanwhile leaves
    // nothing held. Watchers (recordings) see the inputs themselves, before the bindings.
    using BindingResolver = std::function<std::vector<std::string>(std::string_view input)>;
    void setBindingResolver(BindingResolver resolver) { resolver_ = std::move(resolver); }
    // The inputs pressed this frame, as themselves (a settings screen waiting for the key to
    // bind), in the order they came.
    const std::vector<std::string>& inputsPressed() const { return inputsPressed_; }
    // While on, presses give no names at all (only inputsPressed() has them): a screen waiting
    // for the key to bind takes it without the game, the menus or the back key acting on it.
    void setCapturing(bool on) { capturing_ = on; }
    bool capturing() const { return capturing_; }

    // [Watching] Each feed as it arrives, before it changes anything: how a run is recorded
    // with the input exactly as the game received it, whatever source fed it.
    struct Feed {
        enum class Kind {
            KeyDown,
            KeyUp,
            PointerPress,
            PointerMove,
            PointerRelease,
            Acceleration,
            ReleaseAll
        };
        Kind kind = Kind::ReleaseAll;
        std::string_view key;   // KeyDown, KeyUp
        glm::vec3 value{0.0f};  // pointer position in x, y; acceleration
    };
    using FeedWatcher = std::function<void(const Feed&)>;
    // One watcher at a time; an empty one stops watching.
    void setFeedWatcher(FeedWatcher watcher) { watcher_ = std::move(watcher); }

private:
    void tell(Feed::Kind kind, std::string_view key, glm::vec3 value) const {
        if (watcher_) watcher_(Feed{kind, key, value});
    }

    void give(const std::string& name);
    void takeBack(const std::string& name);

    std::unordered_set<std::string> held_, pressed_, released_;
    BindingResolver resolver_;
    std::unordered_map<std::string, std::vector<std::string>> inputsHeld_;  // input: what it gave
    std::unordered_map<std::string, int> givers_;  // name: how many held inputs give it
    std::vector<std::string> inputsPressed_;
    bool capturing_ = false;
    bool pointerPressed_ = false, pointerHeld_ = false, pointerReleased_ = false;
    glm::vec2 pointer_{0.0f};
    glm::vec3 acceleration_{0.0f};
    FeedWatcher watcher_;
};

}  // namespace engine
