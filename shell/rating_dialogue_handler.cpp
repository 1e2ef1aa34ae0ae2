/*
 * Runs one rating dialogue from its appearance to its single answer. While it is open, update
 * passes the layer stack's input to takeKeys, which moves the focus or clicks the focused button;
 * the three answer operations change RatingSystem's reminder flags according to Type and go
 * through DoneRating. That sets answered_, which makes further answers do nothing and tells
 * onDestroy that the dialogue was not lost. If the object goes without an answer, onDestroy hands
 * Type and focus to RatingSystem, which shows the dialogue again later.
 */
#include "shell/rating_dialogue_handler.h"

#include <glm/glm.hpp>

#include "ads/ad_initializer.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/layer_stack.h"
#include "engine/log.h"
#include "engine/modal_layer.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "run_ui/ui_control.h"
#include "shell/rating_system.h"
#include "common/store_keys.h"

namespace {

constexpr glm::vec4 kAnswerColour{0.16f, 0.2f, 0.3f, 0.95f};
constexpr glm::vec4 kFocusedColour{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kAnswerInk{0.95f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 kFocusedInk{0.08f, 0.1f, 0.16f, 1.0f};

// EventDidOccur reads this flag before it opens a dialogue; a value of 1 stops it there.
void disable(engine::World& w) {
    w.prefs().setInt(keys::RatingSystemDisabled, 1);
}

}  // namespace

RatingDialogueHandler::RatingDialogueHandler() {
    operation("RateButtonPressed", &RatingDialogueHandler::RateButtonPressed);
    operation("NotNowButtonPressed", &RatingDialogueHandler::NotNowButtonPressed);
    operation("RemindMeLatterButtonPressed", &RatingDialogueHandler::RemindMeLatterButtonPressed);
    operation("DoneRating", &RatingDialogueHandler::DoneRating);
}

void RatingDialogueHandler::awake() {
    // Unscaled time, because the hold set below slows the scaled clock: at a tenth of the speed a
    // 0.25 second grace would last 2.5 real seconds, and at 0 it would not end.
    openedAt_ = world().time().unscaledTime;
    engine::ModalLayer& layer = engine::ModalLayer::of(gameObject());
    layer.setTimeScaleHold(rideUnderWay() ? 0.0f : kTimeScale);
    layer.ignoreKeysFor = kKeyGraceSeconds;
}

void RatingDialogueHandler::start() {
    showFocus();
}

void RatingDialogueHandler::update() {
    takeKeys(world().layers().input(gameObject()));
}

void RatingDialogueHandler::onDestroy() {
    engine::Log::line("Script was destroyed");
    if (!answered_)
        if (RatingSystem* rating = RatingSystem::Instance.get())
            rating->dialogueLost(Type, focused);
}

void RatingDialogueHandler::RateButtonPressed() {
    if (answered_) return;
    AdInitializer::RateUsButtonPress();
    DoneRating();
    RatingSystem* rating = RatingSystem::Instance.get();
    if (rating && Type == RatingDialogueType::DayBased) rating->StopDayBasedRatingRemindMeLatter();
    if (rating && Type == RatingDialogueType::LaunchCountBased)
        rating->StopLaunchCountRemindMeLatter();
    disable(world());
}

void RatingDialogueHandler::NotNowButtonPressed() {
    if (answered_) return;
    DoneRating();
    RatingSystem* rating = RatingSystem::Instance.get();
    if (!rating) return;
    if (Type == RatingDialogueType::DayBased) rating->StopDayBasedRatingRemindMeLatter();
    if (Type == RatingDialogueType::LaunchCountBased) rating->StopLaunchCountRemindMeLatter();
}

void RatingDialogueHandler::RemindMeLatterButtonPressed() {
    if (answered_) return;
    if (RatingSystem* rating = RatingSystem::Instance.get()) {
        switch (Type) {
            case RatingDialogueType::DayBased:
                rating->StartDayBasedRatingRemindMeLatter();
                break;
            case RatingDialogueType::LaunchCountBased:
                rating->StartLaunchCountRemindMeLatter();
                break;
            // An event dialogue belongs to neither launch measure, so a reminder restarts both and
            // puts both on their reminder thresholds.
            case RatingDialogueType::EventBaseds:
                rating->StartLaunchCountRemindMeLatter();
                rating->StartDayBasedRatingRemindMeLatter();
                break;
            default:
                break;
        }
    }
    DoneRating();
}

void RatingDialogueHandler::DoneRating() {
    if (answered_) return;
    // Set before close, so that the destruction is not reported to dialogueLost.
    answered_ = true;
    close();
}

void RatingDialogueHandler::takeKeys(const engine::Input& in) {
    if (answered_ || !world().layers().reaches(gameObject()) ||
        world().time().unscaledTime - openedAt_ < kKeyGraceSeconds)
        return;
    if (in.getKeyDown("escape")) {
        NotNowButtonPressed();
        return;
    }
    // Moves come before the press, so Down and Enter in one frame press the newly focused answer.
    if (in.getKeyDown("up") || in.getKeyDown("left")) moveFocus(-1);
    if (in.getKeyDown("down") || in.getKeyDown("right") || in.getKeyDown("tab")) moveFocus(1);
    if (in.getKeyDown("enter") || in.getKeyDown("space") || in.getKeyDown("lshift"))
        if (focused >= 0 && focused < static_cast<int>(answers.size()))
            if (engine::Button* b = answers[focused].get()) b->click();
}

void RatingDialogueHandler::moveFocus(int by) {
    const int n = static_cast<int>(answers.size());
    if (n == 0) return;
    // Adding n turns a negative remainder positive: with 3 answers, focus 0 and by -1, -1 + 3
    // gives 2, the last one. RatingSystem passes 0 to bring a restored index into range and
    // repaint.
    focused = ((focused + by) % n + n) % n;
    showFocus();
}

void RatingDialogueHandler::showFocus() {
    for (int i = 0; i < static_cast<int>(answers.size()); ++i) {
        const bool on = i == focused;
        if (engine::Button* b = answers[i].get()) {
            if (auto* plate = b->gameObject().getComponent<engine::Image>())
                plate->color = on ? kFocusedColour : kAnswerColour;
            for (auto* t : b->gameObject().getComponentsInChildren<engine::ScreenText>())
                t->color = on ? kFocusedInk : kAnswerInk;
        }
        // There may be fewer frames than answers; answers past the last frame show the focus by
        // colour alone.
        if (i < static_cast<int>(focusFrames.size()))
            if (engine::GameObject* frame = focusFrames[i].get()) frame->setActive(on);
    }
}

void RatingDialogueHandler::close() {
    // Off the stack at once, its hold with it; the object goes at the end of the frame.
    gameObject().setActive(false);
    world().destroy(&gameObject());
}

// awake asks this only once, when it chooses the hold; a ride that ends later does not change the
// choice.
bool RatingDialogueHandler::rideUnderWay() const {
    return UIControl::Static.get() != nullptr && !GamePlayController::isGameEnded;
}
