#pragma once
// A picture on the screen: a colour, an optional named sprite, and for progress bars and
// meters a fill fraction.
#include <string>

#include "engine/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    TILT_TYPE(Image)

    std::string sprite;  // a sprite or texture name; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;  // used when type is Filled

    // The drawn fraction of a Filled image, kept within 0..1: a meter pushed past full is full.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
