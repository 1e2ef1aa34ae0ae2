#pragma once
// A bar showing a value between a minimum and a maximum (life bars, volume). The value always
// stays between the bounds; changing it tells the listeners.
#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui_action.h"

namespace engine {

class Slider : public Component {
public:
    TILT_TYPE(Slider)

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // 0 at the minimum, 1 at the maximum; 0 when the bounds are equal.
    float normalizedValue() const;

    // Moving a bound keeps the value inside and tells the listeners if it had to move.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = clampValue(v); }

    bool wholeNumbers = false;  // the value is rounded to whole numbers
    glm::vec4 fillColor{1.0f};
    glm::vec4 backgroundColor{0.2f, 0.2f, 0.2f, 1.0f};

    std::vector<UiAction> onValueChangedActions;  // sent the new value unless they carry one
    Event<float> onValueChanged;

private:
    float clampValue(float v) const;
    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
};

}  // namespace engine
