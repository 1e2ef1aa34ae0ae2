/*
 * Keeps the fill amount within 0 to 1; clamp alone would let NaN through.
 */
#include "engine/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::setFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
