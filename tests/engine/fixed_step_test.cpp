// The fixed-step accumulator of World::step: how many fixed updates each display frame gets
// for display rates above and below the physics rate, under time scales 0 and 0.5, and after a
// stall that would otherwise spiral into a burst of catch-up steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"

namespace {

// Counts fixed updates per frame and what time they see.
struct StepCounter : engine::Behaviour {
    TILT_TYPE(StepCounter)
    std::vector<int> perFrame{0};
    int total = 0;
    bool fixedSawTheStep = true;
    void fixedUpdate() override {
        ++total;
        ++perFrame.back();
        fixedSawTheStep &= world().time().deltaTime == world().time().fixedDeltaTime;
    }
    void update() override {}
};

struct Case {
    std::string what;
    float displayHz;
    int frames;
    float timeScale;
    int fixedUpdates;              // over all frames
    std::vector<int> firstFrames;  // fixed updates in the first frames
    double time, unscaledTime;     // at the end
};

}  // namespace

TEST(FixedStep, DisplayRatesTimeScalesAndTheStepCap) {
    const float fixed = 1.0f / 60.0f;
    const std::vector<Case> cases = {
        {"60 Hz: one step a frame", 60, 60, 1.0f, 60, {1, 1, 1, 1}, 1.0, 1.0},
        {"144 Hz: 60 steps a second, most frames none",
         144,
         144,
         1.0f,
         60,
         {0, 0, 1, 0, 1},
         1.0,
         1.0},
        {"30 Hz: two steps a frame", 30, 30, 1.0f, 60, {2, 2, 2}, 1.0, 1.0},
        {"time scale 0: no steps, game time stands", 60, 60, 0.0f, 0, {0, 0, 0}, 0.0, 1.0},
        {"time scale 0.5: a step every other frame", 60, 120, 0.5f, 60, {0, 1, 0, 1}, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World w;
        auto* counter = w.createObject("counter")->addComponent<StepCounter>();
        w.step(fixed);  // the counter starts; what it counts from here on is the case's
        counter->total = 0;
        counter->perFrame.clear();
        const double time0 = w.time().time, unscaled0 = w.time().unscaledTime;
        w.setTimeScale(c.timeScale);
        const float dt = 1.0f / c.displayHz;
        for (int i = 0; i < c.frames; ++i) {
            counter->perFrame.push_back(0);
            w.step(dt);
            EXPECT_FLOAT_EQ(w.time().deltaTime, dt * c.timeScale)
                << "update sees the frame's scaled time";
            EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, dt);
        }
        EXPECT_EQ(counter->total, c.fixedUpdates);
        EXPECT_EQ(std::vector<int>(counter->perFrame.begin(),
                                   counter->perFrame.begin() + c.firstFrames.size()),
                  c.firstFrames);
        EXPECT_TRUE(counter->fixedSawTheStep);
        EXPECT_NEAR(w.time().time - time0, c.time, 1e-5);
        EXPECT_NEAR(w.time().unscaledTime - unscaled0, c.unscaledTime, 1e-5);
    }
}

TEST(FixedStep, AStallGetsAtMostEightStepsAndTheRestOfItIsDropped) {
    engine::World w;
    auto* counter = w.createObject("counter")->addComponent<StepCounter>();
    const float fixed = w.time().fixedDeltaTime;
    w.step(fixed);
    const double time0 = w.time().time;
    for (float stall : {1.0f, 0.5f}) {
        counter->perFrame = {0};
        w.step(stall);  // a long frame: a load, a debugger, a suspended window
        EXPECT_EQ(counter->perFrame.back(), 8) << stall;
        // Nothing of the stall is carried over: the next frames are ordinary ones.
        for (int i = 0; i < 3; ++i) {
            counter->perFrame.push_back(0);
            w.step(fixed);
        }
        EXPECT_EQ(counter->perFrame, (std::vector<int>{8, 1, 1, 1})) << stall;
    }
    // Game time still runs the whole stall; only the physics does not catch up.
    EXPECT_NEAR(w.time().time - time0, 1.0 + 0.5 + 6 * fixed, 1e-5);
    // Eight steps fit exactly: a frame of eight steps' length is not cut.
    counter->perFrame = {0};
    w.step(8 * fixed);
    EXPECT_EQ(counter->perFrame.back(), 8);
    counter->perFrame.push_back(0);
    w.step(fixed);
    EXPECT_EQ(counter->perFrame.back(), 1);
}
