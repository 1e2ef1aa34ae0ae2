/*
 * Plays the end-of-run tally as a chain in which each step starts the next by name. Showing the
 * panel moves the buttons out of view, banks the coins and starts the coin count; its completion
 * starts the distance count, which leads to the best-distance check, and that schedules the
 * buttons' return. The run's totals are read from GamePlayController's static fields, so they must
 * still hold the finished run's values when the panel appears.
 */
#include "run_ui/end_score_displayer.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "run_ui/sound_controller.h"
#include "run_ui/total_coins.h"
#include "common/store_keys.h"

namespace {

constexpr glm::vec4 kCountedColour{1.0f, 0.0f, 0.0f, 1.0f};  // a count that is done turns red

// How far each button waits out of view, along its own axes: play again, main menu, share.
const glm::vec3 kButtonsOut[] = {{40.0f, 0.0f, 0.0f}, {-40.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}};
// When each button starts to slide back, seconds after showButtons.
constexpr float kButtonsDelay[] = {0.0f, 0.6f, 1.3f};

// Rounds to the nearest whole number, halves away from zero, because the tweens pass through
// fractions: 41.5 shows as 42.
std::string wholeText(float v) {
    return std::to_string(std::lround(v));
}

void playCoinTick() {
    if (SoundController* s = SoundController::Static.get()) s->playCoinHit();
}

}  // namespace

// The tweens and invoke refer to these steps by string, so a name changed here must change there
// as well, or the chain breaks at that step.
EndScoreDisplayer::EndScoreDisplayer() {
    operation("changeCoinText", &EndScoreDisplayer::changeCoinText);
    operation("startDistanceCount", &EndScoreDisplayer::startDistanceCount);
    operation("changeDistanceText", &EndScoreDisplayer::changeDistanceText);
    operation("BestDistance", &EndScoreDisplayer::BestDistance);
    operation("showButtons", &EndScoreDisplayer::showButtons);
}

// This order is shared with kButtonsOut, kButtonsDelay and originalPositions. A missing button
// stays in the list as null so that the indices still match.
std::vector<engine::GameObject*> EndScoreDisplayer::buttons() const {
    return {playAgainButton.get(), mainMenuButton.get(), FbButton.get()};
}

void EndScoreDisplayer::onEnable() {
    // A scene that sized the list too short still gets a place for each button.
    if (originalPositions.size() < 3) originalPositions.resize(3);
    const auto list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        engine::Transform& t = list[i]->transform();
        // The resting place must be saved before the button is moved out. It is kept in local
        // space because showButtons slides back with a local move.
        originalPositions[i] = t.localPosition;
        t.setPosition(t.position() + t.rotation() * kButtonsOut[i]);
    }
    if (engine::TextMesh* t = coinsText.get()) t->text = "0";
    if (engine::TextMesh* t = distancetext.get()) t->text = "0";

    engine::TweenSystem& tw = world().tweens();
    // The count starts from the coins field, not from the "0" just written. With the delay it ends
    // 2.2 s after the panel is shown, and the colour tween below has the same timing, so the text
    // is fully red as the count arrives.
    tw.valueTo(gameObject(), coins, static_cast<float>(GamePlayController::collectedCoinsCounts),
               {.time = 1.0f,
                .delay = 1.2f,
                .ease = engine::Ease::InOutCubic,
                .onUpdate = "changeCoinText",
                .onComplete = "startDistanceCount"});
    if (coinsText) tw.colorTo(coinsText, kCountedColour, {.time = 1.0f, .delay = 1.2f});

    // Banked right away rather than when the count finishes, so the balance does not depend on the
    // animation running to its end.
    TotalCoins::addToBalance(world().prefs(), GamePlayController::collectedCoinsCounts);
    if (SoundController* s = SoundController::Static.get())
        if (engine::GameObject* bg = s->BgSoundsObj.get()) bg->setActive(false);
}

void EndScoreDisplayer::changeCoinText(float newValue) {
    if (engine::TextMesh* t = coinsText.get()) t->text = wholeText(newValue);
    playCoinTick();
}

// Runs as the coin count completes, so it needs no delay of its own; the distance is done about
// 3.2 s after the panel is shown.
void EndScoreDisplayer::startDistanceCount() {
    engine::TweenSystem& tw = world().tweens();
    tw.valueTo(gameObject(), 0.0f, static_cast<float>(GamePlayController::distanceTravelled),
               {.time = 1.0f,
                .ease = engine::Ease::InOutCubic,
                .onUpdate = "changeDistanceText",
                .onComplete = "BestDistance"});
    if (SoundController* s = SoundController::Static.get()) s->PlayPowerPickUp();
    if (distancetext) tw.colorTo(distancetext, kCountedColour, {.time = 1.0f});
}

// Called on each tween update, so the tick sounds per step of the animation, not per metre.
void EndScoreDisplayer::changeDistanceText(float newValue) {
    playCoinTick();
    if (engine::TextMesh* t = distancetext.get()) t->text = wholeText(newValue) + "m";
}

void EndScoreDisplayer::BestDistance() {
    engine::PlayerPrefs& prefs = world().prefs();
    const float distance = static_cast<float>(GamePlayController::distanceTravelled);
    // Strictly more: a tie is not a new best.
    if (prefs.getFloat(keys::BestDistance) < distance) {
        engine::TweenSystem& tw = world().tweens();
        if (engine::GameObject* sticker = NewSticker.get()) {
            sticker->setActive(true);
            tw.scaleTo(sticker, glm::vec3(3.0f), {.time = 0.5f});
        }
        if (engine::Camera* camera = engine::Camera::main())
            tw.punchRotation(&camera->gameObject(), glm::vec3(0.3f), {.time = 0.5f});
        // Stored before the text below reads the key back, so that one line shows the new record
        // or the standing one.
        prefs.setFloat(keys::BestDistance, distance);
    }
    if (engine::TextMesh* t = bestDistanceText.get())
        t->text = wholeText(prefs.getFloat(keys::BestDistance)) + "m";
    // The wait matches the 0.5 s of the sticker and camera tweens, so the buttons start to move as
    // those finish.
    invoke("showButtons", 0.5f);
}

// Brings the buttons back one after another. The last starts after 1.3 s and takes 0.5 s, so all
// are in place 1.8 s after this call.
void EndScoreDisplayer::showButtons() {
    if (SoundController* s = SoundController::Static.get()) s->PlaySlider();
    // Raised before the slides are queued, and only if something has subscribed.
    if (showFullScreenAd.hasSubscribers()) showFullScreenAd.raise();
    const auto list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i])
            world().tweens().moveTo(list[i], originalPositions[i],
                                    {.time = 0.5f,
                                     .delay = kButtonsDelay[i],
                                     .ease = engine::Ease::InOutBounce,
                                     .local = true});
}
