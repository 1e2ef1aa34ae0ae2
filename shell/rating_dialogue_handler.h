#pragma once
// The rating dialogue: rate, not now, or remind me later. The answer moves the prompt's
// reminder flags by the condition that raised the dialogue (Type). The dialogue is a modal
// layer: while it is open the game behind runs at a tenth of its speed (a ride still under way
// stands still instead, so that nobody rides blind behind it); closing it removes that hold
// alone.
//
// Keys (while it is the top layer nothing else gets them): Up/Down, Left/Right or Tab move the
// focus, Enter, Space or a gamepad's A press the focused answer, Escape (a gamepad's B) is
// "not now".
#include <vector>

#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "shell/rating_dialogue_type.h"

namespace engine {
class Input;
}

class RatingDialogueHandler : public engine::Behaviour {
public:
    TILT_TYPE(RatingDialogueHandler)
    RatingDialogueHandler();

    // [Scene-set] The answers in focus order, each with the frame drawn around it while it has
    // the focus.
    std::vector<engine::Ref<engine::Button>> answers;
    std::vector<engine::Ref<engine::GameObject>> focusFrames;

    // [Run state]
    RatingDialogueType Type = RatingDialogueType::None;
    int focused = 0;

    static constexpr float kTimeScale = 0.1f;
    // Keys pressed this soon after the dialogue appears were meant for the screen behind it.
    static constexpr double kKeyGraceSeconds = 0.25;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // [Operations]
    void RateButtonPressed();
    void NotNowButtonPressed();
    void RemindMeLatterButtonPressed();
    void DoneRating();

    // This frame's keys, as the layer stack leaves them to the dialogue.
    void takeKeys(const engine::Input& input);
    bool answered() const { return answered_; }
    void moveFocus(int by);

private:
    void showFocus();
    void close();
    bool rideUnderWay() const;

    bool answered_ = false;
    double openedAt_ = 0;
};
