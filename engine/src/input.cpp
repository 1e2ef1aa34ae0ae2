#include "engine/input.h"

#include <array>

namespace engine {

void Input::beginFrame() {
    pressed_.clear();
    released_.clear();
    pointerPressed_ = false;
    pointerReleased_ = false;
}

void Input::keyDown(const std::string& name) {
    tell(Feed::Kind::KeyDown, name, {});
    if (held_.insert(name).second) pressed_.insert(name);
}

void Input::keyUp(const std::string& name) {
    tell(Feed::Kind::KeyUp, name, {});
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
    if (pointerHeld_) pointerReleased_ = true;
    pointerHeld_ = false;
    acceleration_ = glm::vec3(0.0f);
}

void Input::claimPresses() {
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
    static constexpr std::array<std::string_view, 19> named{
        "up",    "down",   "left",   "right", "space", "escape",    "rctrl",
        "lctrl", "lshift", "rshift", "enter", "tab",   "backspace", "f1",
        "f3",    "f11",    "p",      "c",     "pad_a"};
    for (auto n : named)
        if (n == name) return true;
    return false;
}

}  // namespace engine
