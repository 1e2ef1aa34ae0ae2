/*
 * Walks the player through a list of hint panels, one at a time. start hides the panels and
 * schedules the stored index; ShowHelp opens that panel after its delay, and a completion report
 * closes it, saves the next index and schedules again.
 */
#include "run_ui/tutotial_manager.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/ride_helpers.h"

TutotialManager::TutotialManager() {
    operation("ScheduleHelpWithIndex", &TutotialManager::ScheduleHelpWithIndex);
    operation("ShowHelp", &TutotialManager::ShowHelp);
    operation("TutorialHelpDidCompleted", &TutotialManager::TutorialHelpDidCompleted);
}

void TutotialManager::start() {
    if (!EnableTutorial) {
        ride::setShown(TutorialUIParent, false);
        return;
    }
    ride::setShown(TutorialUIParent, true);
    for (const TutorialHelp& help : Tutorial) ride::setShown(help.HelpGO, false);
    ScheduleHelpWithIndex(world().prefs().getInt(kHelpToShowKey));
}

engine::GameObject* TutotialManager::panel(int ind) const {
    if (ind < 0 || ind >= static_cast<int>(Tutorial.size())) return nullptr;
    return Tutorial[static_cast<std::size_t>(ind)].HelpGO.get();
}

void TutotialManager::ScheduleHelpWithIndex(int ind) {
    // Past the last hint every hint is done. A damaged negative index starts from the first.
    if (ind >= static_cast<int>(Tutorial.size())) return;
    if (ind < 0) ind = 0;
    CurrentHelpToShowShownIndex = ind;
    // The delayed call goes by name and passes no index, so ShowHelp takes it from
    // CurrentHelpToShowShownIndex, which must be set first.
    invoke("ShowHelp", Tutorial[static_cast<std::size_t>(ind)].Delay);
}

void TutotialManager::ShowHelp() {
    if (engine::GameObject* p = panel(CurrentHelpToShowShownIndex)) p->setActive(true);
}

void TutotialManager::TutorialHelpDidCompleted(int ind) {
    // A second report of the same hint is dropped: after hint 0 the index is 1, so another 0 no
    // longer matches.
    if (ind != CurrentHelpToShowShownIndex) return;
    if (engine::GameObject* p = panel(ind)) p->setActive(false);
    CurrentHelpToShowShownIndex += 1;
    // With three hints the last report stores 3, and a later start then schedules nothing.
    world().prefs().setInt(kHelpToShowKey, CurrentHelpToShowShownIndex);
    ScheduleHelpWithIndex(CurrentHelpToShowShownIndex);
}
