#include "app/render_scale_governor.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr double kWindowMs = 500;  // averaged over this much time, and changed at most this often
// Beyond this share of the budget the frame rate is at risk (the display's wait, the system's
// own work and the frame's spread need the rest).
constexpr double kTooSlow = 0.85;
// Below this the frames are quick enough to take a larger scale: the next step up costs about
// (scale + step)² / scale² more.
constexpr double kQuickEnough = 0.55;
}  // namespace

float RenderScaleGovernor::afterFrame(double workMs, double budgetMs, float chosen) {
    chosen = std::clamp(std::isfinite(chosen) ? chosen : 1.0f, kLeast, 1.0f);
    scale_ = std::min(scale_, chosen);
    if (!std::isfinite(workMs) || workMs < 0 || !(budgetMs > 0)) return scale_;
    sumMs_ += workMs;
    ++frames_;
    sinceChangeMs_ += std::max(workMs, budgetMs);
    if (sinceChangeMs_ + 0.5 < kWindowMs) return scale_;  // (a frame's rounding aside)
    const double mean = sumMs_ / frames_;
    if (mean > kTooSlow * budgetMs && scale_ > kLeast)
        scale_ = std::max(kLeast, scale_ - kStep);
    else if (mean < kQuickEnough * budgetMs && scale_ < chosen)
        scale_ = std::min(chosen, scale_ + kStep);
    sumMs_ = 0;
    frames_ = 0;
    sinceChangeMs_ = 0;
    return scale_;
}

}  // namespace app
