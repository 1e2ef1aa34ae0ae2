// Tweens driven by the frame loop: timing in game time, easing, callbacks by name, and what
// happens to tweens of objects that go away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas_group.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/text_mesh.h"
#include "engine/tween.h"
#include "engine/world.h"

using engine::Ease;
using engine::GameObject;
using engine::World;

namespace {

// One frame in seconds. The frame counts below rest on runFrames using the same step, so that 60
// frames make one second at normal time scale.
constexpr float kStep = 1.0f / 60.0f;

// Receives tween callbacks by name and keeps them in order.
class Listener : public engine::Behaviour {
public:
    TILT_TYPE(Listener)
    Listener() {
        // Tweens find a callback by these strings, so they must match the onUpdate and onComplete
        // names used in the tests.
        operation("tick", &Listener::tick);
        operation("done", &Listener::done);
    }
    // Each update adds to both lists, so values holds one number for each "tick" in calls.
    void tick(float v) { calls.push_back("tick"), values.push_back(v); }
    void done() { calls.push_back("done"); }
    int completions() const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), "done"));
    }

    std::vector<std::string> calls;
    std::vector<float> values;
};

// The members are initialised in the order written, so world must stay first: the others are made
// from it. The listener sits on obj, which is where callbacks of obj's tweens arrive when no other
// target is named.
struct TweenWorld : ::testing::Test {
    World world;
    GameObject* obj = world.createObject("obj");
    Listener* listener = obj->addComponent<Listener>();
    engine::TweenSystem& tweens = world.tweens();
};

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(TweenWorld, ValueTweenWaitsForItsDelayThenUpdatesAndCompletesOnceOnTime) {
    tweens.valueTo(
        obj, 0, 10,
        {.time = 1, .delay = 0.5f, .ease = Ease::Linear, .onUpdate = "tick", .onComplete = "done"});
    // 29 frames are 0.4833 s, one frame short of the delay.
    world.runFrames(29);
    EXPECT_TRUE(listener->calls.empty()) << "nothing before the delay is over";
    world.runFrames(60);  // game time 1.4833
    EXPECT_EQ(listener->completions(), 0);
    // The tween has run for 1.4833 - 0.5 = 0.9833 s, which is 59/60 of its way from 0 to 10.
    EXPECT_NEAR(listener->values.back(), 10.0f * 59 / 60, 1e-3f);
    world.step(kStep);  // 1.5 s: the end
    ASSERT_EQ(listener->completions(), 1);
    EXPECT_EQ(listener->calls.back(), "done") << "the completion comes after every update";
    EXPECT_EQ(listener->values.back(), 10.0f) << "the last update lands exactly on the target";
    // Updates come in frames 30 to 90. Frame 30 ends the delay and sends the starting value, which
    // makes 61 and not 60.
    EXPECT_EQ(listener->values.size(), 61u);  // from 0.5 s to 1.5 s, both ends included
    EXPECT_TRUE(std::is_sorted(listener->values.begin(), listener->values.end()));
    // Further frames show that a finished tween is gone and cannot complete again.
    world.runFrames(30);
    EXPECT_EQ(listener->completions(), 1);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenWorld, TimeScaleZeroFreezesTweensAndTheirCallbacks) {
    tweens.valueTo(obj, 0, 1,
                   {.time = 1, .ease = Ease::Linear, .onUpdate = "tick", .onComplete = "done"});
    world.runFrames(30);
    world.setTimeScale(0);
    const std::size_t updates = listener->values.size();
    // At normal scale these 600 frames would be 10 s, ten times the length of the tween.
    world.runFrames(600);
    EXPECT_EQ(listener->values.size(), updates) << "a paused game sends no updates";
    EXPECT_EQ(listener->completions(), 0);
    world.setTimeScale(1);
    // Half of the tween was done before the pause, so exactly 30 frames remain: 29 that must not
    // complete it and one that must.
    world.runFrames(29);
    EXPECT_EQ(listener->completions(), 0);
    world.step(kStep);
    EXPECT_EQ(listener->completions(), 1);
}

TEST_F(TweenWorld, UnscaledTweenRunsWhileTheGameIsSlowed) {
    world.setTimeScale(0.01f);
    tweens.valueTo(obj, 0, 1, {.time = 0.5f, .onComplete = "done", .ignoreTimeScale = true});
    // In scaled time these 30 frames are only 0.005 s; the tween can finish only by counting the
    // full 0.5 s of unscaled time.
    world.runFrames(30);
    EXPECT_EQ(listener->completions(), 1);
}

TEST_F(TweenWorld, TweenMadeDuringAFrameTakesItsFirstStepInTheNext) {
    // A completion that starts the next stage: chained tallies keep their timeline.
    struct Chain : engine::Behaviour {
        TILT_TYPE(Chain)
        Chain() { operation("next", &Chain::next); }
        // Runs as the completion callback of the first tween, so the second is added while the
        // tween system is in the middle of a frame. Its "done" goes to the listener on the same
        // object.
        void next() {
            startedAt = world().time().time;
            world().tweens().valueTo(&gameObject(), 0, 1, {.time = 1, .onComplete = "done"});
        }
        // Stays negative if the callback never comes, which the check of the start time then
        // catches.
        double startedAt = -1;
    };
    auto* chain = obj->addComponent<Chain>();
    tweens.valueTo(obj, 0, 1, {.time = 1, .onComplete = "next"});
    world.runFrames(60);
    EXPECT_NEAR(chain->startedAt, 1.0, 1e-6);
    // The first stage ends in frame 60. If the second took a step in that same frame, it would be
    // complete here, in frame 119, instead of in frame 120.
    world.runFrames(59);
    EXPECT_EQ(listener->completions(), 0);
    world.step(kStep);
    EXPECT_EQ(listener->completions(), 1) << "the second stage ends 1 s after the first";
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    // The loop needs the curves to be numbered from 0 without gaps and InOutElastic to be the
    // last; a curve added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::easeName(e)));
        EXPECT_EQ(engine::ease(e, 0.0f), 0.0f);
        EXPECT_EQ(engine::ease(e, 1.0f), 1.0f);
        // Time past the end is held at 1, so a long frame cannot carry a curve beyond its target.
        EXPECT_EQ(engine::ease(e, 2.0f), 1.0f);
        EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e);
    }
    // Names are matched without regard to case, and the "ease" in front may be left out. An
    // unknown name gives an empty result instead of a default curve.
    EXPECT_EQ(engine::easeFromName("EASEINOUTBACK"), Ease::InOutBack);
    EXPECT_EQ(engine::easeFromName("outQuad"), Ease::OutQuad);
    EXPECT_FALSE(engine::easeFromName("wobbly"));
    EXPECT_EQ(engine::kDefaultEase, Ease::OutExpo);
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease e;
        float t, expected;
    };
    // The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and OutExpo at 0.5 is 1 - 2^-5. The other in-out
    // curves are checked at their midpoint, where the two halves meet at 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::ease(c.e, c.t), c.expected, 1e-4f)
            << engine::easeName(c.e) << " at " << c.t;
    EXPECT_LT(engine::ease(Ease::InOutBack, 0.15f), 0.0f) << "back curves pull back first";
    EXPECT_GT(engine::ease(Ease::InOutBack, 0.85f), 1.0f) << "and overshoot before settling";
}

TEST_F(TweenWorld, MoveScaleAndRotateLandExactlyWhateverTheCurve) {
    GameObject* parent = world.createObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    obj->transform().setParent(&parent->transform(), false);
    for (Ease e : {Ease::InOutBack, Ease::OutExpo, Ease::InOutBounce, Ease::OutElastic}) {
        SCOPED_TRACE(std::string(engine::easeName(e)));
        obj->transform().localPosition = {0, 0, 0};
        obj->transform().localScale = {1, 1, 1};
        // The parent stands at x = 10, so a tween that took this target as a world position would
        // leave the local x at -30.
        tweens.moveTo(obj, {-20, 0, 0}, {.time = 1, .ease = e, .local = true});
        tweens.scaleTo(obj, {3, 3, 3}, {.time = 0.5f, .ease = e});
        world.runFrames(60);
        // The comparison is exact on purpose: the last step has to set the target itself, since a
        // value worked out from the curve could be off by rounding. The scale was done after 30
        // frames and must hold until here.
        EXPECT_EQ(obj->transform().localPosition, glm::vec3(-20, 0, 0));
        EXPECT_EQ(obj->transform().localScale, glm::vec3(3, 3, 3));
    }
    // Without local the target is a world position, reached through the parent's offset; that
    // conversion may round, hence the tolerance in the check.
    tweens.moveTo(obj, {1, 2, 3}, {.time = 0.25f});
    world.runFrames(15);
    expectNear(obj->transform().position(), {1, 2, 3});

    // A world rotation goes the short way round and lands on the angles given.
    obj->transform().setParent(nullptr);
    obj->transform().setEulerAngles({0, 0, 0});
    tweens.rotateTo(obj, {-30, 0, 0}, {.time = 0.5f});
    world.runFrames(15);
    const float halfway = obj->transform().eulerAngles().x;
    EXPECT_GT(halfway, 300.0f) << "turns through -x, not the long way through +x";
    world.runFrames(15);
    // Angles read back between 0 and 360 here, so -30 appears as 330.
    expectNear(obj->transform().eulerAngles(), {330, 0, 0}, 1e-3f);
    tweens.rotateTo(obj, {0, 50, 70}, {.time = 1});
    world.runFrames(60);
    expectNear(obj->transform().eulerAngles(), {0, 50, 70}, 1e-3f);
}

TEST_F(TweenWorld, ColourAndFadeReachTheirTargets) {
    GameObject* text = world.createObject("coinsText");
    auto* mesh = text->addComponent<engine::TextMesh>();
    tweens.colorTo(mesh, {1, 0, 0, 1}, {.time = 1, .delay = 1.2f, .ease = Ease::Linear});
    // 72 frames use up the delay of 1.2 s, and 30 more are half of the tween. The tolerance of
    // 0.02 is a little more than the 1/60 that green moves in one frame.
    world.runFrames(72 + 30);
    EXPECT_NEAR(mesh->color.g, 0.5f, 0.02f) << "halfway from white to red";
    world.runFrames(30);
    EXPECT_EQ(mesh->color, glm::vec4(1, 0, 0, 1));

    // A renderer gets its own copy of a shared material; the other user keeps the original.
    auto shared = engine::makeMaterial({0, 0, 1, 1});
    auto* a =
        world.createObject("a")->addComponent<engine::MeshRenderer>(engine::MeshKind::Box, shared);
    auto* b =
        world.createObject("b")->addComponent<engine::MeshRenderer>(engine::MeshKind::Box, shared);
    tweens.colorTo(a, {0, 1, 0, 1}, {.time = 0.5f});
    world.runFrames(30);
    EXPECT_EQ(a->material().color, glm::vec4(0, 1, 0, 1));
    // Blue here proves that tweening a did not write into the material both renderers were given.
    EXPECT_EQ(b->sharedMaterial->color, glm::vec4(0, 0, 1, 1));

    // Fading an object with a group drives the group's opacity.
    GameObject* logo = world.createObject("logo");
    auto* group = logo->addComponent<engine::CanvasGroup>();
    // The group starts transparent, because a fade to 1 from full opacity would prove nothing.
    group->setAlpha(0);
    tweens.fadeTo(logo, 1, {.time = 1});
    world.runFrames(60);
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(TweenWorld, ShakeStaysWithinItsAmountAndEndsWhereTheObjectWouldBe) {
    // The object drifts forward on its own while it shakes (a camera gliding after a crash).
    struct Drift : engine::Behaviour {
        TILT_TYPE(Drift)
        void update() override { transform().translate({0, 0, 0.1f}); }
    };
    obj->transform().setPosition({5, 5, 5});
    obj->addComponent<Drift>();
    tweens.shakePosition(obj, {1, 1, 1}, {.time = 0.6f});
    bool moved = false;
    for (int f = 1; f < 36; ++f) {
        world.step(kStep);
        // Where the object would be without the shake: after f frames the drift has added 0.1 * f
        // to z.
        const glm::vec3 base{5, 5, 5 + 0.1f * f};
        const glm::vec3 off = obj->transform().position() - base;
        // The allowed offset shrinks in a straight line over the 36 frames of the shake: 0.5 at
        // frame 18, nearly nothing at frame 35. The added 1e-3 is room for rounding.
        const float reach = 1.0f - f / 36.0f + 1e-3f;
        EXPECT_LE(std::abs(off.x), reach);
        EXPECT_LE(std::abs(off.z), reach);
        moved = moved || glm::length(off) > 0.05f;
    }
    // Without this, a shake that did nothing at all would pass the limits above.
    EXPECT_TRUE(moved);
    world.step(kStep);
    // The drift of 3.6 along z must survive. A shake that put back the position it started from
    // would end at z = 5 instead of 8.6.
    expectNear(obj->transform().position(), {5, 5, 5 + 0.1f * 36});
    EXPECT_EQ(tweens.count(*obj), 0);
}

TEST_F(TweenWorld, PunchSwingsAndSettlesBackAtRest) {
    obj->transform().setEulerAngles({10, 20, 0});
    const glm::quat rest = obj->transform().rotation();
    tweens.punchRotation(obj, {0.3f, 0.3f, 0.3f}, {.time = 0.5f});
    world.runFrames(4);
    EXPECT_GT(std::abs(glm::dot(rest, obj->transform().rotation())), 0.0f);
    EXPECT_NE(obj->transform().rotation(), rest) << "the knock shows at once";
    world.runFrames(26);
    const glm::quat end = obj->transform().rotation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared; 1 means that the object is back at rest.
    EXPECT_NEAR(std::abs(glm::dot(rest, end)), 1.0f, 1e-6f);

    obj->transform().localScale = {1, 1, 1};
    tweens.punchScale(obj, {1, 1, 1}, {.time = 0.5f});
    // 10 of the punch's 30 frames, so that the stop comes in the middle of the swing.
    world.runFrames(10);
    tweens.stop(*obj);
    SCOPED_TRACE("a stopped punch takes its offset back");
    expectNear(obj->transform().localScale, {1, 1, 1});
}

TEST_F(TweenWorld, DestroyedObjectEndsItsTweensSilently) {
    engine::ScopedLogCapture log;
    tweens.valueTo(obj, 0, 1, {.time = 1, .onUpdate = "tick", .onComplete = "done"});
    tweens.moveTo(obj, {0, 10, 0}, {.time = 1});
    world.runFrames(20);
    // The listener belongs to obj, so from here on only the tween count and the log are looked at,
    // not the listener.
    world.destroy(obj);
    world.runFrames(60);
    EXPECT_EQ(tweens.count(), 0);
    EXPECT_TRUE(log.lines().empty());

    // Callbacks aimed at another object that is gone go nowhere; the tween itself finishes.
    GameObject* mover = world.createObject("mover");
    GameObject* receiver = world.createObject("receiver");
    auto* heard = receiver->addComponent<Listener>();
    // The target sends the completion to receiver instead of mover. It is destroyed before the
    // first step, so the name has nowhere to go when the move ends.
    tweens.moveTo(mover, {1, 0, 0}, {.time = 0.5f, .onComplete = "done", .target = receiver});
    world.destroy(receiver);
    world.runFrames(30);
    EXPECT_EQ(mover->transform().position(), glm::vec3(1, 0, 0));
    (void)heard;
}

TEST_F(TweenWorld, InactiveObjectWaitsAndResumes) {
    tweens.valueTo(obj, 0, 1, {.time = 1, .onComplete = "done"});
    world.runFrames(30);
    obj->setActive(false);
    // Two seconds of inactivity, longer than the whole tween, must not use up any of the half
    // second it has left.
    world.runFrames(120);
    obj->setActive(true);
    world.runFrames(29);
    EXPECT_EQ(listener->completions(), 0);
    world.step(kStep);
    EXPECT_EQ(listener->completions(), 1);
}

TEST_F(TweenWorld, NewTweenOfTheSameKindReplacesTheRunningOne) {
    tweens.moveTo(obj, {10, 0, 0}, {.time = 1, .onComplete = "done"});
    tweens.valueTo(obj, 0, 1, {.time = 2, .onUpdate = "tick"});
    world.runFrames(30);
    // Comes halfway through the first move and takes its place, and with it goes that move's
    // "done".
    tweens.moveTo(obj, {0, 5, 0}, {.time = 0.5f});
    world.runFrames(30);
    EXPECT_EQ(obj->transform().position(), glm::vec3(0, 5, 0));
    // Frame 120 is well past frame 60, where the first move would have completed, and is just
    // where the two-second value tween ends.
    world.runFrames(60);
    EXPECT_EQ(listener->completions(), 0) << "the replaced move never completes";
    EXPECT_EQ(listener->values.back(), 1.0f) << "value tweens are not replaced";
}

TEST_F(TweenWorld, StoppingEndsWithoutCompletion) {
    // Both tweens are of the same kind on the same object and differ only in name, so the count of
    // 1 below shows that stopping by name leaves the other running.
    const auto id = tweens.valueTo(obj, 0, 1, {.onComplete = "done", .name = "count"});
    tweens.valueTo(obj, 0, 1, {.onComplete = "done", .name = "other"});
    EXPECT_TRUE(tweens.isRunning(id));
    world.runFrames(10);
    tweens.stopByName("count");
    EXPECT_FALSE(tweens.isRunning(id));
    EXPECT_EQ(tweens.count(*obj), 1);
    tweens.stop(*obj);
    // Gives a tween that was not really stopped time to complete and be noticed.
    world.runFrames(120);
    EXPECT_EQ(listener->completions(), 0);

    engine::ScopedLogCapture log;
    // With no object to move, no tween is made: the id is 0, and the log names the completion
    // callback, which points to the call that went wrong.
    EXPECT_EQ(tweens.moveTo(nullptr, {1, 1, 1}, {.onComplete = "BestDistance"}), 0u);
    EXPECT_TRUE(log.contains("BestDistance"));
}
