/*
 * Maps easing curves to tweeny functions and to names, all through one table. ease looks a curve
 * up by its enum value, while easeFromName searches the rows by text. Progress goes in as 0 to 1,
 * and the caller scales the result to its own range.
 */
#include "engine/ease.h"

#include <array>
#include <cctype>
#include <cstdint>  // tweeny's headers use the fixed-width types without including this

#include <tweeny/tweeny.h>

namespace engine {

namespace {

struct EaseEntry {
    Ease curve;
    std::string_view name;
    float (*run)(float);
};

// Every curve runs from 0 to 1 and the tween scales it, which also sidesteps tweeny curves
// that mishandle a start other than 0 (bounceInOut).
template <class Curve>
float unit(float t) {
    return Curve::template run<float>(t, 0.0f, 1.0f);
}

using E = tweeny::easing;
// The rows must stand in the order of the enum's values, since entry() uses the value as an index.
// A new curve needs its row at the matching place and a larger array size.
constexpr std::array<EaseEntry, 31> kCurves{{
    {Ease::Linear, "linear", unit<E::linearEasing>},
    {Ease::InQuad, "easeInQuad", unit<E::quadraticInEasing>},
    {Ease::OutQuad, "easeOutQuad", unit<E::quadraticOutEasing>},
    {Ease::InOutQuad, "easeInOutQuad", unit<E::quadraticInOutEasing>},
    {Ease::InCubic, "easeInCubic", unit<E::cubicInEasing>},
    {Ease::OutCubic, "easeOutCubic", unit<E::cubicOutEasing>},
    {Ease::InOutCubic, "easeInOutCubic", unit<E::cubicInOutEasing>},
    {Ease::InQuart, "easeInQuart", unit<E::quarticInEasing>},
    {Ease::OutQuart, "easeOutQuart", unit<E::quarticOutEasing>},
    {Ease::InOutQuart, "easeInOutQuart", unit<E::quarticInOutEasing>},
    {Ease::InQuint, "easeInQuint", unit<E::quinticInEasing>},
    {Ease::OutQuint, "easeOutQuint", unit<E::quinticOutEasing>},
    {Ease::InOutQuint, "easeInOutQuint", unit<E::quinticInOutEasing>},
    {Ease::InSine, "easeInSine", unit<E::sinusoidalInEasing>},
    {Ease::OutSine, "easeOutSine", unit<E::sinusoidalOutEasing>},
    {Ease::InOutSine, "easeInOutSine", unit<E::sinusoidalInOutEasing>},
    {Ease::InExpo, "easeInExpo", unit<E::exponentialInEasing>},
    {Ease::OutExpo, "easeOutExpo", unit<E::exponentialOutEasing>},
    {Ease::InOutExpo, "easeInOutExpo", unit<E::exponentialInOutEasing>},
    {Ease::InCirc, "easeInCirc", unit<E::circularInEasing>},
    {Ease::OutCirc, "easeOutCirc", unit<E::circularOutEasing>},
    {Ease::InOutCirc, "easeInOutCirc", unit<E::circularInOutEasing>},
    {Ease::InBounce, "easeInBounce", unit<E::bounceInEasing>},
    {Ease::OutBounce, "easeOutBounce", unit<E::bounceOutEasing>},
    {Ease::InOutBounce, "easeInOutBounce", unit<E::bounceInOutEasing>},
    {Ease::InBack, "easeInBack", unit<E::backInEasing>},
    {Ease::OutBack, "easeOutBack", unit<E::backOutEasing>},
    {Ease::InOutBack, "easeInOutBack", unit<E::backInOutEasing>},
    {Ease::InElastic, "easeInElastic", unit<E::elasticInEasing>},
    {Ease::OutElastic, "easeOutElastic", unit<E::elasticOutEasing>},
    {Ease::InOutElastic, "easeInOutElastic", unit<E::elasticInOutEasing>},
}};

const EaseEntry& entry(Ease curve) {
    // A negative value turns into a huge index here, so the bound check sends it to the first row,
    // linear, like any other value out of range.
    const auto i = static_cast<std::size_t>(curve);
    return i < kCurves.size() ? kCurves[i] : kCurves[0];
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative values, which a plain char can
    // hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

float ease(Ease curve, float t) {
    // The exponential and elastic curves only come near their ends; a tween must land on them.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Here t lies strictly between 0 and 1, as the negated first test has also caught NaN and
    // returned 0 for it. The result may still leave that range, since the back and elastic curves
    // overshoot.
    return entry(curve).run(t);
}

// Case is ignored and the prefix is optional: "easeInQuad", "InQuad" and "inquad" all find the
// same curve. An unknown or empty name gives nullopt, leaving the choice of a default to the
// caller.
std::optional<Ease> easeFromName(std::string_view name) {
    for (const auto& e : kCurves) {
        std::string_view bare = e.name;
        // "linear" has no prefix, so its bare form is the whole name.
        if (bare.starts_with("ease")) bare.remove_prefix(4);
        if (sameLetters(name, e.name) || sameLetters(name, bare)) return e.curve;
    }
    return std::nullopt;
}

std::string_view easeName(Ease curve) {
    // The name returned is one that easeFromName accepts; a value out of range reads as "linear".
    return entry(curve).name;
}

}  // namespace engine
