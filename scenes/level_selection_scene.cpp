/*
 * Lays out the level selection and wires it together: up to one page of level buttons, two page
 * arrows, the goal line and the bottom row of controls. A press sends a named operation to the
 * "LevelSelection" object, whose SelectionSceneButtons holds the chosen level and the page. A
 * marker behaviour on the same object reads that state on each update, colours the buttons, writes
 * the goal and switches PLAY. The level count has to be settled in the preferences before the grid
 * is laid out, because the number of buttons and rows comes from it.
 */
#include "scenes/level_selection_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "common/button_sound_controller.h"
#include "scenes/gameplay_sounds.h"
#include "common/scene_kit.h"
#include "shell/back_handlers.h"
#include "common/level_flow.h"
#include "shell/level_selection_button.h"
#include "shell/selection_scene_buttons.h"
#include "common/store_keys.h"
#include "common/vexa_gameplay_settings.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

constexpr glm::vec4 kIdle{0.16f, 0.2f, 0.3f, 0.92f};
constexpr glm::vec4 kChosen{0.95f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kLocked{0.1f, 0.11f, 0.14f, 0.9f};
constexpr int kPerPage = 20;

// Marks the chosen level and shows what it asks for.
class LevelChoiceMarker : public engine::Behaviour {
public:
    TILT_TYPE(LevelChoiceMarker)
    engine::Ref<SelectionSceneButtons> selection;
    engine::Ref<engine::ScreenText> goal;
    engine::Ref<engine::Button> play;

    // Polls the selection instead of being told of changes, so a new choice or an unlock shows at
    // the next update. Without a selection it does nothing; a missing button, image, goal line or
    // PLAY is passed over and the rest still updated.
    void update() override {
        SelectionSceneButtons* s = selection.get();
        if (!s) return;
        for (std::size_t i = 0; i < s->LevelButtons.size(); ++i) {
            LevelSelectionButton* b = s->LevelButtons[i].get();
            if (!b) continue;
            auto* img = b->gameObject().getComponent<engine::Image>();
            if (!img) continue;
            // Locked is tested first, so a locked level stays dark even when it is the chosen one.
            // The index i is a place on the page; levelOf turns it into the level number that
            // sLevelNo can be compared with.
            img->color = b->locked() ? kLocked : s->levelOf(i) == s->sLevelNo ? kChosen : kIdle;
        }
        // Levels count from 0 and are shown from 1: sLevelNo 4 reads "LEVEL 5". goalDistance takes
        // the number from 0, and the cast leaves whole metres.
        if (auto* g = goal.get())
            g->text = s->TotalLevels <= 0 ? "THERE ARE NO LEVELS TO PLAY"
                                          : "LEVEL " + std::to_string(s->sLevelNo + 1) + ": RIDE " +
                                                std::to_string(static_cast<long long>(
                                                    level_flow::goalDistance(s->sLevelNo))) +
                                                " M WITHOUT A CRASH";
        if (auto* p = play.get()) p->interactable = s->playable(s->sLevelNo);
    }
};

}  // namespace

void buildLevelSelectionScene(World& w) {
    mainCamera(w, {0.08f, 0.1f, 0.16f, 1.0f});

    // The store holds the level count once the ad settings start; before that the gameplay
    // settings give it.
    if (const int stored = w.prefs().getInt(keys::TotalLevels); stored <= 0) {
        // A zero is replaced without a word; only a negative count is logged.
        if (stored < 0)
            engine::Log::line("Level selection: \"TotalLevels\" ", stored,
                              " is no count of levels; using the gameplay settings' ",
                              VEXAGameplaySettings::getTotalNoOfLevels());
        // Written back to the preferences, not kept in a local, since the clamp below reads the
        // count from there again.
        w.prefs().setInt(keys::TotalLevels, VEXAGameplaySettings::getTotalNoOfLevels());
    }
    // A page of buttons, whatever the count: the selection shows the levels a page at a time.
    const int levels = std::clamp(w.prefs().getInt(keys::TotalLevels), 0, kPerPage);

    GameObject* canvas = w.createObject("Canvas");
    // Above the grid and clear of the page's number in the corner, with a page of four rows on
    // the shortest canvas (720 high).
    label(w, *canvas, "Title", "CHOOSE A LEVEL", {0.5f, 0.0f}, {0.0f, 46.0f}, {600.0f, 90.0f},
          64.0f, engine::TextAlignment::MiddleCenter, kGold);

    GameObject* controller = w.createObject("LevelSelection");
    auto* selection = controller->addComponent<SelectionSceneButtons>();

    // Five to a row, centred whatever the count.
    constexpr int kPerRow = 5;
    constexpr glm::vec2 kCell{170.0f, 94.0f};
    // Rounds up: 12 levels give (12 + 4) / 5 = 3 rows. No levels would give 0, so one row is the
    // least and the layout keeps a height.
    const int rows = std::max((levels + kPerRow - 1) / kPerRow, 1);
    GameObject* layout = centredElement(w, canvas, "LevelButtons", {0.5f, 0.47f},
                                        {kCell.x * kPerRow, kCell.y * static_cast<float>(rows)});
    selection->PageSize = kPerPage;
    for (int i = 0; i < levels; ++i) {
        // The middle of the cell, measured from the layout's top left corner. Index 7 is column 2,
        // row 1, so (425, 141); taking off half the button's 140 by 84 gives its corner, (355,
        // 99).
        const glm::vec2 at{kCell.x * static_cast<float>(i % kPerRow) + kCell.x / 2,
                           kCell.y * static_cast<float>(i / kPerRow) + kCell.y / 2};
        // The argument is the button's place on the page, not a level number, so it need not
        // change when the page does.
        engine::Button* b = button(w, *layout, "Level" + std::to_string(i), std::to_string(i + 1),
                                   {0.0f, 0.0f}, at - glm::vec2{70.0f, 42.0f}, {140.0f, 84.0f},
                                   *controller, "PageButtonSelected", engine::Arg(i));
        auto* levelButton = b->gameObject().addComponent<LevelSelectionButton>();
        if (engine::Transform* caption = b->gameObject().transform().find("Label"))
            levelButton->t = caption->gameObject().getComponent<engine::ScreenText>();
        GameObject* lock =
            element(w, b->gameObject(), "Lock", {0.5f, 1.0f}, {0.0f, -8.0f}, {140.0f, 26.0f});
        text(*lock, "LOCKED", 18.0f, engine::TextAlignment::MiddleCenter, kDim);
        levelButton->Lock = lock;
    }
    selection->LevelButtonStyleParents = {layout};
    // Beside the grid: the pages before and after, shown when there is more than one.
    const float side = kCell.x * kPerRow / 2 + 90.0f;
    // The side offset is 850 / 2 + 90 = 515, so an arrow 110 wide starts at 460, 35 clear of the
    // grid's edge at 425.
    selection->PreviousPageButton =
        &button(w, *canvas, "LevelsPreviousPage", "<", {0.5f, 0.47f}, {-side, 0.0f},
                {110.0f, 110.0f}, *controller, "PreviousPage")
             ->gameObject();
    selection->NextPageButton = &button(w, *canvas, "LevelsNextPage", ">", {0.5f, 0.47f},
                                        {side, 0.0f}, {110.0f, 110.0f}, *controller, "NextPage")
                                     ->gameObject();
    // In the top corner, clear of the title.
    selection->PageLabel = label(w, *canvas, "LevelsPage", "", {0.0f, 0.0f}, {40.0f, 40.0f},
                                 {300.0f, 50.0f}, 30.0f, engine::TextAlignment::MiddleLeft, kInk);

    // Ends 138 above the bottom edge, 14 clear of PLAY, whose top is at 40 + 84 = 124.
    auto* goal = label(w, *canvas, "Goal", "", {0.5f, 1.0f}, {0.0f, -138.0f}, {1000.0f, 44.0f},
                       28.0f, engine::TextAlignment::MiddleCenter, kInk);
    engine::Button* play = button(w, *canvas, "PlayLevel", "PLAY", {0.5f, 1.0f}, {0.0f, -40.0f},
                                  {260.0f, 84.0f}, *controller, "NextButtonPressed");
    play->gameObject().getComponent<engine::Image>()->color = kChosen;
    // Raised 47 where PLAY is raised 40: with heights of 70 and 84, both have their middle 82
    // above the edge.
    button(w, *canvas, "LevelsBack", "BACK", {0.0f, 1.0f}, {40.0f, -47.0f}, {200.0f, 70.0f},
           *controller, "BackButtonPress");
    button(w, *canvas, "LevelsStore", "STORE", {1.0f, 1.0f}, {-260.0f, -47.0f}, {200.0f, 70.0f},
           *controller, "StoreButtonPressed");
    button(w, *canvas, "LevelsProducts", "PRODUCTS", {1.0f, 1.0f}, {-40.0f, -47.0f},
           {200.0f, 70.0f}, *controller, "ProductsPurchaseButtonPressed");

    auto* marker = controller->addComponent<LevelChoiceMarker>();
    marker->selection = selection;
    marker->goal = goal;
    marker->play = play;
    // The back key goes straight to the menu.
    controller->addComponent<SelectionScreenBackHandler>();

    w.createObject("ButtonSound")->addComponent<ButtonSoundController>()->ButtonAudioClip =
        w.audio().clip(clips::kClick);
}

}  // namespace scenes
