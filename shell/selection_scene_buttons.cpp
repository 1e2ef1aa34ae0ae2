/*
 * Sets up the level selection screen and carries the chosen level to the gameplay scene. start
 * picks one layout, reads the level counts from the store and collects the layout's buttons; with
 * PageSize set, showPage then fills them for one page, otherwise each button is locked or unlocked
 * once. Choosing a level only changes sLevelNo, which NextButtonPressed writes to the store before
 * loading. Levels are numbered from 0 here, with 1 added only for the text on the buttons.
 */
#include "shell/selection_scene_buttons.h"

#include <algorithm>
#include <string>

#include "engine/button.h"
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
    operation("PageButtonSelected", &SelectionSceneButtons::PageButtonSelected);
    operation("NextPage", &SelectionSceneButtons::NextPage);
    operation("PreviousPage", &SelectionSceneButtons::PreviousPage);
}

int SelectionSceneButtons::levelOf(std::size_t button) const {
    // 64 bits, because Page * PageSize can exceed an int near the largest level counts. With
    // PageSize 10, page 2 and button 3 give level 23, which becomes -1 when TotalLevels is 23,
    // since the last level is then 22.
    const std::int64_t level =
        PageSize > 0 ? std::int64_t{Page} * PageSize + static_cast<std::int64_t>(button)
                     : static_cast<std::int64_t>(button);
    return level < TotalLevels ? static_cast<int>(level) : -1;
}

std::int64_t SelectionSceneButtons::pageCount() const {
    if (PageSize <= 0 || TotalLevels <= 0) return 1;
    // Rounds up: 23 levels at 10 a page give (23 + 9) / 10 = 3 pages. The result is at least 1,
    // which keeps the range of showPage's clamp valid.
    return (std::int64_t{TotalLevels} + PageSize - 1) / PageSize;
}

bool SelectionSceneButtons::playable(int level) const {
    // The stored unlocked count may exceed TotalLevels, so both limits are tested.
    return level >= 0 && level < TotalLevels && level < UnlockedLevelsCount;
}

void SelectionSceneButtons::showPage(std::int64_t page) {
    // Pages out of range stop at the first or last one, so NextPage on the last page draws it
    // again. Turning pages does not change sLevelNo, so the chosen level may be on a page out of
    // sight.
    Page = static_cast<int>(std::clamp<std::int64_t>(page, 0, pageCount() - 1));
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        LevelSelectionButton* button = LevelButtons[i].get();
        if (!button) continue;
        const int level = levelOf(i);
        // The last page's buttons past the count stand for nothing and are not shown.
        button->gameObject().setActive(level >= 0);
        if (level < 0) continue;
        if (engine::ScreenText* number = button->t.get()) number->text = std::to_string(level + 1);
        if (playable(level))
            button->UnlockButton();
        else
            button->LockButton();
        // The keys start on the level chosen (the last one opened), not on the page's first.
        if (auto* b = button->gameObject().getComponent<engine::Button>())
            b->isDefault = level == sLevelNo;
    }
    const bool paged = pageCount() > 1;
    if (engine::ScreenText* label = PageLabel.get()) {
        label->gameObject().setActive(paged);
        label->text = "PAGE " + std::to_string(Page + 1) + " / " + std::to_string(pageCount());
    }
    for (auto* control : {PreviousPageButton.get(), NextPageButton.get()})
        if (control) control->setActive(paged);
}

void SelectionSceneButtons::PageButtonSelected(int button) {
    // Tested before the cast, which would turn -1 into a huge index.
    if (button < 0) return;
    const int level = levelOf(static_cast<std::size_t>(button));
    if (level >= 0) LevelDidSelected(level);
}

void SelectionSceneButtons::NextPage() {
    // Widened before adding, so the sum cannot overflow before showPage clamps it.
    showPage(std::int64_t{Page} + 1);
}

void SelectionSceneButtons::PreviousPage() {
    showPage(std::int64_t{Page} - 1);
}

void SelectionSceneButtons::start() {
    SelectedLevelButtonStyle = VEXAGameplaySettings::getButtonsTypeInLevelSelectionIndex();
    NotUsed = true;
    for (auto& layout : LevelButtonStyleParents)
        if (layout.get()) NotUsed = false;
    // With no layout at all there is nothing to set up, and start ends before it reads the store.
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
    if (TotalLevels < 0) {
        // A damaged store: no count of levels at all.
        engine::Log::line("Level selection: \"TotalLevels\" ", TotalLevels,
                          " is no count of levels; there are none to play");
        TotalLevels = 0;
    }
    UnlockedLevelsCount = world().prefs().getInt(keys::UnlockedLevelsCount);
    // A count of 0 is raised to 1 and stored, so that the first level is open from the beginning.
    if (UnlockedLevelsCount == 0) {
        UnlockedLevelsCount = 1;
        world().prefs().setInt(keys::UnlockedLevelsCount, 1);
    }
    LevelButtons.clear();
    // A child without a LevelSelectionButton leaves an empty entry, so that a button's index still
    // matches its place in the layout, which levelOf depends on.
    for (engine::Transform* child : layout->transform().children())
        LevelButtons.push_back(child->gameObject().getComponent<LevelSelectionButton>());
    if (PageSize > 0) {
        // The level to play next: the last one opened.
        const int last = std::min(UnlockedLevelsCount, TotalLevels) - 1;
        // Set before showPage, which marks this level's button as the default. With 15 unlocked of
        // 40 and PageSize 10, last is 14 and page 1 opens, labelled 2; with no levels last is -1
        // and the choice falls back to 0, which NextButtonPressed refuses.
        sLevelNo = std::max(last, 0);
        showPage(last > 0 ? last / PageSize : 0);
        return;
    }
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
    // The buttons of locked levels take no taps, but the choice of a screen without a level to
    // play (no levels at all) would still be played.
    if (PageSize > 0 && !playable(sLevelNo)) {
        engine::Log::line("Level selection: level ", sLevelNo, " is not open; nothing to play");
        return;
    }
    // Stored before the load, so that whatever reads SelectedLevel in the next scene finds this
    // choice.
    world().prefs().setInt(keys::SelectedLevel, sLevelNo);
    level_flow::beginLevels();
    VEXAApplication::LoadLevel(scene_names::kGameplay);
}

void SelectionSceneButtons::BackButtonPress() {
    VEXAApplication::LoadLevel(scene_names::kMainMenu);
}

void SelectionSceneButtons::StoreButtonPressed() {
    // The scene to return to is stored before the store scene loads.
    world().prefs().setString(keys::StoreBackScene, scene_names::kLevelSelection);
    world().loadScene(scene_names::kStore);
}

void SelectionSceneButtons::ProductsPurchaseButtonPressed() {
    world().prefs().setString(keys::ProductBackScene, scene_names::kMainMenu);
    world().loadScene(scene_names::kProductPurchase);
}
