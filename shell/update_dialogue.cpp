/*
 * Makes the update dialogue when it is due and closes it again. Start-up raises a static flag,
 * which the menu's behaviour polls each frame and lowers; on the dialogue itself both buttons end
 * in Done.
 */
#include "shell/update_dialogue.h"

#include "ads/ad_initializer.h"
#include "engine/modal_layer.h"
#include "engine/world.h"

void UpdateDialogueShowTest::update() {
    if (!AdInitializer::WillShowUpdateDialogueOnMainMenu) return;
    // Lowered before the prefab is checked, so an unset prefab drops the dialogue instead of
    // trying again every frame.
    AdInitializer::WillShowUpdateDialogueOnMainMenu = false;
    if (UpdateDialogue) UpdateDialogueInstance = world().instantiate(UpdateDialogue);
}

UpdateDialogueHandler::UpdateDialogueHandler() {
    operation("UpdateButtonPress", &UpdateDialogueHandler::UpdateButtonPress);
    operation("NotNowButtonPressed", &UpdateDialogueHandler::NotNowButtonPressed);
    operation("Done", &UpdateDialogueHandler::Done);
}

void UpdateDialogueHandler::awake() {
    engine::ModalLayer::of(gameObject());
}

void UpdateDialogueHandler::start() {
    if (auto* t = UpdateText.get()) t->text = AdInitializer::UpdateDialogueText;
}

void UpdateDialogueHandler::UpdateButtonPress() {
    AdInitializer::RateUsButtonPress();
    Done();
}

void UpdateDialogueHandler::NotNowButtonPressed() {
    Done();
}

void UpdateDialogueHandler::Done() {
    // Off the stack at once; nothing of the clock was held.
    gameObject().setActive(false);
    world().destroy(&gameObject());
}
