#pragma once
// What the ride tells the run's display, which sits above it (run_ui/: the HUD, the nitrous
// meter, the effects player), at the very point of the ride where it happens. run_ui fills each
// hook in where its current HUD, meter or player takes over, and the hook reaches whichever one
// is current at the call: with none (a scene without a HUD, a test of the ride alone) the ride
// rides on without them.
#include <functional>

namespace engine {
class Rigidbody;
}

struct RunDisplay {
    // [The HUD: UIControl.Static]
    static inline std::function<void(int score, bool isCloseCall)> SetScore;
    static inline std::function<void(int coinsCount)> SetCoins;
    static inline std::function<void()> gameOverStatus;  // the run ended: the tally
    static inline std::function<void(engine::Rigidbody*)> setPlayerRigidBody;  // the spawned bike
    static inline std::function<void(bool)> showNitrousParticle;
    static inline std::function<void(int)> setNeddleIndex;  // 1 while braking, else 0
    // [The nitrous meter: NitrousIndicator.Static]
    static inline std::function<void()> UpdateNitrousDisplay;  // the tank changed
    static inline std::function<void(bool)> setBoostOn;        // a boost is being applied
    // [The effects player: SoundController.Static]
    static inline std::function<void()> playPickUpSound;
};
