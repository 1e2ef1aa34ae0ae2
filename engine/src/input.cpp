/*
 * Turns key, pointer and acceleration events into state for the frame: what is held, and what was
 * pressed or released since beginFrame, which must therefore run before the frame's events come
 * in. Without a resolver or capturing, a key's name goes straight into the held set. Otherwise the
 * raw input is remembered with the names the resolver gave for it, and these are counted, as
 * several inputs may give the same name.
 */
#include "engine/input.h"

#include <array>

namespace engine {

void Input::beginFrame() {
    pressed_.clear();
    released_.clear();
    inputsPressed_.clear();
    pointerPressed_ = false;
    pointerReleased_ = false;
}

void Input::keyDown(const std::string& name) {
    tell(Feed::Kind::KeyDown, name, {});
    if (!resolver_ && !capturing_) {
        // A repeated keyDown of a held key is no new press, though it is listed in inputsPressed_
        // again.
        if (held_.insert(name).second) pressed_.insert(name);
        inputsPressed_.push_back(name);
        return;
    }
    const auto [it, fresh] = inputsHeld_.try_emplace(name);
    if (!fresh) return;  // already down
    inputsPressed_.push_back(name);
    if (capturing_) return;  // gives nothing, now or at its release
    // The names are stored with the input so that its release takes back exactly these, even if
    // the resolver answers differently by then.
    it->second = resolver_(name);
    for (const std::string& given : it->second) give(given);
}

void Input::keyUp(const std::string& name) {
    tell(Feed::Kind::KeyUp, name, {});
    const auto it = inputsHeld_.find(name);
    // An input with an entry takes the path below even when the resolver has since been removed;
    // otherwise its names would stay held.
    if (!resolver_ && it == inputsHeld_.end()) {
        if (held_.erase(name)) released_.insert(name);
        return;
    }
    if (it == inputsHeld_.end()) return;
    const std::vector<std::string> given = std::move(it->second);
    inputsHeld_.erase(it);
    for (const std::string& g : given) takeBack(g);
}

void Input::give(const std::string& name) {
    // If two inputs give one name, the count goes 0, 1, 2 and only the first presses it; takeBack
    // releases it when the second lets go.
    if (givers_[name]++ == 0 && held_.insert(name).second) pressed_.insert(name);
}

void Input::takeBack(const std::string& name) {
    const auto it = givers_.find(name);
    if (it == givers_.end()) return;
    if (--it->second > 0) return;
    givers_.erase(it);
    if (held_.erase(name)) released_.insert(name);
}

void Input::pointerPress(glm::vec2 at) {
    tell(Feed::Kind::PointerPress, {}, {at, 0.0f});
    pointer_ = at;
    if (!pointerHeld_) pointerPressed_ = true;
    pointerHeld_ = true;
}

void Input::pointerMove(glm::vec2 at) {
    tell(Feed::Kind::PointerMove, {}, {at, 0.0f});
    pointer_ = at;
}

void Input::setAcceleration(glm::vec3 a) {
    tell(Feed::Kind::Acceleration, {}, a);
    acceleration_ = a;
}

void Input::pointerRelease(glm::vec2 at) {
    tell(Feed::Kind::PointerRelease, {}, {at, 0.0f});
    pointer_ = at;
    if (pointerHeld_) pointerReleased_ = true;
    pointerHeld_ = false;
}

void Input::releaseAll() {
    tell(Feed::Kind::ReleaseAll, {}, {});
    for (auto& k : held_) released_.insert(k);
    held_.clear();
    // Cleared along with held_, so a keyUp arriving later finds nothing to release a second time.
    inputsHeld_.clear();
    givers_.clear();
    if (pointerHeld_) pointerReleased_ = true;
    pointerHeld_ = false;
    acceleration_ = glm::vec3(0.0f);
}

void Input::claimPresses() {
    // Names of two or more characters starting with 'f' survive: "f11" stays, "f" goes. held_ is
    // untouched, so a claimed key still counts as held.
    std::erase_if(pressed_, [](const std::string& k) { return !(k.size() > 1 && k[0] == 'f'); });
    pointerPressed_ = false;
    pointerReleased_ = false;
}

void Input::copyFrame(const Input& from) {
    held_ = from.held_;
    pressed_ = from.pressed_;
    released_ = from.released_;
    pointerPressed_ = from.pointerPressed_;
    pointerHeld_ = from.pointerHeld_;
    pointerReleased_ = from.pointerReleased_;
    pointer_ = from.pointer_;
    acceleration_ = from.acceleration_;
}

bool Input::isKnownKey(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
    static constexpr std::array named{
        "up",     "down",     "left",      "right",  "space",    "escape",    "rctrl",
        "lctrl",  "lshift",   "rshift",    "enter",  "tab",      "backspace", "f1",
        "f3",     "f11",      "p",         "c",      "pad_a",    "pad_b",     "pad_x",
        "pad_y",  "pad_back", "pad_start", "pad_up", "pad_down", "pad_left",  "pad_right",
        "pad_lb", "pad_rb",   "pad_lt",    "pad_rt"};
    for (std::string_view n : named)
        if (n == name) return true;
    return false;
}

}  // namespace engine
