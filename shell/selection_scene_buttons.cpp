#include "shell/selection_scene_buttons.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "common/level_flow.h"
#include "common/scene_names.h"
#include "common/store_keys.h"
#include "common/vexa_application.h"
#include "common/vexa_gameplay_settings.h"

SelectionSceneButtons::SelectionSceneButtons() {
    operation("LevelDidSelected", &SelectionSceneButtons::LevelDidSelected);
    operation("NextButtonPressed", &SelectionSceneButtons::NextButtonPressed);
    operation("BackButtonPress", &SelectionSceneButtons::BackButtonPress);
    operation("StoreButtonPressed", &SelectionSceneButtons::StoreButtonPressed);
    operation("ProductsPurchaseButtonPressed",
              &SelectionSceneButtons::ProductsPurchaseButtonPressed);
}

void SelectionSceneButtons::start() {
    SelectedLevelButtonStyle = VEXAGameplaySettings::getButtonsTypeInLevelSelectionIndex();
    NotUsed = true;
    for (auto& layout : LevelButtonStyleParents)
        if (layout.get()) NotUsed = false;
    if (NotUsed) return;
    for (auto& layout : LevelButtonStyleParents)
        if (auto* o = layout.get()) o->setActive(false);
    const bool styleInRange =
        SelectedLevelButtonStyle >= 0 &&
        static_cast<std::size_t>(SelectedLevelButtonStyle) < LevelButtonStyleParents.size();
    engine::GameObject* layout =
        styleInRange
            ? LevelButtonStyleParents[static_cast<std::size_t>(SelectedLevelButtonStyle)].get()
            : nullptr;
    if (!layout) {
        engine::Log::error("Level selection: no layout ", SelectedLevelButtonStyle,
                           "; no level can be chosen");
        return;
    }
    layout->setActive(true);
    LevelButtonsParent = layout;

    TotalLevels = world().prefs().getInt(keys::TotalLevels);
    engine::Log::line("Getting Total Levels ", TotalLevels);
    UnlockedLevelsCount = world().prefs().getInt(keys::UnlockedLevelsCount);
    if (UnlockedLevelsCount == 0) {
        UnlockedLevelsCount = 1;
        world().prefs().setInt(keys::UnlockedLevelsCount, 1);
    }
    LevelButtons.clear();
    for (engine::Transform* child : layout->transform().children())
        LevelButtons.push_back(child->gameObject().getComponent<LevelSelectionButton>());
    if (static_cast<int>(LevelButtons.size()) != TotalLevels)
        engine::Log::error("Level selection: the layout has ", LevelButtons.size(), " buttons for ",
                           TotalLevels, " levels");
    for (int i = 0; i < static_cast<int>(LevelButtons.size()); ++i) {
        LevelSelectionButton* button = LevelButtons[static_cast<std::size_t>(i)].get();
        if (!button) continue;
        // Buttons past the level count stay locked: there is no such level to play.
        if (i < UnlockedLevelsCount && i < TotalLevels)
            button->UnlockButton();
        else
            button->LockButton();
    }
}

void SelectionSceneButtons::LevelDidSelected(int no) {
    sLevelNo = no;
}

void SelectionSceneButtons::NextButtonPressed() {
    world().prefs().setInt(keys::SelectedLevel, sLevelNo);
    level_flow::beginLevels();
    VEXAApplication::LoadLevel(scene_names::kGameplay);
}

void SelectionSceneButtons::BackButtonPress() {
    VEXAApplication::LoadLevel(scene_names::kMainMenu);
}

void SelectionSceneButtons::StoreButtonPressed() {
    world().prefs().setString(keys::StoreBackScene, scene_names::kLevelSelection);
    world().loadScene(scene_names::kStore);
}

void SelectionSceneButtons::ProductsPurchaseButtonPressed() {
    world().prefs().setString(keys::ProductBackScene, scene_names::kMainMenu);
    world().loadScene(scene_names::kProductPurchase);
}
