#pragma once
// The automatic render scale: lowers the share of the window the world's views are drawn at
// while frames take longer than the frame rate aimed at allows, and gives it back once they
// are quick again, never above the scale the player chose nor below 0.5. It looks at the work
// of each frame (the steps and the drawing, not the wait for the display), averaged over half a
// second, and changes the scale by a step at a time at most twice a second, so that it neither
// flickers between two scales nor lags far behind a scene that got heavier.
namespace app {

class RenderScaleGovernor {
public:
    static constexpr float kLeast = 0.5f;
    static constexpr float kStep = 0.05f;

    // `workMs`: the frame's work; `budgetMs`: the frame time aimed at (a frame a display
    // refresh, or at the frame cap); `chosen`: the player's scale, the most it may give.
    // Returns the scale to draw the next frame at.
    float afterFrame(double workMs, double budgetMs, float chosen);
    float scale() const { return scale_; }
    void reset(float chosen) {
        scale_ = chosen;
        sumMs_ = 0;
        frames_ = 0;
        sinceChangeMs_ = 0;
    }

private:
    float scale_ = 1.0f;
    double sumMs_ = 0, sinceChangeMs_ = 0;
    int frames_ = 0;
};

}  // namespace app
