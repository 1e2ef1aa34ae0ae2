#pragma once
// Easing curves for tweens, named the way tween scripts name them ("easeInOutBack").
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// What a tween uses when it names no curve: the classic tween library's default.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

// The curve at fraction t of the way (clamped to 0..1). Exactly 0 at t = 0 and exactly 1 at
// t = 1; back and elastic curves leave 0..1 in between.
float ease(Ease curve, float t);

// "linear", "easeOutQuad", ... (letter case ignored, the "ease" prefix optional).
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease curve);

}  // namespace engine
