#pragma once
// The rating prompt: asks the player to rate the app in the store, once per launch when the
// launch conditions pass (hours since a start mark, launches since a reset, combined with AND
// or OR, each with a normal and a reminder threshold), and whenever a counted event reaches
// its limit. One object survives scene changes; a copy in a later scene destroys itself.
// Every count and stamp lives in the progress store.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "shell/rate_event.h"
#include "shell/rating_dialogue_type.h"

class RatingDialogueHandler;

class RatingSystem : public engine::Behaviour {
public:
    TILT_TYPE(RatingSystem)
    RatingSystem();

    // [Scene-set] Thresholds: the "Day" ones are compared with hours.
    std::int32_t OnLaunchDayLimit = 4;
    std::int32_t OnLaunchDayReminder = 6;
    std::int32_t OnLaunchLaunchLimit = 6;
    std::int32_t OnLaunchLaunchReminder = 12;
    ConditionType LaunchConditionType = ConditionType::OR;
    std::vector<RateEvent> RatingEvents;
    engine::Prefab RatingDialogueTemplate;

    // [Run state]
    float HoursSinceLastLaunch = 0;  // logged only
    float HoursSinceDayBasedRatingStarted = 0;
    std::int32_t LaunchCount = 0;
    engine::Ref<engine::GameObject> RatingDialogueInstance;  // the dialogue last created

    static inline engine::Ref<RatingSystem> Instance;

    void awake() override;
    void start() override;
    // Shows a dialogue that a scene change took again, once the next scene is up.
    void update() override;
    void onDestroy() override;

    // [Operations]
    void EventDidOccur(const std::string& eventName);
    void ShowRatingUnconditionaly();
    RatingDialogueType TestLaunchConditions();
    void ResetDayBasedRatingTimeStart();
    void ResetLaunchCount();
    void StartDayBasedRatingRemindMeLatter();
    void StopDayBasedRatingRemindMeLatter();
    void StopDayBasedRatingRemindMeLatterAndReset();
    void StartLaunchCountRemindMeLatter();
    void StopLaunchCountRemindMeLatter();
    void StopLaunchCountRemindMeLatterAndReset();
    void ResetEventWithEventName(const std::string& eventName);

    // A dialogue went away unanswered (a scene change took it): it is shown again, with the
    // same type, in the next scene that is not a loading screen.
    void dialogueLost(RatingDialogueType type, int focused);
    // The last dialogue shown that is still open.
    RatingDialogueHandler* openDialogue() const;

private:
    // The launch's prompt, once a scene that is not a loading screen is up (the menu, after
    // the first scene).
    void showAtTheMenu();
    // Shows the prompt and gives the new dialogue `type`.
    void show(RatingDialogueType type);

    bool duplicate_ = false;
    // The launch conditions passed in the first scene: the prompt waits for the menu, rather
    // than slowing the loader behind it.
    std::optional<RatingDialogueType> atMenu_;
    // The moments the prompt counts by itself (a new best score), as rating events.
    engine::Subscription moments_;
    std::optional<RatingDialogueType> lost_;
    int lostFocus_ = 0;
    std::string lostInScene_;
};
