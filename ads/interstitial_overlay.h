#pragma once
// The shown interstitial on the screen: a full-screen modal layer above everything, with the
// network's name and a countdown, and a close control once the ad has run its time (a click,
// Escape or Enter, a gamepad's A or B). While it is up the run stands still (the simulation
// holds the time scale at 0), the game's sounds are held where they were, and no press reaches
// what lies under it, from the frame it goes up. Closing gives the game back as it was.
//
// Headless runs have no one to close it: there the ad closes itself after its time.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/object.h"

namespace engine {
class AudioSource;
class GameObject;
class ScreenText;
}  // namespace engine

class InterstitialOverlay : public engine::Behaviour {
public:
    TILT_TYPE(InterstitialOverlay)

    static constexpr const char* kRootName = "InterstitialAd";

    void update() override;
    // Again after every update: an ad put up during this frame is covered (and takes the
    // input) before the frame is drawn.
    void lateUpdate() override;
    void onDestroy() override;

    bool isUp() const { return root_.get() != nullptr; }
    // Covers the screen now for an ad that has just gone up (or uncovers it for one that has
    // closed), rather than at this behaviour's next update: the ad takes the input from the
    // moment it shows.
    void follow();
    // The ad can be closed by the player now.
    bool closable() const;

private:
    void build();
    void tearDown();
    void holdSounds();
    void releaseSounds();

    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> closeControl_;
    engine::Ref<engine::ScreenText> countdown_;
    engine::Subscription closeClick_;
    std::vector<engine::Ref<engine::AudioSource>> held_;
};
