#pragma once
// The tilt hint at the start of the player's first two runs. Its removal is the moment the run
// starts: it calls the ride controller's OnGameStart, which begins the spawning. The hint lives
// 3 s ("tiltPlayTimes" counts the runs that showed it); from the third run on it goes at once.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "common/store_keys.h"

class GamePlayController;

class TiltTuto : public engine::Behaviour {
public:
    TILT_TYPE(TiltTuto)

    // [Scene-set]
    engine::Ref<engine::GameObject> description;  // the picture and text, grown from nothing
    engine::Ref<GamePlayController> controller;   // told to start the run

    // [Run state]
    glm::vec3 originalScale{1.0f};  // the scale description has in the scene

    // Store key: how many runs showed the hint.
    static inline const std::string& kPlayTimesKey = keys::tiltPlayTimes;
    // Runs that show the hint; later runs start at once.
    static constexpr int kRunsShown = 2;
    static constexpr float kLife = 3.0f;  // seconds the hint stays

    void onEnable() override;
    void start() override;
    void onDisable() override;
};
