#pragma once
// The sideways tilt the steering keys make where there is no accelerometer to tilt: A/D or
// Left/Right ease it toward their side and, once released, back to rest. The window's input and
// a scripted run both steer through it, so that a key held in a script steers as it does at the
// keyboard.
namespace engine {

class Input;

class KeyTilt {
public:
    // Seconds-based rate of the easing: about 95 % of the way in half a second.
    static constexpr float kEaseRate = 6.0f;

    // Eases toward the side the held keys ask for over dt seconds; returns the tilt, -1..1.
    float update(const Input& in, float dt);
    float value() const { return tilt_; }
    void reset() { tilt_ = 0.0f; }

private:
    float tilt_ = 0.0f;
};

}  // namespace engine
