#pragma once
// Slides a panel into place whenever it is shown: from its own position (or to the centre of its
// parent) with a 1 s ease-in-out-back, and optionally hides it again 1.5 s after it arrived.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/behaviour.h"

// Which entrance a panel makes.
enum class Tweenbuttons : std::int32_t {
    inGameEndScroller = 0,  // moves to the parent's origin
    slideToLeftSide = 1,    // comes in from 20 units to its left
    slideToRightSide = 2,   // from 20 units to its right
    bringToTop = 3,         // from 40 units above
    bringToDown = 4,        // from 40 units below
};

class tweens : public engine::Behaviour {
public:
    TILT_TYPE(tweens)
    tweens();

    // [Scene-set]
    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
    bool canDisableOnComplete = false;  // hide the panel 1.5 s after the entrance ends

    // [Run state]
    glm::vec3 startPos{0.0f};  // the local position the panel had when it was shown

    static constexpr float kEntranceTime = 1.0f;  // seconds
    static constexpr float kLingerTime = 1.5f;    // seconds before a self-hiding panel goes

    void onEnable() override;
    void onDisable() override;

    // [Operations]
    void tweenComplete();
    void lateDisable();

private:
    void moveTo(const glm::vec3& localPosition);
};
