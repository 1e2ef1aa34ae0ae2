#pragma once
// The tutorial sequence: hint panels shown one at a time, each after its own delay. A hint is
// done when the scene reports it completed (its own button); the index of the first hint not
// yet done is kept across runs ("HelpToShow"), so a later run resumes there.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "run_ui/tutorial_help.h"
#include "common/store_keys.h"

class TutotialManager : public engine::Behaviour {
public:
    TILT_TYPE(TutotialManager)
    TutotialManager();

    // [Scene-set]
    std::vector<TutorialHelp> Tutorial;  // the hints in order
    bool EnableTutorial = true;          // false turns the sequence off
    engine::Ref<engine::GameObject> TutorialUIParent;

    // [Run state]
    int CurrentHelpToShowShownIndex = 0;  // the hint scheduled or on screen

    static inline const std::string& kHelpToShowKey = keys::HelpToShow;

    void start() override;

    // [Operations]
    void ScheduleHelpWithIndex(int ind);
    void ShowHelp();
    // The scene's report that the player finished hint `ind`; other indices are ignored.
    void TutorialHelpDidCompleted(int ind);

private:
    engine::GameObject* panel(int ind) const;
};
