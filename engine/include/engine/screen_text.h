#pragma once
// Text drawn on the screen inside its element's rect.
#include <string>

#include "engine/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class ScreenText : public Graphic {
public:
    TILT_TYPE(ScreenText)
    // Labels rarely take the pointer; one drawn over a button must not swallow its press.
    ScreenText() { raycastTarget = false; }

    std::string text;
    float fontSize = 24.0f;  // reference pixels
    std::string font = "DejaVu Sans";
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace engine
