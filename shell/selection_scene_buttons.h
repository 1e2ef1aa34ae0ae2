#pragma once
// The level selection screen: the level buttons unlock one by one as levels are completed;
// the chosen level is played through the loading scene.
//
// A layout holds a button for every level, or, with PageSize set, PageSize buttons that show
// one page of levels at a time: button i of page p is level p * PageSize + i, so that any
// number of levels (a million as well as ten) can each be reached. Paged, the screen opens on
// the page of the last level opened, with that level chosen.
#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"
#include "shell/level_selection_button.h"

class SelectionSceneButtons : public engine::Behaviour {
public:
    TILT_TYPE(SelectionSceneButtons)
    SelectionSceneButtons();

    // [Scene-set]
    std::vector<engine::Ref<engine::GameObject>> LevelButtonStyleParents;  // may hold empty entries
    int PageSize = 0;                           // 0: a button a level; else the buttons of one page
    engine::Ref<engine::ScreenText> PageLabel;  // "PAGE 2 / 5", paged only
    engine::Ref<engine::GameObject> PreviousPageButton;  // shown while there is more than a page
    engine::Ref<engine::GameObject> NextPageButton;

    // [Run state]
    int sLevelNo = 0;
    int TotalLevels = 10;
    int SelectedLevelButtonStyle = 0;
    engine::Ref<engine::GameObject> LevelButtonsParent;
    std::vector<engine::Ref<LevelSelectionButton>> LevelButtons;
    int UnlockedLevelsCount = 0;
    bool NotUsed = true;
    int Page = 0;

    void start() override;

    // The level button i stands for (-1 when it stands for none), and the pages there are.
    int levelOf(std::size_t button) const;
    std::int64_t pageCount() const;
    // Playable: a level of the count, and opened.
    bool playable(int level) const;

    // [Operations]
    void LevelDidSelected(int no);
    void NextButtonPressed();
    void BackButtonPress();
    void StoreButtonPressed();
    void ProductsPurchaseButtonPressed();
    void PageButtonSelected(int button);  // a paged layout's button i: its level of the page
    void NextPage();
    void PreviousPage();

private:
    void showPage(std::int64_t page);
};
