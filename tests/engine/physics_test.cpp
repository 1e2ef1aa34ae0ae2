// Rigid bodies, contacts and ray casts, driven through the world's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"

using engine::Behaviour;
using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ForceMode;
using engine::GameObject;
using engine::Ray;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SphereCollider;
using engine::World;

namespace {

// Builds small worlds, runs them by frames or single steps, and compares what the physics reports
// with values worked out by hand. In the contact tests a ContactLog on the objects appends its
// messages to one Log held by the test, so the order of the strings is the order of delivery.
// Contacts show up only once a step has run, while ray casts answer from the transforms as they
// stand. Since many distances are chosen to fall just inside or outside an overlap, changing a
// size, speed or frame count usually means working out the expected log again.
constexpr float kStep = 1.0f / 60.0f;

using Log = std::vector<std::string>;

// Writes "<object>:<event>:<other object>" for every contact message it gets.
class ContactLog : public Behaviour {
public:
    TILT_TYPE(ContactLog)
    explicit ContactLog(Log* log) : log_(log) {}
    void onTriggerEnter(Collider& other) override { note("enter", other.gameObject().name); }
    void onTriggerExit(Collider& other) override { note("exit", other.gameObject().name); }
    void onCollisionEnter(const Collision& c) override {
        note("collide", c.gameObject->name);
        // The log line holds only names, so the whole collision is copied here for tests that look
        // at normals, points and velocities after the step.
        last = c;
    }
    Collision last;

private:
    // The receiver's name comes first, so a shared log tells the two sides apart:
    // "bike:enter:coin" is the message the bike got, "coin:enter:bike" the one the coin got.
    void note(const char* what, const std::string& other) {
        log_->push_back(gameObject().name + ":" + what + ":" + other);
    }
    // Not owned. Several objects write to the same log, which makes the order of messages between
    // them visible.
    Log* log_;
};

// With no flag set this is a static, solid box. The kinematic flag counts only together with
// rigidbody, because makeBox reads it only when it adds a body.
struct Body {
    bool rigidbody = false;
    bool kinematic = false;
    bool trigger = false;
};

// An object with a unit box collider and a contact log.
GameObject* makeBox(World& w, Log& log, const std::string& name, glm::vec3 at, Body body = {}) {
    GameObject* o = w.createObject(name);
    o->transform().localPosition = at;
    if (body.rigidbody) o->addComponent<Rigidbody>()->isKinematic = body.kinematic;
    // The unit box is centred on its object, so two of them in line along an axis overlap when
    // their centres are less than 1 apart. Most distances in the contact tests rest on this.
    o->addComponent<BoxCollider>(glm::vec3(1.0f), body.trigger);
    o->addComponent<ContactLog>(&log);
    return o;
}

}  // namespace

// [Bodies] ------------------------------------------------------------------------------

TEST(Rigidbody, FreeBodyFollowsItsVelocityEachFixedStep) {
    World w;
    GameObject* o = w.createObject("bike");
    auto* rb = o->addComponent<Rigidbody>();
    rb->velocity = {0, 0, 6};
    w.runFrames(60);
    // 60 steps of 1/60 s at 6 units a second make 6 units; the tolerance covers the rounding that
    // builds up over the steps.
    EXPECT_NEAR(o->transform().position().z, 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(o->transform().position().y, 0.0f);  // no gravity unless asked for

    rb->useGravity = true;
    rb->velocity = {};
    w.runFrames(60);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
    // One second of free fall is about 4.9 units. The exact figure depends on whether a step
    // changes the velocity before or after the position, so only a loose bound is checked.
    EXPECT_LT(o->transform().position().y, -4.0f);
}

TEST(Rigidbody, KinematicBodyIgnoresVelocityAndForcesButTakesMoves) {
    World w;
    GameObject* o = w.createObject("car");
    auto* rb = o->addComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = true;
    // Gravity, a velocity and a force are all set, so if one of them acted on a kinematic body it
    // would leave the origin.
    rb->velocity = {1, 0, 0};
    rb->addForce({0, 0, 100});
    w.runFrames(10);
    EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
    rb->movePosition({0, 0, 5});
    EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));  // at the next step
    w.step(kStep);
    EXPECT_EQ(o->transform().position(), glm::vec3(0, 0, 5));
}

TEST(Rigidbody, ConstraintsFreezeTheirAxes) {
    World w;
    GameObject* o = w.createObject("car");
    auto* rb = o->addComponent<Rigidbody>();
    rb->useGravity = true;
    rb->velocity = {3, 3, 3};
    rb->angularVelocity = {0, 1, 0};
    // Only z stays free. The body should then travel 3 units along z in a second while gravity,
    // the x and y velocity and the spin about y have no effect.
    rb->constraints = RigidbodyConstraints::FreezePositionX |
                      RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationY;
    w.runFrames(60);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(o->transform().position().y, 0.0f);
    EXPECT_NEAR(o->transform().position().z, 3.0f, 1e-3f);
    // The velocity on frozen axes is cleared, not merely ignored, so gravity does not pile up in y
    // during the 60 steps and break loose once the constraint is lifted.
    EXPECT_EQ(rb->velocity, glm::vec3(0, 0, 3));
    // A unit quaternion has w = 1 only when it stands for no rotation.
    EXPECT_FLOAT_EQ(o->transform().rotation().w, 1.0f);

    rb->constraints = RigidbodyConstraints::FreezeAll;
    const glm::vec3 before = o->transform().position();
    rb->addForce({50, 50, 50}, ForceMode::VelocityChange);
    w.runFrames(10);
    EXPECT_EQ(o->transform().position(), before);
}

TEST(Rigidbody, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expectedVz;  // after one step of a 10 along z on a 2 kg body
    };
    // With 10 applied to 2 kg for 1/60 s, Force gives 10 / 2 / 60 = 0.083, Acceleration 10 / 60 =
    // 0.167, Impulse 10 / 2 = 5 and VelocityChange 10. A mass other than 1 is needed to tell the
    // modes that divide by mass from those that do not.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        World w;
        auto* rb = w.createObject("ball")->addComponent<Rigidbody>();
        rb->mass = 2;
        rb->addForce({0, 0, 10}, c.mode);
        w.step(kStep);
        EXPECT_NEAR(rb->velocity.z, c.expectedVz, 1e-5f) << static_cast<int>(c.mode);
        w.step(kStep);  // forces act once
        EXPECT_NEAR(rb->velocity.z, c.expectedVz, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, DragSlowsAndBadVelocityLeavesTheBodyInPlace) {
    World w;
    GameObject* o = w.createObject("ball");
    auto* rb = o->addComponent<Rigidbody>();
    rb->drag = 1;
    rb->velocity = {0, 0, 10};
    w.runFrames(60);
    // A drag of 1 over one second leaves about 1/e of the speed: 3.68 for a smooth decay, 3.65 if
    // each step multiplies by 1 - 1/60. The bounds of 3 and 4 accept either formula.
    EXPECT_LT(rb->velocity.z, 4.0f);
    EXPECT_GT(rb->velocity.z, 3.0f);

    const glm::vec3 at = o->transform().position();
    // NaN spreads through sums, so one step that added this velocity would lose the position for
    // good. The body has to stay at its last finite place instead.
    rb->velocity = {std::nanf(""), 0, 0};
    w.runFrames(3);
    EXPECT_EQ(o->transform().position(), at);
}

// [Contacts] ----------------------------------------------------------------------------

TEST(Contacts, TriggerEnterAndExitReachBothSidesOncePerPass) {
    World w;
    Log log;
    GameObject* bike = makeBox(w, log, "bike", {0, 0, -3}, {.rigidbody = true});
    makeBox(w, log, "coin", {0, 0, 0}, {.trigger = true});
    bike->getComponent<Rigidbody>()->velocity = {0, 0, 3};
    w.runFrames(60);  // z from -3 to 0: in since z > -1
    // The order is checked too: the bike hears before the coin, on entering as on leaving.
    EXPECT_EQ(log, (Log{"bike:enter:coin", "coin:enter:bike"}));
    w.runFrames(60);  // to z = 3: out since z > 1
    EXPECT_EQ(log, (Log{"bike:enter:coin", "coin:enter:bike", "bike:exit:coin", "coin:exit:bike"}));
    w.runFrames(60);
    EXPECT_EQ(log.size(), 4u);
}

TEST(Contacts, CollisionEnterOnceWhileTheyStayTogether) {
    World w;
    Log log;
    GameObject* bike = makeBox(w, log, "bike", {0, 0, -2}, {.rigidbody = true});
    GameObject* car = makeBox(w, log, "trafficCar", {0, 0, 0}, {.rigidbody = true});
    // The car is frozen rather than kinematic, so it counts as a dynamic body and yet stays at the
    // origin when the bike runs into it.
    car->getComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
    auto* rb = bike->getComponent<Rigidbody>();
    rb->velocity = {0, 0, 3};
    w.runFrames(30);  // 1.5 units: overlapping by half a unit
    ASSERT_EQ(log, (Log{"bike:collide:trafficCar", "trafficCar:collide:bike"}));
    // The bike now rests inside the car, so 30 more steps in contact must not bring a second
    // message.
    rb->velocity = {};
    w.runFrames(30);
    EXPECT_EQ(log.size(), 2u);

    // The bike sees the car ahead (+z); the normal points from the car back to the bike.
    const Collision& seen = bike->getComponent<ContactLog>()->last;
    EXPECT_EQ(seen.collider, car->getComponent<BoxCollider>());
    EXPECT_EQ(seen.rigidbody, car->getComponent<Rigidbody>());
    // The relative velocity is the receiver's own minus the other's: 3 - 0 for the bike, 0 - 3 for
    // the car further down.
    EXPECT_NEAR(seen.relativeVelocity.z, 3.0f, 1e-5f);
    ASSERT_FALSE(seen.contacts.empty());
    EXPECT_NEAR(seen.contacts[0].normal.z, -1.0f, 1e-4f);
    // Separation is negative while the shapes overlap.
    EXPECT_LT(seen.contacts[0].separation, 0.0f);
    // The bike moves 0.05 a step and first touches at about z = -1, where its front face and the
    // car's near face both lie around -0.5. The wide tolerance leaves open where within the
    // overlap the point is placed.
    EXPECT_NEAR(seen.contacts[0].point.z, -0.5f, 0.3f);
    const Collision& carSide = car->getComponent<ContactLog>()->last;
    EXPECT_NEAR(carSide.contacts[0].normal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(carSide.relativeVelocity.z, -3.0f, 1e-5f);
}

TEST(Contacts, WhichPairsReportFollowsBodiesAndTriggers) {
    struct Case {
        const char* what;
        Body a, b;
        // Null means that the pair must stay silent.
        const char* expected;  // the message a gets; b gets the same
    };
    // The rule behind the table: a pair needs at least one rigidbody. If either collider is a
    // trigger, even a kinematic body is enough and the message is "enter". Two solid colliders
    // need a body that is not kinematic and report "collide".
    const Case cases[] = {
        {"static trigger, static box", {.trigger = true}, {}, nullptr},
        {"static triggers", {.trigger = true}, {.trigger = true}, nullptr},
        {"body, static trigger", {.rigidbody = true}, {.trigger = true}, "enter"},
        {"kinematic, static trigger",
         {.rigidbody = true, .kinematic = true},
         {.trigger = true},
         "enter"},
        {"trigger body, static trigger",
         {.rigidbody = true, .trigger = true},
         {.trigger = true},
         "enter"},
        {"body, static box", {.rigidbody = true}, {}, "collide"},
        {"body, kinematic", {.rigidbody = true}, {.rigidbody = true, .kinematic = true}, "collide"},
        {"kinematic, static box", {.rigidbody = true, .kinematic = true}, {}, nullptr},
        {"kinematics",
         {.rigidbody = true, .kinematic = true},
         {.rigidbody = true, .kinematic = true},
         nullptr},
    };
    for (const Case& c : cases) {
        World w;
        Log log;
        makeBox(w, log, "a", {0, 0, 0}, c.a);
        // At 0.5 apart the boxes overlap from the first step, so silence can come only from the
        // rule for the pair and not from distance.
        makeBox(w, log, "b", {0, 0, 0.5f}, c.b);
        w.runFrames(3);
        const Log expected = c.expected ? Log{std::string("a:") + c.expected + ":b",
                                              std::string("b:") + c.expected + ":a"}
                                        : Log{};
        EXPECT_EQ(log, expected) << c.what;
    }
}

TEST(Contacts, NothingAfterAColliderLeavesAndAFreshEnterOnReturn) {
    // The first two ways can be undone, so only they go through the return check at the end of the
    // loop.
    enum class Leave { DisableCollider, DeactivateObject, DestroyCollider, DestroyObject };
    const Leave ways[] = {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyCollider,
                          Leave::DestroyObject};
    for (Leave way : ways) {
        World w;
        Log log;
        makeBox(w, log, "bike", {0, 0, 0}, {.rigidbody = true});
        GameObject* coin = makeBox(w, log, "coin", {0, 0, 0.5f}, {.trigger = true});
        w.step(kStep);
        ASSERT_EQ(log.size(), 2u);
        log.clear();
        // Fetched before the switch because two of the ways destroy the box. Afterwards the
        // pointer is used again only for DisableCollider, where the box still exists.
        auto* box = coin->getComponent<BoxCollider>();
        switch (way) {
            case Leave::DisableCollider:
                box->setEnabled(false);
                break;
            case Leave::DeactivateObject:
                coin->setActive(false);
                break;
            case Leave::DestroyCollider:
                w.destroy(box);
                break;
            case Leave::DestroyObject:
                w.destroy(coin);
                break;
        }
        w.runFrames(10);
        EXPECT_EQ(log, Log{}) << static_cast<int>(way);  // no exit either
        // The pair must also be gone from the physics' own records. One left behind could pass for
        // a contact still going on, and the return would then bring no enter.
        EXPECT_EQ(w.physics().contactCount(), 0) << static_cast<int>(way);
        if (way == Leave::DisableCollider) box->setEnabled(true);
        if (way == Leave::DeactivateObject) coin->setActive(true);
        if (way == Leave::DisableCollider || way == Leave::DeactivateObject) {
            w.step(kStep);
            EXPECT_EQ(log, (Log{"bike:enter:coin", "coin:enter:bike"})) << static_cast<int>(way);
        }
    }
}

namespace {

// Disables its own collider at the first contact, as the bike does when it crashes.
class StopsAtFirstContact : public Behaviour {
public:
    TILT_TYPE(StopsAtFirstContact)
    void onTriggerEnter(Collider&) override {
        // This runs while messages are being delivered, so whether the collider is still enabled
        // has to be checked between one receiver and the next.
        gameObject().getComponent<BoxCollider>()->setEnabled(false);
    }
};

// Destroys its own object on touching, as traffic vehicles do with each other.
class DestroysItself : public Behaviour {
public:
    TILT_TYPE(DestroysItself)
    void onCollisionEnter(const Collision&) override { world().destroy(&gameObject()); }
};

}  // namespace

TEST(Contacts, ADisabledColliderGetsAndGivesNoMoreMessagesInTheSameStep) {
    World w;
    Log log;
    GameObject* bike = w.createObject("bike");
    bike->addComponent<Rigidbody>();
    bike->addComponent<BoxCollider>();
    // The order of adding matters: this behaviour hears of the contact before the ContactLog does.
    // With the two swapped, the log would already have written a line.
    bike->addComponent<StopsAtFirstContact>();
    bike->addComponent<ContactLog>(&log);
    makeBox(w, log, "coin1", {0, 0, 0.5f}, {.trigger = true});
    makeBox(w, log, "coin2", {0, 0, -0.5f}, {.trigger = true});
    w.runFrames(5);
    // The first contact's message reaches the bike's first behaviour, which disables the
    // collider: its log, the coin's side and the second coin hear nothing.
    EXPECT_EQ(log, Log{});
    // Shows that a contact did take place; an empty log alone would also fit a world where nothing
    // touched.
    EXPECT_FALSE(bike->getComponent<BoxCollider>()->enabled());
}

TEST(Contacts, TwoBodiesThatDestroyThemselvesOnTouchingBothHearOfIt) {
    World w;
    Log log;
    GameObject* a = makeBox(w, log, "carA", {0, 0, 0}, {.rigidbody = true});
    GameObject* b = makeBox(w, log, "carB", {0, 0, 2.5f}, {.rigidbody = true});
    a->addComponent<DestroysItself>();
    b->addComponent<DestroysItself>();
    // The car covers 1 unit a step. Centres 2.5 apart become 1.5 and then 0.5, so the boxes first
    // overlap at the second step, and the third leaves time for the destroyed objects to go.
    a->getComponent<Rigidbody>()->velocity = {0, 0, 60};
    w.runFrames(3);
    // Asking for destruction does not cut off the other side's message, unlike disabling the
    // collider in the test above. Both cars therefore get to destroy themselves.
    EXPECT_EQ(log, (Log{"carA:collide:carB", "carB:collide:carA"}));
    EXPECT_EQ(w.find("carA"), nullptr);
    EXPECT_EQ(w.find("carB"), nullptr);
    EXPECT_EQ(w.physics().colliderCount(), 0);
}

TEST(Contacts, ChildCollidersReportToTheirBodysObjectTooButNotToEachOther) {
    World w;
    Log log;
    GameObject* bike = w.createObject("bike");
    bike->addComponent<Rigidbody>()->velocity = {0, 0, 3};
    bike->addComponent<ContactLog>(&log);
    GameObject* front = w.createObject("front", &bike->transform());
    front->transform().localPosition = {0, 0, 0.5f};
    front->addComponent<BoxCollider>();
    front->addComponent<ContactLog>(&log);
    GameObject* back = w.createObject("back", &bike->transform());
    back->addComponent<SphereCollider>(0.5f, true);  // overlaps front: same body, no report
    makeBox(w, log, "ramp", {0, 0, 2}, {.trigger = true});
    EXPECT_EQ(front->getComponent<BoxCollider>()->attachedRigidbody(),
              bike->getComponent<Rigidbody>());

    w.runFrames(15);  // the bike at 0.75: front reaches 1.75, past the ramp's edge at 1.5; back not
    // One contact gives three messages: to the object with the collider, to the object with its
    // body, and to the ramp, which is told of the collider's object and not of the bike. Had the
    // back sphere touched, the ramp would have logged that as well.
    EXPECT_EQ(log, (Log{"front:enter:ramp", "bike:enter:ramp", "ramp:enter:front"}));
}

// Colliders of one body are never tested against each other; the body is looked up afresh at
// every step, so a volume handed over to another body while it overlaps its old one's box
// enters then.
TEST(Contacts, AVolumeHandedToAnotherBodyMeetsItsOldOneAfresh) {
    World w;
    Log log;
    GameObject* car = makeBox(w, log, "car", {0, 0, 0}, {.rigidbody = true, .kinematic = true});
    GameObject* side = w.createObject("side", &car->transform());
    // Half a unit from the car's centre, the trigger overlaps the car's own box from the start.
    // Only their common body keeps the pair silent.
    side->transform().localPosition = {0.5f, 0, 0};
    side->addComponent<BoxCollider>(glm::vec3(1.0f), true);
    side->addComponent<ContactLog>(&log);
    GameObject* truck =
        makeBox(w, log, "truck", {0, 0, 10}, {.rigidbody = true, .kinematic = true});
    w.runFrames(3);
    EXPECT_EQ(log, Log{});
    side->transform().setParent(&truck->transform());  // stays where it is, beside the car
    w.runFrames(3);
    // The truck's own box is 10 away. It hears of the car only because the side volume now belongs
    // to its body.
    EXPECT_EQ(log, (Log{"car:enter:side", "side:enter:car", "truck:enter:car"}));
    EXPECT_EQ(side->getComponent<BoxCollider>()->attachedRigidbody(),
              truck->getComponent<Rigidbody>());
}

TEST(Contacts, WorldScaleAndSizeChangesShapeTheOverlap) {
    World w;
    Log log;
    makeBox(w, log, "bike", {3, 0, 0}, {.rigidbody = true});
    GameObject* coin = makeBox(w, log, "coin", {0, 0, 0}, {.trigger = true});
    w.runFrames(2);
    EXPECT_EQ(log, Log{});

    // A magnet blows the coin's volume up: the bike, 3 to the side, is now inside.
    auto* box = coin->getComponent<BoxCollider>();
    // The coin's box reaches half its size to each side: 5.5 at size 11, 3.5 at 7 and 0.5 at 1.
    // The bike spans x from 2.5 to 3.5, so only the last size lets it out.
    box->size = glm::vec3(11.0f);
    w.step(kStep);
    EXPECT_EQ(log, (Log{"bike:enter:coin", "coin:enter:bike"}));
    box->size = glm::vec3(7.0f);  // still overlapping: nothing new
    w.step(kStep);
    EXPECT_EQ(log.size(), 2u);
    box->size = glm::vec3(1.0f);
    w.step(kStep);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "coin:exit:bike");

    // Scale counts: a parent scaled 6 makes the unit box 6 wide.
    log.clear();
    GameObject* holder = w.createObject("holder");
    holder->transform().localScale = glm::vec3(6.0f);
    // Passing false keeps the local transform instead of the place in the world, so the coin takes
    // on the holder's scale. Its box then reaches x = 3 and overlaps the bike, which starts at
    // 2.5.
    coin->transform().setParent(&holder->transform(), false);
    w.step(kStep);
    EXPECT_EQ(log, (Log{"bike:enter:coin", "coin:enter:bike"}));
    EXPECT_NEAR(box->bounds().extents.x, 3.0f, 1e-5f);

    // A sphere's radius follows the largest axis of its scale.
    World w2;
    Log log2;
    makeBox(w2, log2, "bike", {0, 0, 2.5f}, {.rigidbody = true});
    GameObject* ball = w2.createObject("ball");
    ball->addComponent<SphereCollider>(0.5f, true);
    ball->transform().localScale = {1, 1, 3.5f};  // radius 1.75: short of the bike at 2
    w2.step(kStep);
    EXPECT_EQ(log2, Log{});
    // Stretching y alone also widens the sphere along z: 0.5 * 5 = 2.5 passes the bike's edge at
    // 2. The ball has no log, so one line is expected.
    ball->transform().localScale = {1, 5, 1};  // radius 2.5
    w2.step(kStep);
    EXPECT_EQ(log2, Log{"bike:enter:ball"});
}

TEST(Contacts, AStaticVolumeMovedByTheGameIsSeenWhereItIsNow) {
    World w;
    Log log;
    makeBox(w, log, "bike", {0, 0, 0}, {.rigidbody = true});
    GameObject* road = makeBox(w, log, "road", {0, 0, 50}, {.trigger = true});
    w.runFrames(2);
    EXPECT_EQ(log, Log{});
    // At 0.9 apart the boxes overlap by 0.1. No rigidbody moves the road, so the step has to read
    // its transform afresh and not rely on where it stood before.
    road->transform().localPosition = {0, 0, 0.9f};  // leapfrogged onto the bike
    w.step(kStep);
    EXPECT_EQ(log, (Log{"bike:enter:road", "road:enter:bike"}));
}

TEST(Contacts, BigVolumeHoldingTheBodyWhollyCountsAsOverlap) {
    World w;
    Log log;
    makeBox(w, log, "bike", {0, 0, 0}, {.rigidbody = true});
    GameObject* zone = w.createObject("zone");
    // The bike's box lies inside both volumes without reaching their surfaces, so a test for
    // crossing surfaces alone would find no contact.
    zone->addComponent<SphereCollider>(20.0f, true);
    GameObject* segment = w.createObject("segment");
    segment->addComponent<BoxCollider>(glm::vec3(10, 2, 40), true);
    w.step(kStep);
    EXPECT_EQ(log, (Log{"bike:enter:zone", "bike:enter:segment"}));
}

TEST(Contacts, ARideThroughARowOfManyVolumesEntersAndLeavesEachOnce) {
    // Volumes made one after another along the road, as spawners make them, many more than a
    // handful: the broad phase must keep finding each pair exactly once.
    World w;
    Log log;
    constexpr int kVolumes = 300;
    GameObject* bike = makeBox(w, log, "bike", {0, 0, -3}, {.rigidbody = true});
    for (int i = 0; i < kVolumes; ++i) {
        GameObject* v = w.createObject("v" + std::to_string(i));
        // Volume i is left once z passes 2i + 1, which is also where volume i + 1 is entered. The
        // expected log therefore needs the exit from one to come before the enter into the next.
        // The sideways shifts of -0.3, 0 and 0.3 are too small to miss the bike.
        v->transform().localPosition = {(i % 3) * 0.3f - 0.3f, 0, i * 2.0f};
        v->addComponent<BoxCollider>(glm::vec3(1.0f), true);
    }
    bike->getComponent<Rigidbody>()->velocity = {0, 0, 30};
    // 600 / 30 + 0.5 = 20.5 s at 30 units a second takes the bike from -3 to 612, past the last
    // volume, which is left at 599.
    w.advanceSeconds(kVolumes * 2.0f / 30.0f + 0.5f);
    // Stops the test on a wrong count, because the loop below indexes the log up to entry 599.
    ASSERT_EQ(log.size(), 2u * kVolumes);
    for (int i = 0; i < kVolumes; ++i) {
        EXPECT_EQ(log[2 * i], "bike:enter:v" + std::to_string(i));
        EXPECT_EQ(log[2 * i + 1], "bike:exit:v" + std::to_string(i));
    }
    w.runFrames(30);
    EXPECT_EQ(log.size(), 2u * kVolumes);
    EXPECT_EQ(w.physics().contactCount(), 0);
}

// [Ray casts] ---------------------------------------------------------------------------

TEST(Raycast, NearestHitAmongSeveralWithPointNormalAndDistance) {
    World w;
    Log log;
    // Created far to near, so that creation order is not the answer.
    makeBox(w, log, "far", {0, 0, 20});
    makeBox(w, log, "trigger", {0, 0, 10}, {.trigger = true});
    makeBox(w, log, "near", {0, 0, 5});
    // Closer to the origin than the others but off the ray's line, so picking by distance between
    // objects would give the wrong answer.
    makeBox(w, log, "aside", {3, 0, 2});
    w.step(kStep);

    auto hit = w.physics().raycast(Ray({0, 0, 0}, {0, 0, 1}), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    struct Case {
        Ray ray;
        float maxDistance;
        // Bit n of the mask lets layer n through.
        std::uint32_t mask;
        const char* expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The near box ends at 5.5 and the trigger at 10.5, so the starting points at 7 and 12 each
    // lie past one box. A length of 4 stops short of the face at 4.5. Lengths of zero or less hit
    // nothing, and a ray does not hit the box it starts in.
    const Case cases[] = {
        {Ray({0, 0, 0}, {0, 0, 1}), 4.0f, engine::kAllLayers, nullptr},   // too short
        {Ray({0, 0, 7}, {0, 0, 1}), inf, engine::kAllLayers, "trigger"},  // triggers are hit
        {Ray({0, 0, 12}, {0, 0, 1}), inf, engine::kAllLayers, "far"},
        {Ray({0, 0, 30}, {0, 0, 1}), inf, engine::kAllLayers, nullptr},
        {Ray({0, 0, 0}, {0, 0, -1}), inf, engine::kAllLayers, nullptr},
        {Ray({3, 0, 0}, {0, 0, 1}), inf, engine::kAllLayers, "aside"},
        {Ray({0, 0, 0}, {0, 0, 1}), inf, 1u << 5, nullptr},  // every box is on layer 0
        {Ray({0, 0, 0}, {0, 0, 1}), 0.0f, engine::kAllLayers, nullptr},
        {Ray({0, 0, 0}, {0, 0, 1}), -3.0f, engine::kAllLayers, nullptr},
        {Ray({0, 0, 5}, {0, 0, 1}), inf, engine::kAllLayers, "trigger"},  // starts inside "near"
    };
    for (const Case& c : cases) {
        auto h = w.physics().raycast(c.ray, c.maxDistance, c.mask);
        const std::string got = h ? h->collider->gameObject().name : "(none)";
        EXPECT_EQ(got, c.expected ? c.expected : "(none)")
            << "from z " << c.ray.origin.z << " x " << c.ray.origin.x << " max " << c.maxDistance;
    }
}

TEST(Raycast, SeesObjectsWhereTheyAreNowAndForgetsDestroyedOnes) {
    World w;
    Log log;
    GameObject* target = makeBox(w, log, "target", {0, 0, 5});
    w.step(kStep);
    target->transform().localPosition = {0, 10, 5};  // moved this frame, no physics step since
    // Without a step in between, the ray must already miss the old place and hit the new one.
    EXPECT_FALSE(w.physics().raycast(Ray({0, 0, 0}, {0, 0, 1})));
    auto hit = w.physics().raycast(Ray({0, 10, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    // The layer is also read at the time of the cast: the mask with bit 3 finds the target at
    // once, the one with bit 2 does not.
    target->layer = 3;
    EXPECT_TRUE(w.physics().raycast(Ray({0, 10, 0}, {0, 0, 1}), 100, 1u << 3));
    EXPECT_FALSE(w.physics().raycast(Ray({0, 10, 0}, {0, 0, 1}), 100, 1u << 2));

    w.destroy(target);
    w.step(kStep);
    // A hit can outlive what it hit, so one kept across a step needs this check before its
    // collider is used.
    EXPECT_FALSE(hit->collider);  // the handle knows the collider is gone
    EXPECT_FALSE(w.physics().raycast(Ray({0, 10, 0}, {0, 0, 1})));
}

TEST(Raycast, RotatedAndSphereShapesGiveExactSurfaces) {
    World w;
    GameObject* box = w.createObject("box");
    box->addComponent<BoxCollider>(glm::vec3(2, 2, 2));
    box->transform().localPosition = {0, 0, 10};
    box->transform().setLocalEulerAngles({0, 45, 0});
    GameObject* ball = w.createObject("ball");
    ball->addComponent<SphereCollider>(1.5f);
    ball->transform().localPosition = {10, 0, 10};

    // This world has not run a single step, so the shapes must be usable as soon as they are
    // placed.
    auto hit = w.physics().raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    // Turned by 45 degrees, the box of half width 1 reaches sqrt(2) = 1.414 towards the ray, which
    // gives 8.586. A box treated as unrotated would give 9.
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-3f);  // the box's edge faces the ray
    hit = w.physics().raycast(Ray({10, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "ball");
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}
