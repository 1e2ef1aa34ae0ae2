// The tutorial sequence and the first-time help panel, on a small scene of their own: hints in
// turn after their delays, progress kept in "HelpToShow", stale completions ignored, the help
// panel once per installation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs.h"
#include "engine/world.h"
#include "run_ui/help_controller.h"
#include "run_ui/tutotial_manager.h"

namespace {

// Drives the hint sequence and the help panel through simulated time at sixty frames to the
// second, then reads back which panels are active and what the prefs hold. The build helper hangs
// three hint panels under one root and remembers them, and the on-screen helper turns their states
// into bits, so 1, 2 and 4 stand for the first, second and third hint. Progress has to be stored
// before the manager is built, as a returning player would have it. The help panel test builds its
// own objects and shares just the world and the clock.
constexpr float kStep = 1.0f / 60.0f;

class TutorialTest : public ::testing::Test {
protected:
    // A manager with three hints waiting 1, 2 and 3 s.
    TutotialManager* build(bool enabled = true) {
        // No frame runs in here, so the switch, the root and the whole hint list are in place
        // before the manager's first frame.
        engine::World::BuildScope scope(world);
        root = world.createObject("Hints");
        auto* m = world.createObject("TutotialManager")->addComponent<TutotialManager>();
        m->EnableTutorial = enabled;
        m->TutorialUIParent = root;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* panel = world.createObject("Hint", &root->transform());
            panels.push_back(panel);
            m->Tutorial.push_back({panel, 1.0f + static_cast<float>(i)});
        }
        return m;
    }
    // Which hints are on screen, as a bit each.
    int onScreen() {
        // Two hints at once would give a sum such as 1 + 2 = 3, so comparing with a single bit
        // also proves that the others are hidden.
        int bits = 0;
        for (std::size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->activeSelf()) bits |= 1 << i;
        return bits;
    }
    void seconds(double s) { world.advanceSeconds(s, kStep); }

    engine::World world;
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> panels;
};

TEST_F(TutorialTest, TheStoredProgressPicksTheFirstHint) {
    const struct {
        int stored;  // -1: never stored
        float wait;
        int shows;  // bit of the hint shown after the wait; 0: none
    } cases[] = {{-1, 1.0f, 1}, {1, 2.0f, 2}, {2, 3.0f, 4},
                 {3, 5.0f, 0},  {9, 5.0f, 0}, {-5, 1.0f, 1}};
    // Each wait is probed 0.1 s before and about 0.1 s after its end. Stored 2 waits 3 s and shows
    // bit 4; 3 and 9 lie past the last hint and show nothing; -5 behaves like a fresh start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        world.prefs().deleteAll();
        // As -1 marks "never stored", it cannot be tried as a stored value; -5 covers the
        // negatives.
        if (c.stored != -1) world.prefs().setInt(TutotialManager::kHelpToShowKey, c.stored);
        // The pointers are to panels destroyed at the end of the previous pass, and the bits must
        // count from the new ones.
        panels.clear();
        build();
        world.runFrames(1, kStep);
        EXPECT_EQ(onScreen(), 0);
        EXPECT_TRUE(root->activeSelf());
        seconds(c.wait - 0.1);
        EXPECT_EQ(onScreen(), 0);
        seconds(0.2);
        EXPECT_EQ(onScreen(), c.shows);
        for (auto* p : panels) world.destroy(p);
        world.destroy(root);
        world.runFrames(1, kStep);
    }
}

TEST_F(TutorialTest, CompletingTheCurrentHintMovesOnAndStaleIndicesAreIgnored) {
    TutotialManager* m = build();
    seconds(1.1);
    ASSERT_EQ(onScreen(), 1);
    m->TutorialHelpDidCompleted(1);  // a future hint
    EXPECT_EQ(onScreen(), 1);
    m->TutorialHelpDidCompleted(0);
    EXPECT_EQ(onScreen(), 0);
    EXPECT_EQ(world.prefs().getInt(TutotialManager::kHelpToShowKey), 1);
    EXPECT_EQ(m->CurrentHelpToShowShownIndex, 1);
    // The second hint's 2 s run from the completion of the first, not from the start of the scene:
    // nothing after 1.9 s, shown by 2.1 s.
    seconds(1.9);
    EXPECT_EQ(onScreen(), 0);
    seconds(0.2);
    EXPECT_EQ(onScreen(), 2);
    m->TutorialHelpDidCompleted(0);  // a stale one
    EXPECT_EQ(onScreen(), 2);
    EXPECT_EQ(world.prefs().getInt(TutotialManager::kHelpToShowKey), 1);
    m->TutorialHelpDidCompleted(1);
    EXPECT_EQ(world.prefs().getInt(TutotialManager::kHelpToShowKey), 2);
    seconds(3.1);
    EXPECT_EQ(onScreen(), 4);
    m->call("TutorialHelpDidCompleted", 2);  // as the hint's own button sends it
    EXPECT_EQ(world.prefs().getInt(TutotialManager::kHelpToShowKey), 3);
    // The stored 3 is one past the last index, so the sequence is over and no further wait brings
    // a hint.
    seconds(5.0);
    EXPECT_EQ(onScreen(), 0);
}

TEST_F(TutorialTest, ATurnedOffSequenceHidesItsRootAndLeavesTheStoreAlone) {
    TutotialManager* m = build(false);
    world.runFrames(1, kStep);
    EXPECT_FALSE(m->isInvoking("ShowHelp"));
    seconds(5.0);
    EXPECT_FALSE(root->activeSelf());
    // Counts the key itself, because getInt could not tell a missing key from one that holds the
    // default.
    EXPECT_EQ(world.prefs().all().count(TutotialManager::kHelpToShowKey), 0u);
}

TEST_F(TutorialTest, TheHelpPanelShowsSevenSecondsInOnTheFirstLaunchOnly) {
    // Both launches use the same world, so the prefs carry over while the panel and its controller
    // are made anew.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        engine::GameObject* panel = nullptr;
        HelpController* help = nullptr;
        {
            engine::World::BuildScope scope(world);
            panel = world.createObject("Help");
            help = world.createObject("HelpController")->addComponent<HelpController>();
            help->Help = panel;
        }
        world.runFrames(1, kStep);
        EXPECT_FALSE(panel->activeSelf());
        seconds(6.9);
        EXPECT_FALSE(panel->activeSelf());
        seconds(0.2);
        EXPECT_EQ(panel->activeSelf(), launch == 0);
        // The first launch writes this mark; the second finds it already there and keeps the panel
        // hidden.
        EXPECT_EQ(world.prefs().getInt(HelpController::kShownKey), 1);
        // On the second launch the panel is already hidden, and hiding it again must change
        // nothing.
        help->Hide();
        EXPECT_FALSE(panel->activeSelf());
        world.destroy(&help->gameObject());
        world.destroy(panel);
        world.runFrames(1, kStep);
    }
}

}  // namespace
