// Panel entrances: where a panel starts and ends for each entrance, the self-hiding panel, and a
// second showing that starts from the same place.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/world.h"
#include "run_ui/tweens.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class TweensTest : public ::testing::Test {
protected:
    tweens* panel(Tweenbuttons entrance, bool selfHiding = false) {
        engine::World::BuildScope scope(world);
        engine::GameObject* parent = world.createObject("Menu");
        parent->transform().localPosition = {100.0f, 0.0f, 0.0f};
        engine::GameObject* o = world.createObject("Panel", &parent->transform());
        o->transform().localPosition = kRest;
        // Turned a quarter round: its own axes are not the world's.
        o->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        auto* t = o->addComponent<tweens>();
        t->buttonTween = entrance;
        t->canDisableOnComplete = selfHiding;
        return t;
    }
    void seconds(double s) { world.advanceSeconds(s, kStep); }
    static bool near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }

    static constexpr glm::vec3 kRest{1.0f, 2.0f, 3.0f};
    engine::World world;
};

TEST_F(TweensTest, EachEntranceStartsAwayAndEndsInPlace) {
    // After the quarter turn about z its own x is the parent's y and its own y the parent's -x:
    // a jump of (-20, 0, 0) is (0, -20, 0) and one of (0, 40, 0) is (-40, 0, 0).
    const struct {
        Tweenbuttons entrance;
        glm::vec3 startLocal;
        glm::vec3 endLocal;
    } cases[] = {
        {Tweenbuttons::inGameEndScroller, kRest, {0.0f, 0.0f, 0.0f}},
        {Tweenbuttons::slideToLeftSide, kRest + glm::vec3(0.0f, -20.0f, 0.0f), kRest},
        {Tweenbuttons::slideToRightSide, kRest + glm::vec3(0.0f, 20.0f, 0.0f), kRest},
        {Tweenbuttons::bringToTop, kRest + glm::vec3(-40.0f, 0.0f, 0.0f), kRest},
        {Tweenbuttons::bringToDown, kRest + glm::vec3(40.0f, 0.0f, 0.0f), kRest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.entrance));
        tweens* t = panel(c.entrance);
        engine::Transform& tr = t->transform();
        EXPECT_TRUE(near(t->startPos, kRest));
        EXPECT_TRUE(near(tr.localPosition, c.startLocal));
        seconds(0.5);
        EXPECT_FALSE(near(tr.localPosition, c.endLocal));
        seconds(0.55);
        EXPECT_TRUE(near(tr.localPosition, c.endLocal));
        seconds(3.0);
        EXPECT_TRUE(t->gameObject().activeSelf());  // stays: it does not hide itself
        world.destroy(&tr.root()->gameObject());
        world.runFrames(1, kStep);
    }
}

TEST_F(TweensTest, ASelfHidingPanelGoesTwoAndAHalfSecondsAfterItWasShownAndComesBackTheSameWay) {
    tweens* t = panel(Tweenbuttons::bringToTop, true);
    engine::GameObject& o = t->gameObject();
    seconds(2.45);
    EXPECT_TRUE(o.activeSelf());
    seconds(0.1);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_TRUE(near(o.transform().localPosition, kRest));
    o.setActive(true);
    EXPECT_TRUE(near(o.transform().localPosition, kRest + glm::vec3(-40.0f, 0.0f, 0.0f)));
    seconds(1.05);
    EXPECT_TRUE(near(o.transform().localPosition, kRest));
}

TEST_F(TweensTest, HiddenHalfwayItIsBackAtItsPlaceForTheNextShowing) {
    tweens* t = panel(Tweenbuttons::slideToRightSide);
    engine::GameObject& o = t->gameObject();
    seconds(0.4);
    o.setActive(false);
    EXPECT_TRUE(near(o.transform().localPosition, kRest));
    o.setActive(true);
    EXPECT_TRUE(near(t->startPos, kRest));
    seconds(1.05);
    EXPECT_TRUE(near(o.transform().localPosition, kRest));
}

}  // namespace
