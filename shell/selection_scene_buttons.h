#pragma once
// The level selection screen: the level buttons unlock one by one as levels are completed;
// the chosen level is played through the loading scene.
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "shell/level_selection_button.h"

class SelectionSceneButtons : public engine::Behaviour {
public:
    TILT_TYPE(SelectionSceneButtons)
    SelectionSceneButtons();

    // [Scene-set]
    std::vector<engine::Ref<engine::GameObject>> LevelButtonStyleParents;  // may hold empty entries

    // [Run state]
    int sLevelNo = 0;
    int TotalLevels = 10;
    int SelectedLevelButtonStyle = 0;
    engine::Ref<engine::GameObject> LevelButtonsParent;
    std::vector<engine::Ref<LevelSelectionButton>> LevelButtons;
    int UnlockedLevelsCount = 0;
    bool NotUsed = true;

    void start() override;

    // [Operations]
    void LevelDidSelected(int no);
    void NextButtonPressed();
    void BackButtonPress();
    void StoreButtonPressed();
    void ProductsPurchaseButtonPressed();
};
