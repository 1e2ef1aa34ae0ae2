#pragma once
// The in-run HUD and the hub of its controls. Only what the ride reaches is here so far; the
// HUD itself (read-outs, pop-ups, controls, pause, tally) is filled in by the run interface.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rigidbody.h"

class UIControl : public engine::Behaviour {
public:
    TILT_TYPE(UIControl)
    UIControl();

    // The current HUD; the bike, close calls and the ride controller reach it through this.
    static inline engine::Ref<UIControl> Static;

    engine::Ref<engine::GameObject> NitrousParticle;  // the nitrous effect the bike shows and hides
    engine::Ref<engine::Rigidbody> playerRigidBody;   // the spawned bike's body (ride controller)
    int neddleIndex = 0;  // speedometer needle position the bike picks: 1 while braking, else 0

    void onEnable() override;

    // Close-call points (the bike's vehicle decides them); filled in by the run interface.
    void SetScore(int score, bool isCloseCall);
    // Coins collected this run; filled in by the run interface.
    void SetCoins(int coinsCount);
    // Starts the end-of-run tally; filled in by the run interface.
    void gameOverStatus();
};
