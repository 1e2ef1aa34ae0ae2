#pragma once
// One coin on the road. The bike counts it at the touch and sets moveToPlayer; from then on the
// coin flies into the bike and vanishes with a second sound. While the magnet runs, the coin's
// trigger volume is blown up to an 11-unit cube so that the bike reaches coins far to the side.
// Every coin leaves the road at the end of the run.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/box_collider.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/transform.h"

class coinControl : public engine::Behaviour {
public:
    TILT_TYPE(coinControl)
    coinControl();

    static constexpr float kMagnetSize = 11.0f;  // the magnet's trigger cube, units a side

    // The magnet is active (shared by all coins).
    static inline bool isONMagetPower = false;
    static void resetRunState();

    // [Run state]
    engine::Ref<engine::BoxCollider> box;  // the coin's own trigger volume; gone once collected
    glm::vec3 originalScale{1.0f};         // the volume's own size, restored when the magnet ends
    bool moveToPlayer = false;             // set by the bike when it touches the coin
    engine::Transform* thisTrans = nullptr;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // [Operations] Handlers of the bike's events.
    void onMagenetPower();
    void offMagenetPower();
    void resetSize();
    void onGameEnd();

private:
    bool hasBox() const { return box && !box->destroyRequested(); }

    bool sizeTaken_ = false;
    bool landed_ = false;  // ended the last frame exactly on the bike's recorded position
    engine::Subscription onMagnet_;
    engine::Subscription offMagnet_;
    engine::Subscription gameEnded_;
};
