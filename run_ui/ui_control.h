#pragma once
// The in-run HUD and the hub of its controls: the close-call score and the run's coins with
// their pop-ups, the speedometer needle, the pause panel, the end menu, the camera, nitrous and
// brake controls, and the end-of-run tally. The controls are objects in front of the interface
// camera: a press is found by a ray from that camera through the pointer, and the name of the
// object hit says which control it was. Each control shows a released and a pressed look.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "engine/screen_text.h"
#include "common/store_keys.h"

class GamePlayController;

// A control's look, released ([0]) or pressed ([1]). The engine's textures are plain named
// pictures, so a look is a whole material: its texture and its tint.
using ControlLooks = std::array<engine::MaterialPtr, 2>;

class UIControl : public engine::Behaviour {
public:
    TILT_TYPE(UIControl)
    UIControl();

    // The current HUD; the bike, close calls and the ride controller reach it through this.
    static inline engine::Ref<UIControl> Static;
    // True from a press of the brake control (or its key) to its release.
    static inline bool isBrakesOn = false;
    // Both back to a new process's, for a new ride.
    static void resetRunState();

    // [Scene-set] ------------------------------------------------------------------------------
    engine::Ref<engine::Camera> UICamera;       // the interface camera the control rays start from
    engine::Ref<engine::GameObject> pauseMenu;  // the in-run controls (camera, brake, pedals)
    engine::Ref<engine::GameObject> coinIngameCointainer;
    engine::Ref<engine::GameObject> distanceInGameContainer;
    engine::Ref<engine::GameObject> NitrousUiParent;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> pauseController;  // the pause panel
    engine::Ref<engine::GameObject> TutorialParent;   // the tutorial hints' root
    engine::Ref<engine::GameObject> Loading;          // shown while the ride reloads
    engine::Ref<engine::GameObject> GameEndMenu;
    engine::Ref<engine::GameObject> NitrousParticle;  // the nitrous effect the bike shows and hides
    // The end and pause menu buttons: [0] play again, [1] and [4] main menu, [2] share,
    // [3] resume.
    std::vector<engine::Ref<engine::MeshRenderer>> buttonRenders;
    ControlLooks buttonTex;  // for every entry of buttonRenders
    engine::Ref<engine::MeshRenderer> pauseButtonRenderer;
    ControlLooks pauseButtonTex;
    engine::Ref<engine::MeshRenderer> brakeRenderer;
    ControlLooks brakeButtonTex;
    engine::Ref<engine::MeshRenderer> nitrousButtonRenderer;
    ControlLooks nitrousButton;
    engine::Ref<engine::MeshRenderer> CameraChangeAngleRenderer;
    ControlLooks CameraChangeAngleText;
    engine::Ref<engine::GameObject> speedoMeterNeedle;  // turned about its z axis
    std::vector<float> needleRotations;                 // degrees, by neddleIndex
    engine::Ref<engine::ScreenText> ScoreText;
    engine::Ref<engine::ScreenText> CoinsText;
    engine::Ref<engine::GameObject> incrementScore;  // the score pop-up, with a text in it
    engine::Ref<engine::GameObject> incrementCoin;   // the coin pop-up
    engine::Ref<GamePlayController> gpController;
    std::string shareAddress;  // the maker's social page the share control opens
    // The tally's read-outs.
    engine::Ref<engine::ScreenText> DistanceTravelled;
    engine::Ref<engine::ScreenText> Award;
    engine::Ref<engine::ScreenText> coinsAward;
    engine::Ref<engine::ScreenText> finalScoreText;
    engine::Ref<engine::ScreenText> BestScore;
    engine::Ref<engine::GameObject> NewImage;  // the badge of a new best score

    // [Run state] ------------------------------------------------------------------------------
    engine::Ref<engine::Rigidbody> playerRigidBody;  // the spawned bike's body (ride controller)
    std::optional<engine::RaycastHit> hit;           // the last control hit
    int neddleIndex = 0;  // speedometer needle position the bike picks: 1 while braking, else 0
    int totalScore = 0;   // close-call points of this run
    int totalCoins = 0;   // coins collected in this run
    int finalScore = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // [Operations] -----------------------------------------------------------------------------
    // Close-call points by the selected vehicle; close calls call it as SetScore(15, true).
    void SetScore(int score, bool isCloseCall);
    void SetCoins(int coinsCount);
    // The bike's gameEnded: the in-run groups go.
    void onGameEnd();
    // Press and release of the controls at a screen point (reference pixels).
    void downState(glm::vec2 screenPoint);
    void upState(glm::vec2 screenPoint);
    void PausedClick();
    void ResumeClick();
    void CameraClick();
    void RestartClick();
    void MainMenuClick();
    void ShareClick();  // the share control: opens the maker's social page
    void NitrousClick(bool isNitro);
    void LoadingBg();
    // The tally: gameOverStatus starts it; the others are its steps, chained by tweens.
    void gameOverStatus();
    void changeCoinText(float newValue);
    void TotalScoreCount();
    void changeTotalScoreText(float newValue);
    void BestScoreCount();

    // The window lost the focus: a run in progress pauses as with the pause control, unless
    // the player turned that off ("PauseOnFocusLoss" 0). The window backend calls it.
    static void onFocusLost();
    // Store key of that setting; absent means on.
    static inline const std::string& kPauseOnFocusLossKey = keys::PauseOnFocusLoss;

    // Between a pause (the control, P or a lost focus) and the resume.
    bool isPaused() const { return paused_; }

private:
    enum class Control { PlayAgain, MainMenu, Share, Resume, Pause, Nitrous, Brake, CameraAngle };
    std::optional<Control> controlAt(glm::vec2 screenPoint);
    void pauseRun();
    // Paused, with the pause panel up and no other layer over it.
    bool pauseOnTop() const;
    void setButtonLooks(int look);
    void showInRunGroups(bool shown);
    void playButtonSound();
    void playCrossSound();
    void playCoinTick();

    engine::Subscription gameEndedSubscription_;
    bool tallyStarted_ = false;
    bool paused_ = false;
    std::uint64_t pauseHold_ = 0;  // the pause's hold when there is no panel to carry it
};
