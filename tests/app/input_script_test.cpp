// Scripted input reaching the game the way a player's would: taps land where the object is
// shown, on a screen button or on a 3D control seen by a camera.
#include <gtest/gtest.h>

#include <cmath>

#include "app/input_script.h"
#include "common/key_bindings.h"
#include "engine/box_collider.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace {

// Apart from the check on argument parsing, each test writes a short timed script, makes it a
// world's input source, steps the world and reads what the game objects saw. The helpers stand at
// the receiving end: one records what lies under a press, the others can be reached by a scripted
// call through class and operation name. Text that does not parse fails in the parse helper, while
// an event that cannot be carried out shows up in failure() only after a step.
constexpr float kStep = 1.0f / 60.0f;

// Casts a ray through every press, as a 3D control would be found.
struct PressProbe : engine::Behaviour {
    // Empty until a press is seen, then the name of the object hit, or "nothing" when the ray
    // meets no collider. Frames without a press leave it alone, so a test can read it after the
    // press has passed.
    std::string hit;
    void update() override {
        if (!world().input().pointerDown()) return;
        auto* camera = engine::Camera::main();
        auto result = world().physics().raycast(
            camera->screenPointToRay(world().input().pointerPosition()), 100);
        hit = result ? result->collider->gameObject().name : "nothing";
    }
};

// Sets itself up in start, as the game's behaviours do; a call that came before would be undone.
struct Latch : engine::Behaviour {
    TILT_TYPE(Latch)
    int value = -1;
    // Registers set under the name that "call Latch.Set 5" uses. A derived class runs this
    // constructor too, so it has the same operation under its own class name.
    Latch() { operation("Set", &Latch::set); }
    void start() override { value = 0; }
    void set(int v) { value = v; }
};

// Has Set like its base, so a failed call to Sleeper.Set comes from no Sleeper being live, not
// from a missing operation.
struct Sleeper : Latch {
    TILT_TYPE(Sleeper)
};

app::InputScript parse(const std::string& text, engine::World& w) {
    app::ScriptError error;
    auto script = app::InputScript::parse(text, "in.txt", w.scenes(), error);
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(script) << error.message;
    return std::move(*script);
}

}  // namespace

TEST(InputScript, TapPressesAScreenButtonAndReleasesItAFrameLater) {
    engine::World w;
    engine::GameObject* b = w.createObject("PauseButton");
    auto* rect = b->addComponent<engine::RectTransform>();
    rect->setAnchor({1, 0});
    rect->anchoredPosition = {-60, 60};
    auto* button = b->addComponent<engine::Button>();
    int clicks = 0;
    auto s = button->onClick.subscribe([&] { ++clicks; });
    auto script = parse("0.1 tap PauseButton\n", w);
    w.setInputSource(&script);
    // At 60 frames a second 0.1 s is six frames, so the press falls in the seventh and the click,
    // which needs the release, in the eighth.
    w.runFrames(7);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isPressed());
    w.step(kStep);
    EXPECT_EQ(clicks, 1);
}

TEST(InputScript, TapAimsAtAWorldObjectThroughTheCameraThatShowsIt) {
    engine::World w;
    engine::GameObject* cam = w.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    // Both controls share height and depth and differ only in x, so a tap aimed with the wrong
    // sign or at the middle of the view would not report NitrousControl.
    for (float x : {-3.0f, 2.0f}) {
        engine::GameObject* control = w.createObject(x < 0 ? "BrakeControl" : "NitrousControl");
        control->transform().localPosition = {x, -1.0f, 8.0f};
        control->addComponent<engine::BoxCollider>()->isTrigger = true;
    }
    auto* probe = w.createObject("probe")->addComponent<PressProbe>();
    auto script = parse("0 tap NitrousControl\n", w);
    w.setInputSource(&script);
    w.runFrames(2);
    EXPECT_EQ(probe->hit, "NitrousControl");
}

TEST(InputScript, ATapOnSomethingAbsentOrUnseenIsARunTimeFailureNamingTheLine) {
    engine::World w;
    engine::GameObject* cam = w.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    // The tap test above has its controls in view at z = 8; this object lies on the other side of
    // the camera. It exists, so only being unseen can fail the tap.
    w.createObject("Behind")->transform().localPosition = {0, 0, -20};
    for (const std::string line : {"0 tap Nobody", "0 tap Behind"}) {
        auto script = parse("# first\n" + line + "\n", w);
        w.setInputSource(&script);
        w.step(kStep);
        ASSERT_TRUE(script.failure()) << line;
        EXPECT_NE(script.failure()->find("in.txt:2"), std::string::npos) << *script.failure();
        // The script dies at the end of this pass while the world lives on, so the world must let
        // go of it first.
        w.setInputSource(nullptr);
    }
}

TEST(InputScript, CallArgumentsKeepTheirKind) {
    EXPECT_EQ(app::parseArg(" 12"), engine::Arg(12));
    EXPECT_EQ(app::parseArg("-0.5"), engine::Arg(-0.5f));
    EXPECT_EQ(app::parseArg("true"), engine::Arg(true));
    EXPECT_EQ(app::parseArg("Gameplay"), engine::Arg(std::string("Gameplay")));
    EXPECT_EQ(app::parseArg("\"two words\""), engine::Arg(std::string("two words")));
    // Empty text gives an Arg with no value, not an empty string.
    EXPECT_EQ(app::parseArg(""), engine::Arg());
}

TEST(InputScript, AnEventAtTimeZeroReachesBehavioursThatHaveStarted) {
    engine::World w;
    auto* latch = w.createObject("latch")->addComponent<Latch>();
    auto script = parse("0 call Latch.Set 5\n", w);
    w.setInputSource(&script);
    w.step(kStep);
    // The streamed text is evaluated only when the check fails, which is just when failure() holds
    // something to dereference.
    EXPECT_FALSE(script.failure()) << *script.failure();
    // 5 needs start to run before the call within the same step: the other way round, start would
    // put the value back to 0.
    EXPECT_EQ(latch->value, 5);
}

TEST(InputScript, ACallThatReachesNoLiveBehaviourIsARunTimeFailureNamingTheLine) {
    struct Case {
        std::string line;
        std::string says;
    };
    // A live Latch is present in every case. It does not answer for Sleeper, though Sleeper
    // derives from it, and in the last case the class is found but the operation is not.
    for (const Case& c : {Case{"0 call Nobody.Set 1", "no live behaviour of class Nobody"},
                          Case{"0 call Sleeper.Set 1", "no live behaviour of class Sleeper"},
                          Case{"0 call Latch.Unset", "Latch has no operation Unset"}}) {
        engine::World w;
        w.createObject("latch")->addComponent<Latch>();
        // Disabled, and on an object that was never active: neither is live.
        w.createObject("off")->addComponent<Sleeper>()->setEnabled(false);
        engine::GameObject* inactive = w.createObject("inactive");
        // Switched off before the component is added, so the Sleeper never sits on an active
        // object.
        inactive->setActive(false);
        inactive->addComponent<Sleeper>();
        auto script = parse("# first\n" + c.line + "\n", w);
        w.setInputSource(&script);
        w.step(kStep);
        ASSERT_TRUE(script.failure()) << c.line;
        EXPECT_NE(script.failure()->find("in.txt:2: "), std::string::npos) << *script.failure();
        EXPECT_NE(script.failure()->find(c.says), std::string::npos) << *script.failure();
    }
}

TEST(InputScript, ASceneWithASeedDrawsAsAStartWithThatSeed) {
    auto drawsOfABuild = [](const std::string& line) {
        engine::World w;
        std::vector<int> draws;
        // The builder makes the draw, so the number recorded shows the generator's state at the
        // moment the scene is built.
        w.scenes().add("Drawn", [&draws](engine::World& world) {
            draws.push_back(world.random().range(0, 1000000));
        });
        w.random().setSeed(3);
        w.random().range(0, 10);  // the earlier scene's draws
        auto script = parse(line + "\n", w);
        w.setInputSource(&script);
        w.step(kStep);
        return draws;
    };
    engine::Random fresh(11);
    EXPECT_EQ(drawsOfABuild("0 scene Drawn 11"), std::vector<int>{fresh.range(0, 1000000)});
    // Without a seed the scene goes on with the stream of seed 3, already one draw along, so its
    // number differs from the first draw of seed 11.
    EXPECT_NE(drawsOfABuild("0 scene Drawn"), drawsOfABuild("0 scene Drawn 11"));
}

// The steering keys ease the tilt to their side and back as the window's keyboard does, on top
// of the last tilt line; a script without them feeds its tilt lines alone.
TEST(InputScript, SteeringKeysTiltAsTheKeyboardDoesOverTheTiltLines) {
    const struct {
        const char* script;
        float atHalfSecond;    // tilt 0.5 s after the key went down
        float atThreeSeconds;  // and 1.5 s after it came up
    } cases[] = {
        {"0 key down d\n1.5 key up d\n", 1.0f - std::exp(-3.0f), 0.0f},
        {"0 key down left\n1.5 key up left\n", -(1.0f - std::exp(-3.0f)), 0.0f},
        {"0 tilt 0.3\n0 key down a\n1.5 key up a\n", 0.3f - (1.0f - std::exp(-3.0f)), 0.3f},
        {"0 tilt 0.8\n0 key down d\n1.5 key up d\n", 1.0f, 0.8f},  // held to the full tilt
        {"0 tilt 4\n", 4.0f, 4.0f},                                // no keys: the line as it stands
        {"0 key down a\n0 key down d\n", 0.0f, 0.0f},              // both sides: straight on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        engine::World w;
        bindings::install(w);  // as the game does: the arrows steer through their binding
        auto script = parse(c.script, w);
        w.setInputSource(&script);
        w.runFrames(31, kStep);  // the keys go down at the first frame's end
        EXPECT_NEAR(w.input().acceleration().x, c.atHalfSecond, 0.01f);
        w.runFrames(150, kStep);
        EXPECT_NEAR(w.input().acceleration().x, c.atThreeSeconds, 0.01f);
    }
}
