#include "run_ui/ui_control.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/input.h"
#include "engine/layer_stack.h"
#include "engine/modal_layer.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"
#include "ride/run_display.h"
#include "ride/bus_sound_controller.h"
#include "common/button_sound_controller.h"
#include "run_ui/nitrous_indicator.h"
#include "ride/power_ups_controller.h"
#include "run_ui/sound_controller.h"
#include "run_ui/total_coins.h"
#include "common/game_moments.h"
#include "common/store_keys.h"

using ride::setShown;

namespace {

// Longest reach of a control ray from the interface camera.
constexpr float kControlRayLength = 500.0f;
// How far the needle goes towards its target in one frame.
constexpr float kNeedleFollow = 0.01f;

// Close-call points by the selected vehicle ("SelectedBus" 0 to 6); others get kOtherPoints,
// which the multiplier does not double.
constexpr int kCloseCallPoints[] = {10, 20, 30, 40, 60, 80, 100};
constexpr int kOtherPoints = 15;

// An empty renderer or an unset look leaves the current material in place, so a scene may leave
// out a control or one of its looks. `look` must be 0 or 1, as it indexes the two-entry array
// unchecked.
void setLook(const engine::Ref<engine::MeshRenderer>& renderer, const ControlLooks& looks,
             int look) {
    engine::MeshRenderer* r = renderer.get();
    if (r && looks[static_cast<std::size_t>(look)])
        r->sharedMaterial = looks[static_cast<std::size_t>(look)];
}

// Shows a pop-up afresh, so that its animation starts again for every new gain.
void replay(const engine::Ref<engine::GameObject>& popUp) {
    if (engine::GameObject* o = popUp.get()) {
        if (o->activeSelf()) o->setActive(false);
        o->setActive(true);
    }
}

// What the ride tells the HUD reaches the current one.
void installRideHooks() {
    RunDisplay::SetScore = [](int score, bool isCloseCall) {
        if (UIControl* hud = UIControl::Static.get()) hud->SetScore(score, isCloseCall);
    };
    RunDisplay::SetCoins = [](int coinsCount) {
        if (UIControl* hud = UIControl::Static.get()) hud->SetCoins(coinsCount);
    };
    RunDisplay::gameOverStatus = [] {
        if (UIControl* hud = UIControl::Static.get()) hud->gameOverStatus();
    };
    RunDisplay::setPlayerRigidBody = [](engine::Rigidbody* body) {
        if (UIControl* hud = UIControl::Static.get()) hud->playerRigidBody = body;
    };
    RunDisplay::showNitrousParticle = [](bool shown) {
        if (UIControl* hud = UIControl::Static.get()) setShown(hud->NitrousParticle, shown);
    };
    RunDisplay::setNeddleIndex = [](int index) {
        if (UIControl* hud = UIControl::Static.get()) hud->neddleIndex = index;
    };
}

int nearestWhole(float v) {
    return engine::saturatingInt(static_cast<double>(std::round(v)));
}

}  // namespace

// Static members outlive the HUD object and its scene. Without this a brake held at the end of one
// ride would still count as held in the next.
void UIControl::resetRunState() {
    Static = nullptr;
    isBrakesOn = false;
}

// The tally's tweens name their callbacks as strings, so changeCoinText, TotalScoreCount,
// changeTotalScoreText and BestScoreCount must stay registered under exactly these texts or the
// chain stops.
UIControl::UIControl() {
    operation("SetCoins", &UIControl::SetCoins);
    operation("onGameEnd", &UIControl::onGameEnd);
    operation("PausedClick", &UIControl::PausedClick);
    operation("ResumeClick", &UIControl::ResumeClick);
    operation("CameraClick", &UIControl::CameraClick);
    operation("RestartClick", &UIControl::RestartClick);
    operation("MainMenuClick", &UIControl::MainMenuClick);
    operation("ShareClick", &UIControl::ShareClick);
    operation("NitrousClick", &UIControl::NitrousClick);
    operation("LoadingBg", &UIControl::LoadingBg);
    operation("gameOverStatus", &UIControl::gameOverStatus);
    operation("changeCoinText", &UIControl::changeCoinText);
    operation("TotalScoreCount", &UIControl::TotalScoreCount);
    operation("changeTotalScoreText", &UIControl::changeTotalScoreText);
    operation("BestScoreCount", &UIControl::BestScoreCount);
}

// [Lifecycle] --------------------------------------------------------------------------------

void UIControl::onEnable() {
    setShown(incrementScore, false);
    setShown(incrementCoin, false);
    setShown(NewImage, false);
    Static = this;
    installRideHooks();
    gameEndedSubscription_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    setShown(TutorialParent, true);
    // The pause panel is a modal layer that stops the run while it is up; Back resumes.
    if (engine::GameObject* panel = pauseController.get())
        engine::ModalLayer::of(*panel).setTimeScaleHold(0.0f);
    setShown(pauseController, false);
    for (const auto* text : {&finalScoreText, &BestScore, &coinsAward, &DistanceTravelled, &Award})
        if (engine::ScreenText* t = text->get()) t->text = "0";
}

void UIControl::onDisable() {
    gameEndedSubscription_.reset();
    world().layers().release(pauseHold_);
    pauseHold_ = 0;
}

bool UIControl::pauseOnTop() const {
    const engine::GameObject* panel = pauseController.get();
    return paused_ && panel && panel->activeInHierarchy() && world().layers().reaches(*panel);
}

void UIControl::update() {
    // While the pause panel is the top layer its controls are the HUD's to read; under any
    // other layer the HUD gets no press at all.
    const engine::GameObject* panel = pauseController.get();
    const engine::Input& in = paused_ && panel ? world().layers().input(*panel) : world().input();

    // The pointer on the controls.
    if (in.pointerDown()) downState(in.pointerPosition());
    if (in.pointerUp()) upState(in.pointerPosition());

    // The nitrous and brake keys: the names of those actions, whichever keys the player bound
    // to them (common/key_bindings.h; by default Up or Right Ctrl, and S, Down or Space).
    if (in.getKeyUp("rctrl")) {
        playerBIKEControl::isDoubleSpeed = 1.0f;
        setLook(nitrousButtonRenderer, nitrousButton, 0);
    }
    if (in.getKeyDown("rctrl")) {
        if (NitrousIndicator::NitrousCount > 1) {
            if (NitrousIndicator* meter = NitrousIndicator::Static.get()) meter->isNitrousOn = true;
            setLook(nitrousButtonRenderer, nitrousButton, 1);
        }
    }
    if (in.getKeyDown("s")) {
        isBrakesOn = true;
        setLook(brakeRenderer, brakeButtonTex, 1);
    }
    if (in.getKeyUp("s")) {
        isBrakesOn = false;
        setLook(brakeRenderer, brakeButtonTex, 0);
    }

    // P (a gamepad's Start) pauses a run and resumes a paused one; under another layer it
    // does nothing (that layer has the keys).
    if (in.getKeyDown("p")) {
        if (paused_) {
            if (pauseOnTop() || !panel) ResumeClick();
        } else if (!GamePlayController::isGameEnded && world().layers().empty()) {
            PausedClick();
        }
    }

    // The speedometer needle trails its target and jitters by a few degrees.
    if (engine::GameObject* needle = speedoMeterNeedle.get()) {
        if (neddleIndex >= 0 && neddleIndex < static_cast<int>(needleRotations.size())) {
            const int selected = riddenBus();
            const int jitter = world().random().range(-3, 2);
            const float target = needleRotations[static_cast<std::size_t>(neddleIndex)] +
                                 static_cast<float>(selected) + static_cast<float>(jitter);
            engine::Transform& t = needle->transform();
            t.setRotation(glm::slerp(t.rotation(), engine::quatFromEuler({0.0f, 0.0f, target}),
                                     kNeedleFollow));
        }
    }
}

// [Score and coins] --------------------------------------------------------------------------

int UIControl::riddenBus() const {
    if (const GamePlayController* c = gpController.get()) return c->riddenBus;
    return world().prefs().getInt(keys::SelectedBus);
}

void UIControl::SetScore(int /*score*/, bool isCloseCall) {
    const int selected = riddenBus();
    if (!isCloseCall) return;
    replay(incrementScore);
    int points = kOtherPoints;
    if (selected >= 0 && selected < static_cast<int>(std::size(kCloseCallPoints))) {
        int doubleX = 1;
        if (GamePlayController* c = gpController.get())
            if (PowerUpsController* p = c->powerUpsHandler.get()) doubleX = p->doubleX;
        points = kCloseCallPoints[selected] * doubleX;
    }
    playCrossSound();
    if (engine::GameObject* popUp = incrementScore.get())
        if (auto* text = popUp->getComponentInChildren<engine::ScreenText>(true))
            text->text = "+" + std::to_string(points);
    engine::Log::line("score ", points);
    totalScore += points;
    if (engine::ScreenText* t = ScoreText.get()) t->text = std::to_string(totalScore);
}

void UIControl::SetCoins(int coinsCount) {
    replay(incrementCoin);
    playCrossSound();
    // Counted in memory only. The coins reach the stored balance when gameOverStatus banks them.
    totalCoins += coinsCount;
    if (engine::ScreenText* t = CoinsText.get()) t->text = std::to_string(totalCoins);
}

// Runs through the gameEnded subscription. It only hides the riding controls; the count-up waits
// for a separate call of gameOverStatus.
void UIControl::onGameEnd() {
    setShown(pauseMenu, false);
    setShown(coinIngameCointainer, false);
    setShown(distanceInGameContainer, false);
    setShown(NitrousUiParent, false);
    setShown(pauseButton, false);
}

// [Controls] ---------------------------------------------------------------------------------

std::optional<UIControl::Control> UIControl::controlAt(glm::vec2 screenPoint) {
    engine::Camera* camera = UICamera.get();
    if (!camera) return std::nullopt;
    // Only what the interface camera shows can be pressed.
    auto found = world().physics().raycast(camera->screenPointToRay(screenPoint), kControlRayLength,
                                           camera->cullingMask);
    // A miss returns before `hit` is touched, so the previous hit stays.
    if (!found || !found->collider) return std::nullopt;
    // Stored before the name is looked up, so `hit` can also hold an object that is no control.
    hit = found;
    const std::string& name = found->collider->gameObject().name;
    if (name.empty()) return std::nullopt;
    // The keys must equal the names of the scene objects, including upper and lower case. Renaming
    // an object in the scene without changing this table makes its control dead. The string views
    // are sound because they point at literals, which live as long as the program.
    static const std::unordered_map<std::string_view, Control> kControls = {
        {"PlayAgain", Control::PlayAgain}, {"mainmenu", Control::MainMenu},
        {"fShare", Control::Share},        {"resume", Control::Resume},
        {"pauseIngame", Control::Pause},   {"NitrousButton", Control::Nitrous},
        {"BrakeButton", Control::Brake},   {"CameraChangeAngleBtn", Control::CameraAngle},
    };
    auto it = kControls.find(name);
    if (it == kControls.end()) return std::nullopt;
    return it->second;
}

void UIControl::downState(glm::vec2 screenPoint) {
    const std::optional<Control> control = controlAt(screenPoint);
    if (!control) return;
    auto pressButton = [this](std::size_t i) {
        // Scenes may fill in fewer buttons than the indices used below; the missing ones are
        // skipped.
        if (i < buttonRenders.size()) setLook(buttonRenders[i], buttonTex, 1);
    };
    switch (*control) {
        case Control::PlayAgain:
            pressButton(0);
            break;
        case Control::MainMenu:
            // Both main menu buttons give the same Control value, so the press cannot tell them
            // apart and both get the pressed look.
            pressButton(1);
            pressButton(4);
            break;
        case Control::Share:
            pressButton(2);
            break;
        case Control::Resume:
            pressButton(3);
            break;
        case Control::Pause:
            setLook(pauseButtonRenderer, pauseButtonTex, 1);
            break;
        case Control::Nitrous:
            // An empty tank leaves the control as it is.
            if (NitrousIndicator::NitrousCount > 1) {
                if (NitrousIndicator* meter = NitrousIndicator::Static.get())
                    meter->isNitrousOn = true;
                setLook(nitrousButtonRenderer, nitrousButton, 1);
            }
            break;
        case Control::Brake:
            // Only sets the flag, which stays on until a pointer release or a release of a brake
            // key clears it.
            isBrakesOn = true;
            setLook(brakeRenderer, brakeButtonTex, 1);
            break;
        case Control::CameraAngle:
            setLook(CameraChangeAngleRenderer, CameraChangeAngleText, 1);
            break;
    }
}

// The action belongs to the control under the release point, not to the one first pressed. A press
// on the pause button that ends on the camera button changes the camera, and one that ends on
// empty space does nothing but reset the looks and the brake.
void UIControl::upState(glm::vec2 screenPoint) {
    // A finger that slid off its control still lets it go.
    setLook(pauseButtonRenderer, pauseButtonTex, 0);
    setLook(nitrousButtonRenderer, nitrousButton, 0);
    setLook(brakeRenderer, brakeButtonTex, 0);
    setLook(CameraChangeAngleRenderer, CameraChangeAngleText, 0);
    if (buttonRenders.size() > 2) setLook(buttonRenders[2], buttonTex, 0);
    isBrakesOn = false;

    // A second ray is cast here, since nothing is remembered from the press apart from `hit`,
    // which this method does not read.
    if (const std::optional<Control> control = controlAt(screenPoint)) {
        switch (*control) {
            case Control::PlayAgain:
                RestartClick();
                break;
            case Control::MainMenu:
                MainMenuClick();
                break;
            case Control::Share:
                ShareClick();
                break;
            case Control::Resume:
                ResumeClick();
                break;
            case Control::Pause:
                PausedClick();
                break;
            case Control::Nitrous:
                if (NitrousIndicator* meter = NitrousIndicator::Static.get())
                    meter->isNitrousOn = false;
                // 1 is the normal speed factor, the same value a release of the nitrous key sets.
                playerBIKEControl::isDoubleSpeed = 1.0f;
                break;
            case Control::CameraAngle:
                CameraClick();
                break;
            case Control::Brake:
                break;  // already released above
        }
    }
    // Comes after the action and covers the whole list, so menu buttons pressed earlier return to
    // their released look even if the release hit something else.
    setButtonLooks(0);
}

void UIControl::setButtonLooks(int look) {
    for (const auto& r : buttonRenders) setLook(r, buttonTex, look);
}

// The pause button is left out on purpose of the callers: pauseRun and ResumeClick switch it
// themselves, next to the pause panel.
void UIControl::showInRunGroups(bool shown) {
    setShown(coinIngameCointainer, shown);
    setShown(distanceInGameContainer, shown);
    setShown(NitrousUiParent, shown);
}

void UIControl::PausedClick() {
    playButtonSound();
    pauseRun();
    // After the pause: an ad that goes up now holds the run over the pause's own hold.
    moments::announce(GameMoment::GamePaused);
}

void UIControl::pauseRun() {
    if (paused_) return;
    paused_ = true;
    // The panel's layer holds the run; without a panel a hold of its own does.
    if (engine::GameObject* panel = pauseController.get())
        engine::ModalLayer::of(*panel).setTimeScaleHold(0.0f);
    else
        pauseHold_ = world().layers().hold(0.0f, "Pause");
    setShown(pauseController, true);
    showInRunGroups(false);
    setShown(pauseButton, false);
}

void UIControl::ResumeClick() {
    world().layers().release(pauseHold_);
    pauseHold_ = 0;
    paused_ = false;
    setShown(pauseButton, true);
    setShown(pauseController, false);
    showInRunGroups(true);
}

void UIControl::RestartClick() {
    playButtonSound();
    GamePlayController::isGameEnded = false;
    setShown(GameEndMenu, false);
    setShown(Loading, true);
    // The scene goes at the end of the frame, and every hold of its layers with it.
    world().loadScene("Gameplay");
}

void UIControl::MainMenuClick() {
    playButtonSound();
    // Announced before the load is requested, while this scene is still the current one.
    moments::announce(GameMoment::BackToMainMenu);
    world().loadScene("MainMenu");
}

void UIControl::ShareClick() {
    engine::Log::line("fb share post");
    // With no address set, the control writes its log line and opens nothing.
    if (!shareAddress.empty()) world().platform().openURL(shareAddress);
}

void UIControl::CameraClick() {
    playButtonSound();
    if (BIKECamera* camera = BIKECamera::Static.get()) camera->ChangeCamera();
}

void UIControl::NitrousClick(bool isNitro) {
    NitrousIndicator* meter = NitrousIndicator::Static.get();
    // Letting go restores the speed factor even when there is no meter. Switching on needs both a
    // meter and a count above 1, otherwise the call has no effect.
    if (!isNitro) {
        if (meter) meter->isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    } else if (NitrousIndicator::NitrousCount > 1 && meter) {
        meter->isNitrousOn = true;
    }
}

void UIControl::LoadingBg() {
    world().loadScene("Gameplay");
    setShown(Loading, false);
}

void UIControl::onFocusLost() {
    UIControl* hud = Static.get();
    if (!hud || !hud->isActiveAndEnabled() || hud->paused_ || GamePlayController::isGameEnded)
        return;
    // Something already stands the run still (the help, the prompt, an ad). A layer that only
    // slows it (an exit dialogue) stays on top of the pause panel, which goes under it: its
    // answer first, then RESUME.
    if (hud->world().time().timeScale == 0.0f) return;
    if (hud->world().prefs().getInt(kPauseOnFocusLossKey, 1) == 0) return;
    // As the pause control, but without its click and its ad: the player did not ask for it.
    hud->pauseRun();
}

// [Tally] ------------------------------------------------------------------------------------

void UIControl::gameOverStatus() {
    // The run's coins are banked exactly once, whoever asks again.
    if (tallyStarted_) return;
    // Set before any other step, so a repeated call can neither restart the count-up nor add the
    // coins again.
    tallyStarted_ = true;
    if (engine::ScreenText* t = DistanceTravelled.get())
        t->text = std::to_string(GamePlayController::distanceTravelled);
    if (engine::ScreenText* t = Award.get()) t->text = std::to_string(totalScore);
    if (engine::ScreenText* t = coinsAward.get()) t->text = "0";
    // The coins count up from 0 for 1 s after a wait of 1.2 s, so TotalScoreCount follows about
    // 2.2 s after this call.
    world().tweens().valueTo(gameObject(), 0.0f, static_cast<float>(totalCoins),
                             {.time = 1.0f,
                              .delay = 1.2f,
                              .ease = engine::Ease::InOutCubic,
                              .onUpdate = "changeCoinText",
                              .onComplete = "TotalScoreCount"});
    // Banked at once instead of at the end of the tween, so leaving the scene during the count-up
    // does not cost the player the coins.
    TotalCoins::addToBalance(world().prefs(), totalCoins);
}

void UIControl::changeCoinText(float newValue) {
    if (engine::ScreenText* t = coinsAward.get()) t->text = std::to_string(nearestWhole(newValue));
    // Called for each tween update, so the tick starts over again and again while the number
    // climbs.
    playCoinTick();
}

void UIControl::TotalScoreCount() {
    if (engine::ScreenText* t = finalScoreText.get()) t->text = "0";
    finalScore =
        engine::saturatingInt(std::int64_t{totalScore} + GamePlayController::gameplayScore +
                              2 * std::int64_t{totalCoins});
    world().tweens().valueTo(gameObject(), 0.0f, static_cast<float>(finalScore),
                             {.time = 1.0f,
                              .ease = engine::Ease::InOutCubic,
                              .onUpdate = "changeTotalScoreText",
                              .onComplete = "BestScoreCount"});
}

void UIControl::changeTotalScoreText(float newValue) {
    playCoinTick();
    if (engine::ScreenText* t = finalScoreText.get())
        t->text = std::to_string(nearestWhole(newValue));
}

void UIControl::BestScoreCount() {
    engine::PlayerPrefs& prefs = world().prefs();
    const std::int32_t before = prefs.getInt(keys::BestScore);
    // A tie counts as a new best.
    if (finalScore >= before) {
        setShown(NewImage, true);
        prefs.setInt(keys::BestScore, finalScore);
    }
    // A good moment to hear of (the rating prompt asks then): a best beaten, not the first run's
    // score nor a tie.
    if (before > 0 && finalScore > before) moments::announce(GameMoment::NewBestScore);
    if (engine::ScreenText* t = BestScore.get())
        t->text = std::to_string(prefs.getInt(keys::BestScore));
}

// [Sounds] -----------------------------------------------------------------------------------

void UIControl::playButtonSound() {
    if (engine::AudioSource* s = ButtonSoundController::ButtonAudioSource.get()) s->play();
}

void UIControl::playCrossSound() {
    // The sound bank and its source are both looked up at each call, and if either is absent the
    // score or coin change goes on silently.
    if (BusSoundController* bank = GamePlayController::SoundHandler.get())
        if (engine::AudioSource* s = bank->CrossSource.get()) s->play();
}

void UIControl::playCoinTick() {
    // playCoinHit uses the sound controller's own source, not its two effect channels, so the
    // rapid ticks do not cut off a click or pickup sound.
    if (SoundController* s = SoundController::Static.get()) s->playCoinHit();
}
