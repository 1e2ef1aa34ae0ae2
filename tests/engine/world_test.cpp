// The world's frame loop: lifecycle, destruction, invocations, routines and scenes,
// driven by stepping frames as the game does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/log.h"
#include "engine/world.h"

using engine::Behaviour;
using engine::GameObject;
using engine::World;

namespace {

// One frame at sixty frames a second, for tests that count frames. Tests that count seconds use
// advanceSeconds instead, with spans a little short of or past the due time, so that rounding to
// whole frames cannot decide the result.
constexpr float kStep = 1.0f / 60.0f;

// Records every hook it receives, prefixed with its label.
class Recorder : public Behaviour {
public:
    TILT_TYPE(Recorder)
    explicit Recorder(std::vector<std::string>* log, std::string label = "r")
        : log_(log), label_(std::move(label)) {
        // Registering the methods under names is what lets invoke, invokeRepeating and sendMessage
        // reach them by string. Count takes an int, which the Messages test uses to pass a fitting
        // and an unfitting argument.
        operation("Ping", &Recorder::ping);
        operation("Count", &Recorder::count);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void ping() { note("ping"); }
    void count(int n) { note("count" + std::to_string(n)); }

private:
    // The label keeps several recorders apart in one shared log: with label "a" an update is
    // written as "a:update".
    void note(const std::string& what) { log_->push_back(label_ + ":" + what); }
    // Borrowed, not owned. Even onDestroy writes through it, so the vector has to outlive the
    // behaviour.
    std::vector<std::string>* log_;
    std::string label_;
};

// Matches whole entries, so the label must be part of what is asked for: "r:ping", not "ping".
int countOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace

TEST(Lifecycle, HooksRunInOrderAndStartOnlyOnce) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    GameObject* o = w.createObject("thing");
    o->addComponent<Recorder>(&log);
    // On an active object awake and enable run inside addComponent; start waits for the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));
    w.step(kStep);
    EXPECT_EQ(log,
              (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:late"}));

    log.clear();
    o->setActive(false);
    w.step(kStep);
    o->setActive(true);
    w.step(kStep);
    // The frame stepped while inactive adds nothing between disable and enable. Coming back
    // repeats neither awake nor start, which belong to the behaviour's first activation.
    EXPECT_EQ(log, (std::vector<std::string>{"r:disable", "r:enable", "r:update", "r:late"}));
}

namespace {

// Only some hooks of their own, or hooks through the class they derive from: the frame runs
// each hook of every behaviour that has it, in the order the behaviours woke.
class FixedOnly : public Behaviour {
public:
    TILT_TYPE(FixedOnly)
    explicit FixedOnly(std::vector<std::string>* log) : log_(log) {}
    void fixedUpdate() override { log_->push_back("f:fixed"); }

private:
    std::vector<std::string>* log_;
};
// Has no hooks at all. It sits between behaviours that do, to show that it neither adds calls nor
// disturbs their order.
class Marker : public Behaviour {
public:
    TILT_TYPE(Marker)
};
// Overrides nothing itself, so its "h" entries appear only if hooks inherited from Recorder count
// as its own.
class HeirOfRecorder : public Recorder {
public:
    TILT_TYPE(HeirOfRecorder)
    using Recorder::Recorder;
};

}  // namespace

TEST(Lifecycle, EachHookReachesTheBehavioursWithItInWakeOrder) {
    std::vector<std::string> log;
    World w;
    GameObject* o = w.createObject("thing");
    o->addComponent<Recorder>(&log, "a");
    o->addComponent<Marker>();
    o->addComponent<FixedOnly>(&log);
    w.createObject("other")->addComponent<HeirOfRecorder>(&log, "h");
    // Added to the first object, but after the heir on the other one. The expected order a, h, b
    // therefore shows that calls follow waking and are not grouped by object.
    o->addComponent<Recorder>(&log, "b");
    // This frame uses up the start calls, so the log cleared after it holds just what a steady
    // frame does.
    w.step(kStep);
    log.clear();
    w.step(kStep);  // one fixed step a frame at 60 frames a second
    // The hooks run in passes over all behaviours: fixed updates first, then every update, then
    // every late update. No behaviour finishes its frame before the next one begins.
    EXPECT_EQ(log, (std::vector<std::string>{"f:fixed", "a:update", "h:update", "b:update",
                                             "a:late", "h:late", "b:late"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    GameObject* parent = w.createObject("parent");
    GameObject* child = w.createObject("child", &parent->transform());
    parent->setActive(false);
    // The child is active in itself, but its parent is not, so even awake is held back here.
    child->addComponent<Recorder>(&log);
    w.runFrames(3);
    EXPECT_TRUE(log.empty());
    parent->setActive(true);
    // Activating the parent is enough to wake the child, and a single frame then brings it through
    // start, update and late update.
    w.step(kStep);
    EXPECT_EQ(log,
              (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update", "r:late"}));
}

TEST(Lifecycle, BuildScopeWakesAfterFieldsAreSet) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    // A value no probe holds, so an awake that came too early or not at all can be told from a
    // proper one.
    int seenAtAwake = -1;
    struct Probe : Behaviour {
        int value = 0;
        int* seen = nullptr;
        void awake() override { *seen = value; }
    };
    {
        // While the scope is open addComponent does not call awake. Without it Probe::awake would
        // run before the next lines and write through a null pointer.
        World::BuildScope build(w);
        auto* p = w.createObject("probe")->addComponent<Probe>();
        p->seen = &seenAtAwake;
        p->value = 42;
        EXPECT_EQ(seenAtAwake, -1);
    }
    // Closing the scope ran awake, which by then saw both fields set and copied 42 out.
    EXPECT_EQ(seenAtAwake, 42);
}

TEST(Lifecycle, DisabledBehaviourGetsNoUpdateButStillWakes) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    GameObject* o = w.createObject("thing");
    {
        World::BuildScope build(w);
        // Disabling inside the scope comes before waking, so neither enable nor start is logged.
        // Outside a scope, addComponent would already have logged awake and enable by the time
        // setEnabled ran.
        o->addComponent<Recorder>(&log)->setEnabled(false);
    }
    w.runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake"}));
}

TEST(Destruction, IsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    GameObject* victim = w.createObject("victim");
    victim->addComponent<Recorder>(&log, "v");
    struct Killer : Behaviour {
        GameObject* target = nullptr;
        bool alive = false;
        void update() override {
            world().destroy(target);
            // Two objects, the victim and the killer, must still be counted right after destroy
            // returns. Code later in the same frame can thus go on using the victim.
            alive = world().objects().size() == 2;
        }
    };
    auto* killer = w.createObject("killer")->addComponent<Killer>();
    killer->target = victim;
    // A Ref turns false once its object is gone, so it can be tested after the frame, where the
    // raw pointer would dangle.
    engine::Ref<GameObject> ref(victim);
    w.step(kStep);
    EXPECT_TRUE(killer->alive);  // still there after the call
    EXPECT_FALSE(ref);           // gone by the end of the frame
    EXPECT_EQ(countOf(log, "v:disable"), 1);
    EXPECT_EQ(countOf(log, "v:destroy"), 1);
    EXPECT_EQ(w.objects().size(), 1u);
}

TEST(Destruction, DelayedBySecondsOfGameTimeAndTakesChildren) {
    World w;
    GameObject* parent = w.createObject("parent");
    GameObject* child = w.createObject("child", &parent->transform());
    engine::Ref<GameObject> p(parent), c(child);
    w.destroy(parent, 0.5f);
    // Game time reaches 0.45 s of the 0.5 s delay. The two seconds at scale 0 add nothing, and the
    // last 0.1 s brings it to 0.55 s, past the delay.
    w.advanceSeconds(0.45);
    EXPECT_TRUE(p && c);
    w.setTimeScale(0);
    w.advanceSeconds(2.0);
    EXPECT_TRUE(p);  // game time stands still
    w.setTimeScale(1);
    w.advanceSeconds(0.1);
    EXPECT_FALSE(p);
    // The child was not named in the destroy call; it goes because its parent does.
    EXPECT_FALSE(c);
}

TEST(Destruction, OfAComponentLeavesTheObject) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    GameObject* o = w.createObject("thing");
    auto* r = o->addComponent<Recorder>(&log);
    // Given a component instead of an object, destroy removes just that component, again by the
    // end of the frame, and the object stays in the world.
    w.destroy(r);
    w.step(kStep);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(w.objects().size(), 1u);
    EXPECT_EQ(countOf(log, "r:destroy"), 1);
}

TEST(Invocations, FireOnceAfterTheDelayAndGoOnWhileDisabled) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    auto* r = w.createObject("thing")->addComponent<Recorder>(&log);
    r->invoke("Ping", 0.5f);
    // Disabling stops updates but not pending invocations: the call still comes between 0.45 s and
    // 0.55 s, and two more seconds bring no second one.
    r->setEnabled(false);
    w.advanceSeconds(0.45);
    EXPECT_EQ(countOf(log, "r:ping"), 0);
    w.advanceSeconds(0.1);
    EXPECT_EQ(countOf(log, "r:ping"), 1);
    w.advanceSeconds(2);
    EXPECT_EQ(countOf(log, "r:ping"), 1);
}

TEST(Invocations, RepeatAfterTheFirstDelayWithThePeriod) {
    struct Case {
        float first, period, seconds;
        int expected;
    };
    // Calls fall at first, first + period, first + 2 * period and so on. A first delay of 0 with
    // period 5 gives calls at 0, 5 and 10 s, so three by 10.01 s; 1 with 2.5 gives 1, 3.5 and 6 s,
    // so three by 6.01 s. The case of 2.9 s ends just before its first call at 3 s.
    for (const Case c : {Case{0, 5, 0.01f, 1}, Case{0, 5, 10.01f, 3}, Case{3, 3, 2.9f, 0},
                         Case{3, 3, 9.01f, 3}, Case{1, 2.5f, 6.01f, 3}}) {
        std::vector<std::string> log;
        World w;
        auto* r = w.createObject("thing")->addComponent<Recorder>(&log);
        r->invokeRepeating("Ping", c.first, c.period);
        w.advanceSeconds(c.seconds);
        EXPECT_EQ(countOf(log, "r:ping"), c.expected)
            << c.first << "/" << c.period << " after " << c.seconds;
    }
}

TEST(Invocations, CancelByNameOrAllAndEndWithTheBehaviour) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    auto* r = w.createObject("thing")->addComponent<Recorder>(&log);
    r->invokeRepeating("Ping", 1, 1);
    // The same name may be scheduled twice, and one cancel by name must remove both while leaving
    // Count alone. A cancel without a name then clears the rest.
    r->invokeRepeating("Ping", 1, 1);
    r->invoke("Count", 1);
    r->cancelInvoke("Ping");
    EXPECT_FALSE(r->isInvoking("Ping"));
    EXPECT_TRUE(r->isInvoking("Count"));
    r->cancelInvoke();
    EXPECT_FALSE(r->isInvoking("Count"));

    // Scheduling works again after a full cancel. Calls at 0.1 and 0.2 s fall within the 0.25 s,
    // hence two.
    r->invokeRepeating("Ping", 0.1f, 0.1f);
    w.advanceSeconds(0.25);
    EXPECT_EQ(countOf(log, "r:ping"), 2);
    w.destroy(&r->gameObject());
    w.advanceSeconds(1);  // nothing calls into the dead
    EXPECT_EQ(countOf(log, "r:ping"), 2);
}

TEST(Invocations, CancelInsideACallStopsTheOthersDueTheSameFrame) {
    World w;
    struct Canceller : Behaviour {
        int calls = 0;
        Canceller() {
            // An operation can also be a lambda taking the raw argument, which this one ignores.
            operation("Tick", [this](const engine::Arg&) {
                ++calls;
                // Cancels by name from inside the call, which covers this repetition and its twin,
                // due in the same frame.
                cancelInvoke("Tick");
            });
        }
    };
    auto* c = w.createObject("c")->addComponent<Canceller>();
    c->invokeRepeating("Tick", 1, 1);
    c->invokeRepeating("Tick", 1, 1);
    w.advanceSeconds(3);
    // Without the cancel there would be two calls each second. One call means the twin was dropped
    // even though it was already due when the first ran.
    EXPECT_EQ(c->calls, 1);
}

namespace {
// Each entry in steps marks a wait that has been passed, so the last entry tells where the routine
// is held.
struct Walker : Behaviour {
    std::vector<std::string> steps;
    engine::Routine walk() {
        steps.push_back("begin");
        co_await engine::WaitSeconds{1.0f};
        steps.push_back("after 1s");
        co_await engine::NextFrame{};
        steps.push_back("next frame");
        // The condition reads a member through this, which relies on the routine ending when its
        // behaviour is destroyed.
        co_await engine::WaitUntil{[this] { return ready; }};
        steps.push_back("ready");
        // The outer routine stays here until the inner one has finished, its own half-second wait
        // included, so "end" cannot come before "inner done".
        co_await inner();
        steps.push_back("end");
    }
    engine::Routine inner() {
        steps.push_back("inner");
        co_await engine::WaitSeconds{0.5f};
        steps.push_back("inner done");
    }
    bool ready = false;
};
}  // namespace

TEST(Routines, RunToEachWaitAndNest) {
    World w;
    auto* walker = w.createObject("w")->addComponent<Walker>();
    // The routine runs at once up to its first wait, so "begin" is there before any frame is
    // stepped.
    walker->startCoroutine(walker->walk());
    EXPECT_EQ(walker->steps, (std::vector<std::string>{"begin"}));
    // This span passes both the one-second wait and the NextFrame after it. The routine is then
    // held by WaitUntil, since ready is still false.
    w.advanceSeconds(1.01);
    EXPECT_EQ(walker->steps.back(), "next frame");
    walker->ready = true;
    // One frame is enough to see the condition met, go on through "ready" and enter the inner
    // routine as far as its own wait.
    w.step(kStep);
    EXPECT_EQ(walker->steps.back(), "inner");
    w.advanceSeconds(0.6);
    EXPECT_EQ(walker->steps, (std::vector<std::string>{"begin", "after 1s", "next frame", "ready",
                                                       "inner", "inner done", "end"}));
}

TEST(Routines, ConditionsMayOwnWhatTheyCaptureAndNestedRoutinesMayEndAtOnce) {
    struct Owner : Behaviour {
        std::shared_ptr<bool> flag = std::make_shared<bool>(false);
        int steps = 0;
        engine::Routine run() {
            auto local = flag;
            // The lambda holds its own copy of the shared pointer, so the condition keeps the flag
            // alive by itself. Keeping it in a named variable first makes the co_await below move
            // it, and that ownership must survive the move.
            engine::WaitUntil set{[local] { return *local; }};
            co_await std::move(set);
            ++steps;
            co_await quick();
            ++steps;
        }
        // Ends without waiting once. Awaiting it must still hand control back to run, or the last
        // step would not be counted.
        engine::Routine quick() {
            ++steps;
            co_return;
        }
    };
    World w;
    auto* owner = w.createObject("o")->addComponent<Owner>();
    owner->startCoroutine(owner->run());
    w.runFrames(2);
    EXPECT_EQ(owner->steps, 0);
    *owner->flag = true;
    w.runFrames(2);
    // One step after the flag is set, one inside quick and one after it.
    EXPECT_EQ(owner->steps, 3);
}

TEST(Routines, FollowTheTimeScale) {
    struct Case {
        float scale;
        double seconds;
        bool woke;
    };
    // WaitSeconds counts game time, which is scale times seconds: 0.01 * 50 = 0.5 s is short of
    // the one-second wait, while 0.01 * 101 = 1.01 s passes it. At scale 0 no span is long enough.
    for (const Case c : {Case{0.0f, 100, false}, Case{0.01f, 50, false}, Case{0.01f, 101, true},
                         Case{1, 1.01, true}}) {
        World w;
        auto* walker = w.createObject("w")->addComponent<Walker>();
        w.setTimeScale(c.scale);
        walker->startCoroutine(walker->walk());
        w.advanceSeconds(c.seconds, 0.1f);
        // The first entry is written at the start, so a second one means the wait has ended.
        EXPECT_EQ(walker->steps.size() > 1, c.woke)
            << "scale " << c.scale << " after " << c.seconds;
    }
}

TEST(Routines, EndWithTheirBehaviourOrDeactivation) {
    World w;
    auto* walker = w.createObject("w")->addComponent<Walker>();
    walker->startCoroutine(walker->walk());
    // Deactivating the object ends its routines for good. Activating it again does not resume
    // them, so "begin" stays the only entry after two seconds.
    walker->gameObject().setActive(false);
    walker->gameObject().setActive(true);
    w.advanceSeconds(2);
    EXPECT_EQ(walker->steps.size(), 1u);

    auto* other = w.createObject("w2")->addComponent<Walker>();
    other->startCoroutine(other->walk());
    w.destroy(&other->gameObject());
    w.advanceSeconds(2);  // the sanitizers would catch a resumed routine of a dead object
}

TEST(Events, RaiseInOrderAndToleratesUnsubscribingDuringARaise) {
    engine::Event<> event;
    std::vector<int> order;
    // Declared ahead of the first listener because that listener's lambda refers to it. It is
    // filled in below, before the event is raised.
    engine::Subscription second;
    engine::Subscription first = event.subscribe([&] {
        order.push_back(1);
        second.reset();  // removed during the raise: skipped at once
    });
    second = event.subscribe([&] { order.push_back(2); });
    engine::Subscription third = event.subscribe([&] { order.push_back(3); });
    engine::Subscription late;
    engine::Subscription adder = event.subscribe([&] {
        // The check keeps later raises from adding more listeners. The new one does not hear the
        // raise that added it: the first raise gives 1, 3 and the second 1, 3, 5.
        if (!late.active()) late = event.subscribe([&] { order.push_back(5); });
    });
    event.raise();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    order.clear();
    event.raise();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(event.hasSubscribers());
    first.reset();
    third.reset();
    adder.reset();
    late.reset();
    EXPECT_FALSE(event.hasSubscribers());
}

TEST(Events, SubscriptionDiesWithItsOwner) {
    engine::Event<int> event;
    int sum = 0;
    {
        // The subscription is a scoped handle: leaving the block unsubscribes it. The sum
        // therefore stays at 2 and does not become 7.
        auto s = event.subscribe([&](int v) { sum += v; });
        event.raise(2);
    }
    event.raise(5);
    EXPECT_EQ(sum, 2);
}

TEST(Scenes, LoadByNameInAnyCaseReplacingTheSceneAtTheEndOfTheFrame) {
    World w;
    w.scenes().add("GamePlay", [](World& world) { world.createObject("bike"); });
    w.scenes().add("MainMenu", [](World& world) { world.createObject("menu"); });
    GameObject* keeper = w.createObject("keeper");
    // Exempts the object from scene changes, so it is still found after both loads below.
    keeper->dontDestroyOnLoad();
    ASSERT_TRUE(w.loadSceneNow("mainmenu"));
    // The scene's name is given as it was registered, not as it was asked for. The build index
    // counts from 0 in the order of adding, so the second scene has 1.
    EXPECT_EQ(w.sceneName(), "MainMenu");
    EXPECT_EQ(w.sceneBuildIndex(), 1);

    // Unlike loadSceneNow, this only asks for the change; the old scene lives on until the end of
    // the frame.
    w.loadScene("Gameplay");
    EXPECT_NE(w.find("menu"), nullptr);  // until the frame ends
    w.step(kStep);
    EXPECT_EQ(w.find("menu"), nullptr);
    EXPECT_NE(w.find("bike"), nullptr);
    EXPECT_NE(w.find("keeper"), nullptr);
    EXPECT_EQ(w.sceneName(), "GamePlay");

    engine::ScopedLogCapture capture;
    // An unknown name leaves the current scene in place, and the log names what was asked for.
    w.loadScene("Nowhere");
    w.step(kStep);
    EXPECT_EQ(w.sceneName(), "GamePlay");
    EXPECT_TRUE(capture.contains("Nowhere"));
}

TEST(Scenes, AsyncProgressRunsToNineTenthsThenOneWhenActive) {
    World w;
    w.scenes().add("Target", [](World& world) { world.createObject("target"); });
    auto load = w.loadSceneAsync("target");
    std::vector<float> seen;
    // The limit of 20 frames turns a load that does not finish into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 20 && !load->isDone; ++i) {
        w.step(kStep);
        seen.push_back(load->progress);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // Leaves out the last reading, which is the 1 of the finished load. The earlier ones must stay
    // within 0.9 and must not go backwards.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LE(seen[i], 0.9f);
        EXPECT_LE(seen[i], seen[i + 1]);
    }
    EXPECT_NE(w.find("target"), nullptr);
}

// A scene of three steps: an asynchronous load builds one a frame, hidden and asleep, while the
// old scene goes on; a direct load builds them all at once.
TEST(Scenes, AsyncLoadBuildsOneStepAFrameHiddenUntilTheWholeSceneIsThere) {
    std::vector<std::string> log;
    World w;
    engine::SceneSteps steps;
    for (const char* name : {"a", "b", "c"})
        steps.push_back([&log, name](World& world) {
            world.createObject(name)->addComponent<Recorder>(&log, name);
        });
    // A fourth step, so the build takes four frames. Its object is inactive by its own choice,
    // which the hiding of the whole build must not undo when the scene is shown.
    steps.push_back([](World& world) { world.createObject("hidden")->setActive(false); });
    w.scenes().addSteps("Target", steps);
    w.scenes().add("Old", [&log](World& world) {
        world.createObject("old")->addComponent<Recorder>(&log, "old");
    });
    ASSERT_TRUE(w.loadSceneNow("Old"));
    w.step(kStep);

    auto load = w.loadSceneAsync("TARGET");
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        w.step(kStep);
        seen.push_back(load->progress);
        EXPECT_EQ(w.find("a"), nullptr);  // unseen: the search passes over inactive objects
        EXPECT_EQ(w.sceneName(), "Old");
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], 0.9f * static_cast<float>(i + 1) / 4, 1e-6f);
    EXPECT_EQ(countOf(log, "a:awake"), 0);
    // One frame before the load began and four during it: building does not pause the old scene.
    EXPECT_EQ(countOf(log, "old:update"), 5);

    engine::ScopedLogCapture capture;
    // A second load is refused while one is under way. It still returns a handle, but that one
    // does not become done, and the first load carries on undisturbed.
    auto second = w.loadSceneAsync("Old");
    EXPECT_TRUE(capture.contains("scene \"Old\" not loaded: \"Target\" is still loading"));

    // The frame after the last build step makes the change: the old scene goes, the new one wakes,
    // and progress jumps from 0.9 to 1.
    w.step(kStep);
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.0f);
    EXPECT_FALSE(second->isDone);
    EXPECT_EQ(w.sceneName(), "Target");
    EXPECT_EQ(w.find("old"), nullptr);
    ASSERT_NE(w.find("c"), nullptr);
    EXPECT_EQ(w.find("hidden"), nullptr);  // built inactive, stays so
    EXPECT_EQ(countOf(log, "a:awake"), 1);

    log.clear();
    ASSERT_TRUE(w.loadSceneNow("target"));
    // No frame is stepped here, so the direct load has built and woken all the parts before
    // returning.
    EXPECT_EQ(countOf(log, "a:awake") + countOf(log, "b:awake") + countOf(log, "c:awake"), 3);
}

// A later step of a stepped build finds what the earlier steps made, as a direct build would,
// and never the scene being replaced, though it has objects of the same names and tags; the
// build's draws are those of a direct build from the same seed, whatever the old scene draws.
TEST(Scenes, AStepOfAnAsyncBuildSearchesTheSceneBeingBuilt) {
    struct Found {
        std::string byName, byTag;
        bool heldOff = false;  // a part built inactive stays unfound
        int persistentSeen = 0;
        int draw = 0;
    };
    // The steps write into the given Found by reference, so it must outlive the scene's loading.
    // One builder serves both loads, so a difference between their results can only come from how
    // the scene was loaded.
    auto build = [](Found& f) {
        engine::SceneSteps steps;
        steps.push_back([&f](World& w) {
            GameObject* camera = w.createObject("Main Camera");
            camera->tag = "MainCamera";
            w.createObject("Off")->setActive(false);
            f.draw = w.random().range(0, 1000000);
        });
        steps.push_back([&f](World& w) {
            GameObject* byName = w.find("Main Camera");
            GameObject* byTag = w.findWithTag("MainCamera");
            // Both scenes have a camera with this name and tag, so the id is recorded as the one
            // thing that tells them apart.
            f.byName = byName ? byName->tag + "/" + std::to_string(byName->id()) : "none";
            f.byTag = byTag ? byTag->name : "none";
            f.heldOff = w.find("Off") == nullptr;
            f.persistentSeen = static_cast<int>(w.findObjectsWithTag("Keeper").size());
            // The two draws come from separate steps, so in the stepped build other draws fall
            // between them.
            f.draw += w.random().range(0, 1000000);
        });
        return steps;
    };
    auto oldScene = [](World& w) {
        GameObject* camera = w.createObject("Main Camera");
        camera->tag = "MainCamera";
        GameObject* keeper = w.createObject("Keeper");
        keeper->tag = "Keeper";
        keeper->dontDestroyOnLoad();
    };

    Found direct, stepped;
    {
        World w;
        w.scenes().add("Old", oldScene);
        w.scenes().addSteps("New", build(direct));
        ASSERT_TRUE(w.loadSceneNow("Old"));
        // Set after the old scene is in place, so that it takes effect at the change to the new
        // scene. The stepped run uses the same seed at the same point.
        w.seedAtSceneChange(5);
        ASSERT_TRUE(w.loadSceneNow("New"));
    }
    World w;
    w.scenes().add("Old", oldScene);
    w.scenes().addSteps("New", build(stepped));
    ASSERT_TRUE(w.loadSceneNow("Old"));
    // Kept now, since the old camera is gone by the time the result is compared.
    const std::uint64_t oldCamera = w.find("Main Camera")->id();
    w.seedAtSceneChange(5);
    auto load = w.loadSceneAsync("New");
    for (int i = 0; i < 5 && !load->isDone; ++i) {
        // If the build shared this sequence, these draws would shift its numbers and the
        // comparison with the direct build would fail.
        w.random().value();  // the loading screen's own draws
        w.step(kStep);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(stepped.byTag, "Main Camera");
    EXPECT_NE(stepped.byName, "MainCamera/" + std::to_string(oldCamera));
    // The first 11 characters are the tag and the slash. This rules out "none", which would also
    // pass the check above.
    EXPECT_EQ(stepped.byName.substr(0, 11), "MainCamera/");
    EXPECT_TRUE(stepped.heldOff);
    // Persistent objects belong to no scene being replaced, so a build step finds the keeper in
    // either kind of load.
    EXPECT_EQ(stepped.persistentSeen, 1);
    EXPECT_EQ(direct.persistentSeen, 1);
    EXPECT_EQ(stepped.draw, direct.draw);
    // Once active, the new scene is the one searched.
    EXPECT_NE(w.find("Main Camera")->id(), oldCamera);
}

TEST(Messages, ReachEveryBehaviourWithTheOperationAndNeedNoReceiver) {
    std::vector<std::string> log;  // outlives the world, whose end still records
    World w;
    GameObject* o = w.createObject("thing");
    o->addComponent<Recorder>(&log, "a");
    o->addComponent<Recorder>(&log, "b");
    // The result is the number of behaviours that had the operation. With none it is 0, and that
    // is not an error.
    EXPECT_EQ(o->sendMessage("Count", 3), 2);
    EXPECT_EQ(o->sendMessage("StopCar"), 0);
    EXPECT_EQ(countOf(log, "a:count3") + countOf(log, "b:count3"), 2);
    engine::ScopedLogCapture capture;
    // A string does not fit the int that Count takes; the mismatch is reported in the log under
    // the operation's name.
    o->sendMessage("Count", std::string("many"));
    EXPECT_TRUE(capture.contains("Count"));
}

TEST(Random, WholeDrawsNeverReachTheUpperBound) {
    engine::Random r(7);
    std::vector<int> seen(11, 0);
    // The vector has slots 0 to 10, so a draw of 11 would make at() throw. Each of the ten values
    // is expected about 1000 times, and the bound of 800 leaves room for chance.
    for (int i = 0; i < 10000; ++i) ++seen.at(static_cast<std::size_t>(r.range(1, 11)));
    EXPECT_EQ(seen[0], 0);
    for (int v = 1; v <= 10; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 800);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = r.range(-5.0f, 5.0f);
        EXPECT_GE(f, -5.0f);
        // For fractions the upper bound itself is allowed, unlike for whole draws.
        EXPECT_LE(f, 5.0f);
    }
}

TEST(Transform, EulerRoundTripAndParenting) {
    for (glm::vec3 e :
         {glm::vec3(0, 90, 0), glm::vec3(30, 45, 60), glm::vec3(-30, 0, 0), glm::vec3(0, 50, 70)}) {
        const glm::vec3 back = engine::eulerFromQuat(engine::quatFromEuler(e));
        const glm::quat a = engine::quatFromEuler(e), b = engine::quatFromEuler(back);
        // Compares rotations, not angles, because different Euler angles can describe the same
        // rotation. The absolute value is needed because a quaternion and its negative are the
        // same rotation too.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    }
    // Yaw turns +z toward +x.
    const glm::vec3 f = engine::quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    World w;
    GameObject* p = w.createObject("p");
    p->transform().localPosition = {10, 0, 0};
    p->transform().setEulerAngles({0, 90, 0});
    GameObject* c = w.createObject("c", &p->transform());
    c->transform().localPosition = {0, 0, 1};
    // The parent's yaw turns the child's local +z into world +x, so the child stands at 10 + 1 =
    // 11.
    EXPECT_NEAR(c->transform().position().x, 11, 1e-5);
    // Detaching keeps the world position; the local position must be recomputed for that, or x
    // would drop to 0.
    c->transform().setParent(nullptr);
    EXPECT_NEAR(c->transform().position().x, 11, 1e-5);
}
