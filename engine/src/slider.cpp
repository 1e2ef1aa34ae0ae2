/*
 * Keeps a slider's value inside its range and tells listeners when it changes; moving a bound
 * re-clamps the value through setValue, so that can notify too.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::normalizedValue() const {
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

float Slider::clampValue(float v) const {
    if (std::isnan(v)) v = min_;
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    setValue(value_);
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    if (next == value_) return;
    value_ = next;
    // Runs from a copy, so an action that edits the list cannot disturb this loop.
    const std::vector<UiAction> actions = onValueChangedActions;
    for (const auto& a : actions) a.run(next);
    onValueChanged.raise(next);
}

}  // namespace engine
