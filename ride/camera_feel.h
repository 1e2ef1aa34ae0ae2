#pragma once
// How the ride's view makes its speed felt, without changing what the ride does: the view keeps
// its width across window shapes (a horizontal field of view per camera mode, so a wide window
// shows more sky and road around the same framing, and a narrow one no less of the road's width),
// widens a little with the bike's speed and more under the boost, and gives a short shake at a
// near miss and when the boost fires ("CameraShake" 0 keeps it still), and backs the
// first-person view out of the rider's eyes at the crash. It runs after the chase
// camera has placed itself, on the same object, and draws nothing from the ride's random source.
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/object.h"

class BIKECamera;
class playerBIKEControl;

class CameraFeel : public engine::Behaviour {
public:
    TILT_TYPE(CameraFeel)

    // [Scene-set]
    // Per camera mode: the view's width in degrees; mode 1 is the bike's own first-person view.
    std::vector<float> horizontalFieldOfViews;
    float topSpeed = 12.0f;        // the bike's speed state at which the speed widening is whole
    float speedWidening = 5.0f;    // degrees of width added at the top speed
    float boostWidening = 9.0f;    // degrees more while the boost runs
    float wideningRate = 2.5f;     // per second: how fast the width follows
    float shakeAmplitude = 0.12f;  // world units
    float shakeSeconds = 0.35f;
    // At the crash the first-person view backs away from the rider's eyes, so that it never
    // ends inside what the bike hit (a fast bike is up to a frame's travel into it).
    glm::vec3 endPullBack{0.0f, 0.9f, -3.4f};  // from the view's place on the bike
    float endPullSeconds = 0.6f;

    // [Run state]
    float widening = 0.0f;     // degrees added to the mode's width now
    float shakeLeft = 0.0f;    // seconds
    bool wasBoosting = false;  // the boost ran in the last frame
    float endPull = 0.0f;      // 0 .. 1: how far the first-person view has backed away
    static inline engine::Ref<CameraFeel> Static;

    void start() override;
    void lateUpdate() override;

    // A close pass: a short shake, where the settings allow it.
    void nearMiss();
    static void nearMissNow() {
        if (CameraFeel* feel = Static.get()) feel->nearMiss();
    }
    // The vertical field of view that shows `horizontal` degrees across a view of `aspect`.
    static float verticalFieldOfView(float horizontal, float aspect);

    static void resetRunState() { Static = nullptr; }

private:
    void shake();
    engine::Camera* viewOfMode(BIKECamera& chase, playerBIKEControl* bike) const;

    engine::Ref<engine::GameObject> eyes_;  // the first-person view shaken last
    glm::vec3 eyesRest_{0.0f};
    glm::vec3 chaseShake_{0.0f};  // the offset added to the chase camera this frame
};
