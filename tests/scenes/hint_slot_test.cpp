// The ride's hints on the first ride: never more than one up at a time (the tilt hint, the help
// panel, the tutorial's hint), the tutorial's hint done by itself after a while in view, and
// every hint below the road ahead in each of the three views.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "ride/bike_camera.h"
#include "run_ui/help_controller.h"
#include "run_ui/hud_fixture.h"
#include "run_ui/tutotial_manager.h"

namespace {

using hudtest::HudFixture;

class HintSlotTest : public HudFixture {
protected:
    bool up(const char* name) {
        engine::GameObject* o = world.find(name);
        return o && o->activeInHierarchy() && engine::CanvasGroup::effectiveAlpha(*o) > 0.0f;
    }
    int hintsUp() {
        int n = 0;
        for (const char* name : {"TiltHint", "HelpPanel", "Hint0", "Hint1", "Hint2"})
            n += up(name) ? 1 : 0;
        return n;
    }
};

TEST_F(HintSlotTest, OneHintAtATimeEachDoneByItselfInTurn) {
    world.prefs().setInt(HelpController::kShownKey, 0);  // a first launch
    load();
    int most = 0;
    bool hintDuringHelp = false, tiltHintSeen = false, helpSeen = false;
    double firstUp = -1, firstDone = -1;
    while (world.time().unscaledTime < 30.0) {
        step();
        most = std::max(most, hintsUp());
        tiltHintSeen = tiltHintSeen || up("TiltHint");
        if (up("HelpPanel")) {
            helpSeen = true;
            hintDuringHelp = hintDuringHelp || up("Hint0");
            seconds(1.0);
            key("enter");  // the player reads it and closes it
        }
        if (firstUp < 0 && up("Hint0")) firstUp = world.time().time;
        if (firstDone < 0 && world.prefs().getInt("HelpToShow") == 1) firstDone = world.time().time;
    }
    EXPECT_TRUE(tiltHintSeen);
    EXPECT_TRUE(helpSeen);
    EXPECT_FALSE(hintDuringHelp);
    EXPECT_EQ(most, 1);
    ASSERT_GT(firstUp, 0);
    ASSERT_GT(firstDone, 0) << "the first hint was not done by itself";
    // In view for nine seconds of ride time (the help panel held the ride meanwhile).
    EXPECT_NEAR(firstDone - firstUp, 9.0, 0.1);
    EXPECT_GE(world.prefs().getInt("HelpToShow"), 1);
}

TEST_F(HintSlotTest, TheHintRowLiesBelowTheRoadAheadInEveryView) {
    for (glm::vec2 window :
         {glm::vec2(1280.0f, 720.0f), glm::vec2(800.0f, 600.0f), glm::vec2(2560.0f, 1080.0f)}) {
        world.cameras().setScreenSize(window);
        load();
        auto* manager = world.findObjectOfType<TutotialManager>();
        ASSERT_NE(manager, nullptr);
        engine::GameObject* hint = manager->Tutorial.at(0).HelpGO.get();
        ASSERT_NE(hint, nullptr);
        const float top = engine::RectTransform::screenRectOf(*hint).y;  // reference pixels
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " mode " +
                         std::to_string(mode));
            engine::Camera* view = nullptr;
            for (engine::Camera* c : world.cameras().cameras())
                if (c->enabled() && c != hud()->UICamera.get() && c->depth <= 0) view = c;
            ASSERT_NE(view, nullptr);
            const glm::vec3 bikeAt = bike()->transform().position();
            for (float ahead : {6.0f, 20.0f, 80.0f, 300.0f}) {
                const glm::vec3 p = view->worldToScreenPoint(bikeAt + glm::vec3(0, 0, ahead));
                EXPECT_LT(p.y, top) << "the road " << ahead << " ahead";
            }
            key("c");
        }
    }
}

}  // namespace
