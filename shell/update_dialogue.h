#pragma once
// The invitation to update, shown on the main menu at most once a launch when the ad settings
// announce a newer version: update opens the store page, not now closes it.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/screen_text.h"

// Sits in the main menu: makes the dialogue on the first frame after start-up decided it is due.
class UpdateDialogueShowTest : public engine::Behaviour {
public:
    TILT_TYPE(UpdateDialogueShowTest)
    engine::Prefab UpdateDialogue;
    engine::Ref<engine::GameObject> UpdateDialogueInstance;
    void update() override;
};

// Sits on the dialogue, a modal layer that leaves the clock alone.
class UpdateDialogueHandler : public engine::Behaviour {
public:
    TILT_TYPE(UpdateDialogueHandler)
    UpdateDialogueHandler();
    engine::Ref<engine::ScreenText> UpdateText;
    void awake() override;
    void start() override;
    void UpdateButtonPress();
    void NotNowButtonPressed();
    void Done();
};
