/*
 * Builds question boxes out of plain interface elements. dialogue() lays out the shade, panel,
 * texts and button row, and the three templates wrap it in prefabs whose functions build the box
 * in the world they are given. A button holds its operation only as a name and calls it on the
 * root here, since no template passes another target. That is why the templates put their handler
 * component on the root dialogue() returns.
 */
#include "scenes/menu_dialogues.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "common/scene_kit.h"
#include "shell/exit_dialogue.h"
#include "common/screen_layers.h"
#include "shell/update_dialogue.h"

using engine::GameObject;
using engine::World;

namespace scenes {

GameObject* dialogue(World& w, const std::string& name, const std::string& title,
                     const std::string& message, const std::vector<DialogueChoice>& choices,
                     engine::ScreenText** messageText, GameObject* target) {
    GameObject* root = w.createObject(name);
    auto* rt = root->addComponent<engine::RectTransform>();
    rt->stretch();
    rt->sortOrder = layers::Dialogue;
    image(*root, {0.0f, 0.0f, 0.0f, 0.6f})->raycastTarget = true;
    GameObject* panel = centredElement(w, root, "Panel", {0.5f, 0.5f}, {720.0f, 360.0f});
    image(*panel, {0.12f, 0.15f, 0.23f, 0.98f});
    label(w, *panel, "Title", title, {0.5f, 0.0f}, {0.0f, 30.0f}, {660.0f, 60.0f}, 40.0f,
          engine::TextAlignment::MiddleCenter, kGold);
    engine::ScreenText* body =
        label(w, *panel, "Message", message, {0.5f, 0.0f}, {0.0f, 110.0f}, {640.0f, 110.0f}, 26.0f,
              engine::TextAlignment::MiddleCenter, kInk);
    // Callers whose message is fixed pass no pointer; the update dialogue asks for the text so
    // that its handler can fill it.
    if (messageText) *messageText = body;
    const float width = 260.0f, gap = 40.0f;
    // The row is centred on the panel: two choices total 260 * 2 + 40 = 560, so their centres fall
    // at -150 and 150. Three would need 860, more than the panel's 720.
    const float total =
        width * static_cast<float>(choices.size()) + gap * static_cast<float>(choices.size() - 1);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const float x = -total / 2 + width / 2 + (width + gap) * static_cast<float>(i);
        engine::Button* b =
            button(w, *panel, choices[i].name, choices[i].caption, {0.5f, 1.0f}, {x, -36.0f},
                   {width, 80.0f}, target ? *target : *root, choices[i].operation);
        // One flag sets both roles, so a dialogue should mark a single choice as safe.
        b->isDefault = b->isCancel = choices[i].safe;
    }
    return root;
}

engine::Prefab updateDialogueTemplate() {
    return {"UpdateDialogue", [](World& w) {
                engine::ScreenText* message = nullptr;
                GameObject* root =
                    dialogue(w, "UpdateDialogue", "A NEW VERSION IS OUT", "",
                             {{"UpdateBtn", "UPDATE", "UpdateButtonPress"},
                              {"UpdateNotNowBtn", "NOT NOW", "NotNowButtonPressed", true}},
                             &message);
                // The message is built empty and handed over here, after dialogue() has set the
                // pointer.
                root->addComponent<UpdateDialogueHandler>()->UpdateText = message;
                return root;
            }};
}

engine::Prefab mainMenuExitDialogueTemplate() {
    return {"MainMenuExitDialogue", [](World& w) {
                GameObject* root = dialogue(
                    w, "MainMenuExitDialogue", "QUIT TILTRIDE?", "Your coins and garage are saved.",
                    {{"ExitYesBtn", "QUIT", "ExitGameplayYesPressed"},
                     {"ExitNoBtn", "KEEP PLAYING", "ExitGameplayNoPressed", true}});
                root->addComponent<ExitButtonMainMenuHandler>();
                return root;
            }};
}

// Uses the same two operation names as the main menu's exit dialogue; the handler component on the
// root is what makes the answers differ.
engine::Prefab gameplayExitDialogueTemplate() {
    return {"GameplayExitDialogue", [](World& w) {
                GameObject* root =
                    dialogue(w, "GameplayExitDialogue", "LEAVE THE RIDE?",
                             "This run ends here; its coins are not banked.",
                             {{"ExitYesBtn", "LEAVE", "ExitGameplayYesPressed"},
                              {"ExitNoBtn", "RIDE ON", "ExitGameplayNoPressed", true}});
                root->addComponent<ExitButtonGameplayHandler>();
                return root;
            }};
}

}  // namespace scenes
