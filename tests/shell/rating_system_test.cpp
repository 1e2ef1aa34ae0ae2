// The rating prompt over launches of the app: each launch is a new world on the same store file
// with the clock fixed where the case wants it, started in the app's first scene and stepped on
// a fixed step and seed. Answers are given as a player gives them: a tap, keys, a gamepad.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_initializer.h"
#include "app/game_setup.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/local_clock.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/screen_point.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "run_ui/run_state.h"
#include "run_ui/hud_fixture.h"
#include "common/game_moments.h"
#include "shell/rating_dialogue_handler.h"
#include "shell/rating_system.h"
#include "support/temp_dir.h"

namespace {

using engine::LocalDateTime;
using Type = RatingDialogueType;

// A launch is played by ending the old world, opening the same store in a new one and loading the
// first scene, where the rating system counts the launch and may raise a dialogue. The tests write
// the stored values before that scene loads, set up the rating system before its first frames, and
// then read the dialogue, the time scale and the store. Tables of cases remove the store file
// between cases, while tests over several launches keep it. Input goes through one queued source,
// so answers take the path from keys or pointer to the dialogue.
constexpr float kStep = 1.0f / 60.0f;
// The fixed time that the stored times and the expected marks are worked out from.
const LocalDateTime kNow{2026, 6, 1, 12, 0, 0};

// The stored form of a time `hours` before kNow (negative: after it).
std::string ago(double hours) {
    // The hours become whole seconds before the subtraction: ago(5) is 07:00 on the same day, and
    // ago(-30) is 18:00 on the following day.
    return LocalDateTime::fromSecondsSinceYearOne(kNow.secondsSinceYearOne() -
                                                  static_cast<std::int64_t>(hours * 3600))
        .text();
}

class RatingPrompt : public testing::Test {
protected:
    // The world holds a pointer to the input member, and members are destroyed in reverse order,
    // so the input would go before the world. Ending the world here keeps the input and the log
    // capture alive while it shuts down.
    void TearDown() override { world.reset(); }

    // One launch: a new process on the same store, the clock at `at`, the first scene up and,
    // unless `toMenu` is false, the menu it opens (where a launch's prompt asks).
    void launch(const std::function<void(engine::PlayerPrefs&)>& before = {},
                const std::function<void(RatingSystem&)>& configure = {}, LocalDateTime at = kNow,
                bool toMenu = true) {
        world.reset();  // the previous launch ends and saves its store
        AdInitializer::resetStaticState();
        ride::resetRunState();
        world = std::make_unique<engine::World>();
        world->setPrefs(engine::PlayerPrefs::open(dir.file("progress.sqlite")));
        app::setUpGame(*world);
        world->random().setSeed(3);
        world->setInputSource(&input);
        world->clock().fix(at);
        if (before) before(world->prefs());
        ASSERT_TRUE(world->loadSceneNow("VEXAStartLoading"));
        ASSERT_NE(rating(), nullptr);
        if (configure) configure(*rating());
        step(2);
        if (!toMenu) return;
        for (int i = 0; i < 60 * 5 && world->sceneName() != "MainMenu"; ++i) step();
        ASSERT_EQ(world->sceneName(), "MainMenu");
        step(2);
    }

    void step(int frames = 1) { world->runFrames(frames, kStep); }
    void seconds(double s) { world->advanceSeconds(s, kStep); }
    engine::PlayerPrefs& prefs() { return world->prefs(); }
    RatingSystem* rating() { return RatingSystem::Instance.get(); }
    RatingDialogueHandler* dialogue() { return world->findObjectOfType<RatingDialogueHandler>(); }
    int dialogues() {
        return static_cast<int>(world->findObjectsOfType<RatingDialogueHandler>().size());
    }
    // Down and up each get a frame of their own, so one call is one complete press lasting two
    // frames.
    void key(const std::string& name) {
        input.keyDown(name);
        step();
        input.keyUp(name);
        step();
    }
    void tap(const std::string& name) {
        engine::GameObject* o = world->find(name);
        ASSERT_NE(o, nullptr) << name;
        // The position is worked out from where the object is now, so the tap goes through hit
        // testing instead of calling the button. A failed check here leaves only this helper, not
        // the test that called it.
        const auto at = engine::screenPointOf(*world, *o);
        ASSERT_TRUE(at) << name;
        input.press(*at);
        step();
        input.release(*at);
        step();
    }

    TempDir dir;
    std::unique_ptr<engine::World> world;
    hudtest::QueuedInput input;
    engine::ScopedLogCapture log;
};

// A fresh install: the store file and its side files gone.
void freshInstall(const TempDir& dir) {
    // With an error code, removing a file that is not there does not throw. The world must be
    // ended first, so that the store is no longer open.
    std::error_code ec;
    for (const char* f : {"progress.sqlite", "progress.sqlite-wal", "progress.sqlite-shm"})
        std::filesystem::remove(dir.file(f), ec);
}

// [Launch conditions] --------------------------------------------------------------------------

struct LaunchCase {
    const char* what;
    ConditionType condition;
    int launchedBefore;  // "LaunchedCount" as the last launch left it
    // An empty string means the value is left out of the store, not stored as empty text.
    std::string last, mark;
    int dayReminder, launchReminder;
    Type shown;  // None: no dialogue
    int launchedAfter;
    // When false, the mark must still be exactly the text stored before the launch.
    bool markRestarted;  // "DayBasedRatingTimeStart" is now
};

TEST_F(RatingPrompt, EachLaunchTestsTheTimeAndLaunchConditionsAndRestartsWhatPassed) {
    using enum ConditionType;
    // The cases lie on both sides of each limit. Without a reminder, the 6th launch passes, and a
    // mark 5 hours old passes where 3 hours does not. With the matching reminder on, the 6th
    // launch and 5 hours are too early, and the 12th launch and 7 hours pass. With OR, if both
    // pass, the launch count names the dialogue and both restart; with AND, a lone pass restarts
    // nothing. A mark that cannot be used raises no dialogue and is set to now.
    const LaunchCase cases[] = {
        {"first launch", OR, 0, "", "", 0, 0, Type::None, 1, true},
        {"6th launch within 4 hours", OR, 5, ago(1), ago(3), 0, 0, Type::LaunchCountBased, 0,
         false},
        {"5 hours after the mark", OR, 1, ago(1), ago(5), 0, 0, Type::DayBased, 2, true},
        {"5 hours, time reminder on", OR, 1, ago(1), ago(5), 1, 0, Type::None, 2, false},
        {"7 hours, time reminder on", OR, 1, ago(1), ago(7), 1, 0, Type::DayBased, 2, true},
        {"6th launch, launch reminder on", OR, 5, ago(1), ago(1), 0, 1, Type::None, 6, false},
        {"12th launch, launch reminder on", OR, 11, ago(1), ago(1), 0, 1, Type::LaunchCountBased, 0,
         false},
        {"AND: 5th launch after 10 hours", AND, 4, ago(1), ago(10), 0, 0, Type::None, 5, false},
        {"AND: 6th launch after 10 hours", AND, 5, ago(1), ago(10), 0, 0, Type::LaunchCountBased, 0,
         true},
        {"OR: both pass", OR, 5, ago(1), ago(5), 0, 0, Type::LaunchCountBased, 0, true},
        {"damaged mark", OR, 1, ago(1), "12/45/2026 99:99", 0, 0, Type::None, 2, true},
        {"empty mark after a launch", OR, 1, ago(1), "", 0, 0, Type::None, 2, true},
        {"mark ahead of the clock", OR, 1, ago(1), ago(-30), 0, 0, Type::None, 2, true},
        {"damaged last launch time", OR, 1, "yesterday", ago(5), 0, 0, Type::DayBased, 2, true},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        freshInstall(dir);
        launch(
            [&](engine::PlayerPrefs& p) {
                // This launch adds one, so a stored 5 makes it the 6th. A passed launch condition
                // sets the count back to 0, and otherwise the sum stays, as in 5 to 6 with the
                // reminder on.
                p.setInt("LaunchedCount", c.launchedBefore);
                if (!c.last.empty()) p.setString("LastLaunchTime", c.last);
                if (!c.mark.empty()) p.setString("DayBasedRatingTimeStart", c.mark);
                p.setInt("DayBasedRatingRemindMeLatterStarted", c.dayReminder);
                p.setInt("LaunchCountRemindMeLatterStarted", c.launchReminder);
            },
            [&](RatingSystem& r) { r.LaunchConditionType = c.condition; });
        if (c.shown == Type::None) {
            EXPECT_EQ(dialogue(), nullptr);
            EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f);
        } else {
            ASSERT_NE(dialogue(), nullptr);
            EXPECT_EQ(dialogue()->Type, c.shown);
            // The rating system must hold the dialogue that is on screen, not just have raised
            // one.
            EXPECT_EQ(rating()->RatingDialogueInstance.get(), &dialogue()->gameObject());
            EXPECT_FLOAT_EQ(world->time().timeScale, RatingDialogueHandler::kTimeScale);
        }
        EXPECT_EQ(prefs().getInt("LaunchedCount"), c.launchedAfter);
        const std::string mark = prefs().getString("DayBasedRatingTimeStart");
        if (c.markRestarted)
            EXPECT_EQ(mark, kNow.text());
        else
            EXPECT_EQ(mark, c.mark);
        // The last launch time is written on each of these launches, whether or not a dialogue
        // came up, and a damaged old value is replaced too.
        EXPECT_EQ(prefs().getString("LastLaunchTime"), kNow.text());
    }
}

TEST_F(RatingPrompt, SixLaunchesWithinFourHoursPromptOnTheSixthAndCountAgainFromOne) {
    // The launches are 10 minutes apart, so the 7th comes only an hour after the 1st set the mark
    // and the time condition cannot pass. The count runs from 1 to 5, drops to 0 with the prompt
    // on the 6th launch and is 1 on the 7th.
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        launch({}, {},
               LocalDateTime::fromSecondsSinceYearOne(kNow.secondsSinceYearOne() + n * 600));
        if (n == 6) {
            ASSERT_NE(dialogue(), nullptr);
            EXPECT_EQ(dialogue()->Type, Type::LaunchCountBased);
            EXPECT_EQ(prefs().getInt("LaunchedCount"), 0);
        } else {
            EXPECT_EQ(dialogue(), nullptr);
            EXPECT_EQ(prefs().getInt("LaunchedCount"), n == 7 ? 1 : n);
        }
    }
    EXPECT_TRUE(log.contains("Game Is Launching For The First Time"));
    EXPECT_TRUE(log.contains("Testing Launch ConditionsLaunchCountBased"));
}

// [Answers] ------------------------------------------------------------------------------------

enum class Answer { Rate, NotNow, Remind };
enum class Via { Pointer, Keyboard, Gamepad };

struct AnswerCase {
    Type type;
    Answer answer;
    Via via;
    // The two reminders start at 1 for a rate or not now, and at 0 for a remind me later, so a
    // value that differs from its start was changed by the answer.
    int dayReminder, launchReminder, disabled;  // after the answer
    bool countRestarted, markRestarted;
};

TEST_F(RatingPrompt, AnswersMoveTheRemindersByWhatRaisedTheDialogue) {
    using enum Type;
    using enum Answer;
    using enum Via;
    // Rate and not now turn off only the reminder of the type that raised the dialogue, and leave
    // both on for an event. Remind me later turns on the matching reminder and restarts its count
    // or mark, and for an event it does both. With None neither reminder moves. Only rate sets the
    // disabled flag, whatever the type.
    const AnswerCase cases[] = {
        {DayBased, Rate, Pointer, 0, 1, 1, false, false},
        {DayBased, NotNow, Keyboard, 0, 1, 0, false, false},
        {DayBased, Remind, Gamepad, 1, 0, 0, false, true},
        {LaunchCountBased, Rate, Keyboard, 1, 0, 1, false, false},
        {LaunchCountBased, NotNow, Gamepad, 1, 0, 0, false, false},
        {LaunchCountBased, Remind, Pointer, 0, 1, 0, true, false},
        {EventBaseds, Rate, Gamepad, 1, 1, 1, false, false},
        {EventBaseds, NotNow, Pointer, 1, 1, 0, false, false},
        {EventBaseds, Remind, Keyboard, 1, 1, 0, true, true},
        {None, Rate, Pointer, 1, 1, 1, false, false},
        {None, NotNow, Keyboard, 1, 1, 0, false, false},
        {None, Remind, Gamepad, 0, 0, 0, false, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << ratingDialogueTypeName(c.type) << " answer "
                     << static_cast<int>(c.answer) << " via " << static_cast<int>(c.via));
        world.reset();
        freshInstall(dir);
        // Reminders on before a rate or not now (to see them go off), off before a remind me
        // later (to see it put them on); neither condition passes at this launch.
        const int before = c.answer == Remind ? 0 : 1;
        launch([&](engine::PlayerPrefs& p) {
            // The launch raises this to 4, short of the 6th, and the mark is 2 hours old, so no
            // dialogue comes up by itself. That 4 is also the count expected later where nothing
            // restarts.
            p.setInt("LaunchedCount", 3);
            p.setString("LastLaunchTime", ago(1));
            p.setString("DayBasedRatingTimeStart", ago(2));
            p.setInt("DayBasedRatingRemindMeLatterStarted", before);
            p.setInt("LaunchCountRemindMeLatterStarted", before);
        });
        ASSERT_EQ(dialogue(), nullptr);
        rating()->ShowRatingUnconditionaly();
        ASSERT_NE(dialogue(), nullptr);
        // The dialogue was raised without any condition, so its type is set by hand. The answer
        // reads it when given, which lets one way of opening cover all four types.
        dialogue()->Type = c.type;
        seconds(2.0);  // the clock moves on, so a restarted mark shows
        const std::string nowText = world->clock().now().text();
        ASSERT_FLOAT_EQ(world->time().timeScale, RatingDialogueHandler::kTimeScale);

        // The focus starts on rate, so this is the number of steps to the wanted button: one to
        // remind me later, two to not now. The keyboard uses escape for not now and takes no
        // steps.
        const int target = c.answer == Rate ? 0 : c.answer == Remind ? 1 : 2;
        if (c.via == Pointer) {
            tap(c.answer == Rate     ? "RateButton"
                : c.answer == Remind ? "RemindMeLaterButton"
                                     : "NotNowButton");
        } else if (c.via == Keyboard) {
            if (c.answer == NotNow)
                key("escape");
            else {
                for (int i = 0; i < target; ++i) key("tab");
                key("enter");
            }
        } else {  // a gamepad: the pad moves the focus, A presses, B is "not now"
            for (int i = 0; i < target; ++i) key("down");
            key(c.answer == NotNow ? "escape" : "lshift");
        }
        step();
        EXPECT_EQ(dialogues(), 0);
        EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f);
        EXPECT_EQ(prefs().getInt("DayBasedRatingRemindMeLatterStarted"), c.dayReminder);
        EXPECT_EQ(prefs().getInt("LaunchCountRemindMeLatterStarted"), c.launchReminder);
        EXPECT_EQ(prefs().getInt("RatingSystemDisabled"), c.disabled);
        EXPECT_EQ(prefs().getInt("LaunchedCount"), c.countRestarted ? 0 : 4);
        EXPECT_EQ(prefs().getString("DayBasedRatingTimeStart"), c.markRestarted ? nowText : ago(2));
        // The log capture belongs to the fixture and spans the cases, so this text may also come
        // from an earlier one.
        EXPECT_TRUE(log.contains("Script was destroyed"));
    }
}

TEST_F(RatingPrompt, KeysPressedAsTheDialogueAppearsAreNotTakenAsAnAnswer) {
    launch();
    rating()->ShowRatingUnconditionaly();
    // One frame here and two for the key press come to 3/60 of a second, well inside the quarter
    // second in which the dialogue ignores keys.
    step();
    key("enter");  // within the first quarter second: meant for the screen behind
    ASSERT_EQ(dialogues(), 1);
    EXPECT_EQ(prefs().getInt("RatingSystemDisabled"), 0);
    // The wait goes past the quarter second, so the keys that follow count.
    seconds(0.3);
    key("right");
    key("right");
    EXPECT_EQ(dialogue()->focused, 2);
    // There are three buttons, so the step after index 2 goes back to 0.
    key("right");  // round to the first again
    EXPECT_EQ(dialogue()->focused, 0);
}

// [Events] -------------------------------------------------------------------------------------

struct EventCase {
    const char* what;
    const char* raised;
    int disabled;
    int occurrences;
    int shownAt;  // the occurrence that shows the prompt, 0: none
    int countAfter;
};

TEST_F(RatingPrompt, AnEventPromptsWhenItsCountReachesTheLimitAndStartsCountingAgain) {
    // With a limit of 3 the third event prompts and sets the count to 0, and the fourth brings it
    // to 1. With rating disabled the third event still restarts the count but shows nothing. An
    // event that is not in the list is not counted at all.
    const EventCase cases[] = {
        {"limit 3", "GameFail", 0, 4, 3, 1},
        {"limit 3, rating disabled", "GameFail", 1, 3, 0, 0},
        {"an event not in the list", "GameStart", 0, 5, 0, 0},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        freshInstall(dir);
        launch([&](engine::PlayerPrefs& p) { p.setInt("RatingSystemDisabled", c.disabled); },
               [](RatingSystem& r) {
                   r.RatingEvents = {{"GameFail", 3}};
               });
        int shownAt = 0;
        for (int i = 1; i <= c.occurrences; ++i) {
            rating()->EventDidOccur(c.raised);
            step();
            // Only the first occurrence with a dialogue is kept, because the dialogue stays open
            // through the fourth event.
            if (dialogue() && !shownAt) {
                shownAt = i;
                EXPECT_EQ(dialogue()->Type, Type::EventBaseds);
                EXPECT_EQ(prefs().getInt(c.raised), 0);
            }
        }
        EXPECT_EQ(shownAt, c.shownAt);
        EXPECT_EQ(prefs().getInt(c.raised), c.countAfter);
        // The dialogue is left unanswered, so this also shows that the event after it did not add
        // a second one.
        EXPECT_EQ(dialogues(), c.shownAt ? 1 : 0);
    }
    EXPECT_TRUE(log.contains("Events Occured 3 Total Events To Occor 3 Event Name is GameFail"));
}

TEST_F(RatingPrompt, ASilencedEventLeavesTheOpenLaunchDialogueItsOwnType) {
    launch([](engine::PlayerPrefs& p) {
        p.setInt("LaunchedCount", 5);
        // The 6th launch still prompts with this flag set: it silences the event prompts, not the
        // launch conditions.
        p.setInt("RatingSystemDisabled", 1);
    });
    // With a limit of 1 the next event reaches it at once, so only the flag holds the prompt back.
    // The open dialogue must not be given the event's type, or its answer would move the wrong
    // reminders.
    rating()->RatingEvents = {{"GameFail", 1}};
    ASSERT_NE(dialogue(), nullptr);
    rating()->EventDidOccur("GameFail");
    step();
    EXPECT_EQ(dialogues(), 1);
    EXPECT_EQ(dialogue()->Type, Type::LaunchCountBased);
}

// The game's own event list: a crash, a ride's start, PLAY or a question to leave never bring
// the prompt, however often; a best score beaten and levels completed do.
TEST_F(RatingPrompt, TheGamesPromptComesAfterGoodMomentsOnlyNeverAfterACrashOrAtAnExit) {
    launch();
    ASSERT_EQ(dialogues(), 0);
    for (int i = 0; i < 30; ++i)
        for (GameMoment m : {GameMoment::GameFail, GameMoment::GamePlayStart,
                             GameMoment::StartButtonPress, GameMoment::MainMenuExitDialogue,
                             GameMoment::GameplayExitDialogue, GameMoment::GamePaused})
            moments::announce(m);
    step();
    EXPECT_EQ(dialogues(), 0);
    // How many times the moment comes until the prompt asks (50: it never does).
    auto untilAsked = [&](GameMoment moment) {
        int times = 0;
        while (dialogues() == 0 && times < 50) {
            moments::announce(moment);
            ++times;
            step();
        }
        return times;
    };
    const int bests = untilAsked(GameMoment::NewBestScore);
    EXPECT_EQ(dialogues(), 1);
    EXPECT_GT(bests, 1);  // not the first one
    EXPECT_EQ(dialogue()->Type, Type::EventBaseds);
    seconds(0.5);
    key("escape");  // not now
    step(2);
    ASSERT_EQ(dialogues(), 0);
    EXPECT_LT(untilAsked(GameMoment::GameComplete), 50);
    EXPECT_EQ(dialogues(), 1);
}

// [One object for the app] ---------------------------------------------------------------------

TEST_F(RatingPrompt, ASecondCopyInALaterSceneDestroysItselfAndTheFirstKeepsGoing) {
    launch();
    RatingSystem* first = rating();
    world->loadScene("VEXAStartLoading");  // the first scene again, with its own copy
    step(3);
    EXPECT_TRUE(log.contains("DestroyingRatingSystem"));
    EXPECT_EQ(rating(), first);
    EXPECT_EQ(world->findObjectsOfType<RatingSystem>().size(), 1u);
    EXPECT_EQ(prefs().getInt("LaunchedCount"), 1);  // the copy did not count a launch
}

TEST_F(RatingPrompt, DeleteAllMakesTheNextLaunchAFirstLaunch) {
    for (int n = 0; n < 2; ++n) {
        // The limit of 3 is set on each launch, as the list belongs to the scene's object, while
        // the count is kept in the store. One event per launch brings it to 2.
        launch({}, [](RatingSystem& r) { r.RatingEvents = {{"GameFail", 3}}; });
        rating()->EventDidOccur("GameFail");
        step();
    }
    EXPECT_EQ(prefs().getInt("LaunchedCount"), 2);
    EXPECT_EQ(prefs().getInt("GameFail"), 2);
    prefs().deleteAll();
    step();
    launch(
        {},
        [](RatingSystem& r) {
            r.RatingEvents = {{"GameFail", 3}};
        },
        LocalDateTime::fromSecondsSinceYearOne(kNow.secondsSinceYearOne() + 3600));
    // The capture covers all three launches: the first and the one after deleteAll log this, the
    // second does not.
    EXPECT_EQ(log.count("Game Is Launching For The First Time"), 2);
    EXPECT_EQ(prefs().getInt("LaunchedCount"), 1);
    rating()->EventDidOccur("GameFail");
    step();
    // Had the old count of 2 survived, this event would have been the third and raised the prompt.
    EXPECT_EQ(prefs().getInt("GameFail"), 1);
    EXPECT_EQ(dialogue(), nullptr);
}

// [Across scenes] ------------------------------------------------------------------------------

TEST_F(RatingPrompt, ALaunchPromptWaitsForTheMenuAndTheMenuBehindGetsNoKeys) {
    launch([](engine::PlayerPrefs& p) { p.setInt("LaunchedCount", 5); }, {}, kNow, false);
    // The loader runs at its own speed, nothing over it, and opens the menu in its 1.2 s.
    EXPECT_EQ(dialogues(), 0);
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(prefs().getInt("LaunchedCount"), 0);  // the launch was counted, and passed
    seconds(1.3);
    ASSERT_EQ(world->sceneName(), "MainMenu");
    step(2);
    ASSERT_EQ(dialogues(), 1);
    EXPECT_EQ(dialogue()->Type, Type::LaunchCountBased);
    seconds(0.3);
    key("down");  // the player moves to "remind me later"
    EXPECT_EQ(dialogue()->focused, 1);
    // The garage open behind the dialogue: its back key (Escape) would close it.
    ASSERT_TRUE(world->find("PlayBtn")->getComponent<engine::Button>()->click());
    step(2);
    ASSERT_NE(world->find("BusSelection"), nullptr);
    seconds(0.5);
    key("enter");  // answers the dialogue; nothing of it reaches the garage
    step(3);
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_EQ(dialogues(), 0);
    EXPECT_EQ(prefs().getInt("LaunchCountRemindMeLatterStarted"), 1);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f);
    EXPECT_NE(world->find("BusSelection"), nullptr);
    key("escape");
    step(2);
    EXPECT_EQ(world->find("BusSelection"), nullptr);  // now the menu has its keys back
    EXPECT_NE(world->find("PlayBtn"), nullptr);
}

TEST_F(RatingPrompt, APromptDuringARideHoldsTheRideUntilAnswered) {
    // With a limit of 1 the first "GameStart" prompts, so the dialogue comes up as the ride
    // begins.
    launch({}, [](RatingSystem& r) { r.RatingEvents = {{"GameStart", 1}}; });
    ASSERT_TRUE(world->loadSceneNow("GamePlay"));
    step(5);
    ASSERT_FALSE(GamePlayController::isGameEnded);
    // The ride's start is the rating event: the ad orchestrator passes "GameStart" on.
    ASSERT_EQ(dialogues(), 1);
    // A ride is stopped completely, unlike the first scene, where time runs on at the dialogue's
    // own scale.
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.0f);
    // Game time is compared exactly after more than a second of frames, with the pause key pressed
    // and a key held down, so even one frame of ride time would show.
    const double gameTime = world->time().time;
    seconds(0.5);
    key("p");  // the pause key would resume into the dialogue: it is the dialogue's now
    input.keyDown("w");
    seconds(1.0);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.0f);
    EXPECT_DOUBLE_EQ(world->time().time, gameTime);
    // Escape answers not now, and the ride must then run at full speed again without a separate
    // resume.
    key("escape");
    step();
    EXPECT_EQ(dialogues(), 0);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f);
    input.keyUp("w");
    step();
}

}  // namespace
