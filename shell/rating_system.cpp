/*
 * Decides when to raise the rating dialogue and keeps its counts, stamps and reminder flags in the
 * store. awake makes one object the lasting Instance and hooks it to the ad events and game
 * moments; start measures time and launches, tests them, and leaves a passed prompt in atMenu_.
 * update shows that prompt once a suitable scene is up, and shows again a dialogue reported
 * through dialogueLost. Events take a shorter path: EventDidOccur counts and calls show directly.
 * The dialogue's answers come back through the Start and Stop methods, whose flags choose the
 * thresholds for the next launch.
 */
#include "shell/rating_system.h"

#include <optional>

#include "ads/ad_initializer.h"
#include "engine/local_clock.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "shell/rating_dialogue_handler.h"
#include "common/game_moments.h"
#include "common/scene_names.h"
#include "common/store_keys.h"

using engine::Log;

RatingSystem::RatingSystem() {
    operation("ShowRatingUnconditionaly", &RatingSystem::ShowRatingUnconditionaly);
    operation("TestLaunchConditions", [this](const engine::Arg&) { TestLaunchConditions(); });
    operation("ResetDayBasedRatingTimeStart", &RatingSystem::ResetDayBasedRatingTimeStart);
    operation("ResetLaunchCount", &RatingSystem::ResetLaunchCount);
    operation("StartDayBasedRatingRemindMeLatter",
              &RatingSystem::StartDayBasedRatingRemindMeLatter);
    operation("StopDayBasedRatingRemindMeLatter", &RatingSystem::StopDayBasedRatingRemindMeLatter);
    operation("StopDayBasedRatingRemindMeLatterAndReset",
              &RatingSystem::StopDayBasedRatingRemindMeLatterAndReset);
    operation("StartLaunchCountRemindMeLatter", &RatingSystem::StartLaunchCountRemindMeLatter);
    operation("StopLaunchCountRemindMeLatter", &RatingSystem::StopLaunchCountRemindMeLatter);
    operation("StopLaunchCountRemindMeLatterAndReset",
              &RatingSystem::StopLaunchCountRemindMeLatterAndReset);
    operation("EventDidOccur", &RatingSystem::EventDidOccur);
    operation("ResetEventWithEventName", &RatingSystem::ResetEventWithEventName);
}

void RatingSystem::awake() {
    if (Instance && Instance.get() != this) {
        Log::line("Destroying", gameObject().name);
        // The object is not gone at once, so this flag keeps start and update from counting the
        // launch a second time.
        duplicate_ = true;
        world().destroy(&gameObject());
        return;
    }
    Log::line("Rating System Initialized");
    gameObject().transform().setParent(nullptr);
    Instance = this;
    gameObject().dontDestroyOnLoad();
    // The ad orchestrator's moments are the ones counted here.
    AdInitializer::RatingEventDidOccur = [](const std::string& eventName) {
        // Looks the instance up at each call instead of capturing this, so the hook does nothing
        // once the object is gone.
        if (RatingSystem* rating = Instance.get()) rating->EventDidOccur(eventName);
    };
    // And the good moments no ad event carries (a best score beaten).
    moments_ = moments::channel().subscribe([this](GameMoment moment) {
        if (moment == GameMoment::NewBestScore) EventDidOccur(std::string(gameMomentName(moment)));
    });
}

void RatingSystem::onDestroy() {
    // A duplicate's end must not clear the reference to the object that stays.
    if (Instance.get() == this) Instance.reset();
}

void RatingSystem::start() {
    if (duplicate_) return;
    engine::PlayerPrefs& prefs = world().prefs();
    const engine::LocalDateTime now = world().clock().now();
    const std::string last = prefs.getString(keys::LastLaunchTime);
    const std::string mark = prefs.getString(keys::DayBasedRatingTimeStart);
    Log::line("Last Saved Time", last);
    if (!last.empty()) {
        // A stamp that cannot be read (a damaged store, a hand edit) or that lies ahead of the
        // clock (the clock was set back) would hold the prompt's measure at an answer that has
        // nothing to do with the player's time: the measure starts again from now instead.
        if (auto lastTime = engine::LocalDateTime::parse(last))
            HoursSinceLastLaunch = static_cast<float>(engine::hoursBetween(*lastTime, now));
        else
            Log::line("Last Saved Time cannot be read: \"", last, "\"");
        const std::optional<engine::LocalDateTime> markTime = engine::LocalDateTime::parse(mark);
        // -1 stands for an unreadable mark, so it takes the same branch as a mark ahead of the
        // clock: one 3 hours ahead gives -3. On that branch the hours field stays 0 for this
        // launch.
        const double hours = markTime ? engine::hoursBetween(*markTime, now) : -1.0;
        if (hours < 0) {
            Log::line("Day Based Rating Time Start unusable (\"", mark, "\"): starting it now");
            ResetDayBasedRatingTimeStart();
        } else {
            HoursSinceDayBasedRatingStarted = static_cast<float>(hours);
        }
    } else {
        Log::line("Game Is Launching For The First Time");
        ResetDayBasedRatingTimeStart();
    }
    Log::line("Hours Since Last Launch", HoursSinceLastLaunch);
    Log::line("Hours Since HoursSinceDayBasedRatingStarted", HoursSinceDayBasedRatingStarted);

    // Raised before the test, so this launch counts: a stored 5 becomes 6 and meets the default
    // limit of 6.
    prefs.setInt(keys::LaunchedCount, prefs.getInt(keys::LaunchedCount) + 1);
    LaunchCount = prefs.getInt(keys::LaunchedCount);

    const RatingDialogueType result = TestLaunchConditions();
    if (result != RatingDialogueType::None) {
        Log::line("Launch Conditions passed");
        atMenu_ = result;
        showAtTheMenu();
    }
    prefs.setString(keys::LastLaunchTime, now.text());
}

void RatingSystem::update() {
    if (duplicate_) return;
    showAtTheMenu();
    // The scene must have a different name from the one recorded at the loss, so a reload of the
    // same scene keeps the dialogue waiting.
    if (lost_ && world().sceneName() != lostInScene_ &&
        world().sceneName() != scene_names::kLoadingAnimated && !world().asyncLoadRunning()) {
        const RatingDialogueType type = *lost_;
        lost_.reset();
        Log::line("Showing the unanswered rating dialogue again");
        show(type);
        if (RatingDialogueHandler* again = openDialogue()) {
            again->focused = lostFocus_;
            again->moveFocus(0);
        }
    }
}

void RatingSystem::showAtTheMenu() {
    if (!atMenu_ || world().asyncLoadRunning()) return;
    // The first scene and the loading screens come before the menu (a start in another
    // scene, a test scene or a tool, asks there at once).
    const std::string& scene = world().sceneName();
    if (engine::equalsIgnoreCase(scene, scene_names::kStartLoading) ||
        engine::equalsIgnoreCase(scene, scene_names::kLoadingAnimated))
        return;
    const RatingDialogueType type = *atMenu_;
    // Cleared before showing, so that update does not raise the prompt again on the next frame.
    atMenu_.reset();
    show(type);
}

// Answered dialogues are skipped because they can still exist until the frame ends. Of several
// open ones, the last in the world's list is returned.
RatingDialogueHandler* RatingSystem::openDialogue() const {
    RatingDialogueHandler* top = nullptr;
    for (RatingDialogueHandler* h : world().findObjectsOfType<RatingDialogueHandler>())
        if (!h->answered()) top = h;
    return top;
}

void RatingSystem::dialogueLost(RatingDialogueType type, int focused) {
    if (duplicate_) return;
    lost_ = type;
    lostFocus_ = focused;
    lostInScene_ = world().sceneName();
}

// The event name is itself the store key, so it must not match another key, and entries in
// RatingEvents need distinct names because equal ones would share a count. With a limit of 3, two
// calls store 1 and 2, and the third stores 0 and prompts. An unlisted name does nothing.
void RatingSystem::EventDidOccur(const std::string& eventName) {
    engine::PlayerPrefs& prefs = world().prefs();
    for (const RateEvent& e : RatingEvents) {
        if (e.RateEventName != eventName) continue;
        const std::int32_t count = prefs.getInt(eventName) + 1;
        prefs.setInt(eventName, count);
        Log::line("Events Occured ", count, " Total Events To Occor ", e.RateEventLimit,
                  " Event Name is ", eventName);
        if (count < e.RateEventLimit) continue;
        // Reset whether or not the prompt is disabled, so the count starts over either way.
        prefs.setInt(eventName, 0);
        Log::line("Showing Event Based Rating Dialogue");
        // Only the dialogue this event opens is marked as the event's: a dialogue still open
        // from the launch keeps the type its answers are meant for.
        if (prefs.getInt(keys::RatingSystemDisabled) != 1) {
            Log::line("Showing Event Based Rating");
            show(RatingDialogueType::EventBaseds);
        }
        return;
    }
}

// Type is set after the dialogue has been created, so the handler's awake must not depend on it.
void RatingSystem::show(RatingDialogueType type) {
    ShowRatingUnconditionaly();
    if (engine::GameObject* dialogue = RatingDialogueInstance.get())
        if (auto* handler = dialogue->getComponent<RatingDialogueHandler>()) handler->Type = type;
}

// Called on its own this sets no type; with Type None, the answers leave both reminder flags as
// they are.
void RatingSystem::ShowRatingUnconditionaly() {
    Log::line("Showing Rating ");
    if (!RatingDialogueTemplate) {
        Log::line("Rating dialogue template missing: nothing shown");
        return;
    }
    RatingDialogueInstance = world().instantiate(RatingDialogueTemplate);
}

RatingDialogueType RatingSystem::TestLaunchConditions() {
    const engine::PlayerPrefs& prefs = world().prefs();
    const std::int32_t r = prefs.getInt(keys::DayBasedRatingRemindMeLatterStarted);
    const std::int32_t q = prefs.getInt(keys::LaunchCountRemindMeLatterStarted);
    // Flag 0 selects the normal threshold and 1 the reminder one. With the defaults, 5 hours pass
    // at flag 0 (limit 4) but not at flag 1 (reminder 6).
    const bool timePassed = (r == 0 && HoursSinceDayBasedRatingStarted >= OnLaunchDayLimit) ||
                            (r == 1 && HoursSinceDayBasedRatingStarted >= OnLaunchDayReminder);
    const bool launchPassed = (q == 0 && LaunchCount >= OnLaunchLaunchLimit) ||
                              (q == 1 && LaunchCount >= OnLaunchLaunchReminder);
    const bool passed = LaunchConditionType == ConditionType::AND ? timePassed && launchPassed
                                                                  : timePassed || launchPassed;
    RatingDialogueType result = RatingDialogueType::None;
    // Only measures that passed are reset, and under AND neither is while the other lags, so its
    // time or launches go on adding up. When both pass, both are reset and the later assignment
    // reports LaunchCountBased. The resets write the store alone: the fields keep this launch's
    // values.
    if (passed) {
        if (timePassed) {
            ResetDayBasedRatingTimeStart();
            result = RatingDialogueType::DayBased;
        }
        if (launchPassed) {
            ResetLaunchCount();
            result = RatingDialogueType::LaunchCountBased;
        }
    }
    Log::line("");
    Log::line("Testing Launch Conditions", ratingDialogueTypeName(result));
    return result;
}

void RatingSystem::ResetDayBasedRatingTimeStart() {
    world().prefs().setString(keys::DayBasedRatingTimeStart, world().clock().now().text());
}

void RatingSystem::ResetLaunchCount() {
    world().prefs().setInt(keys::LaunchedCount, 0);
}

// Restarts the measure as well as raising the flag, so the reminder threshold counts from the
// player's answer and not from the old mark.
void RatingSystem::StartDayBasedRatingRemindMeLatter() {
    ResetDayBasedRatingTimeStart();
    world().prefs().setInt(keys::DayBasedRatingRemindMeLatterStarted, 1);
}

// Leaves the start mark alone; the normal threshold goes on from it.
void RatingSystem::StopDayBasedRatingRemindMeLatter() {
    world().prefs().setInt(keys::DayBasedRatingRemindMeLatterStarted, 0);
}

void RatingSystem::StopDayBasedRatingRemindMeLatterAndReset() {
    ResetDayBasedRatingTimeStart();
    StopDayBasedRatingRemindMeLatter();
}

// The next launch then counts as 1, so with the default reminder the launch condition passes again
// at the 12th launch after the answer.
void RatingSystem::StartLaunchCountRemindMeLatter() {
    ResetLaunchCount();
    world().prefs().setInt(keys::LaunchCountRemindMeLatterStarted, 1);
}

void RatingSystem::StopLaunchCountRemindMeLatter() {
    world().prefs().setInt(keys::LaunchCountRemindMeLatterStarted, 0);
}

void RatingSystem::StopLaunchCountRemindMeLatterAndReset() {
    ResetLaunchCount();
    StopLaunchCountRemindMeLatter();
}

void RatingSystem::ResetEventWithEventName(const std::string& eventName) {
    world().prefs().setInt(eventName, 0);
}
