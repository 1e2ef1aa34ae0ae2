#pragma once
// The ad test screen, a tool for whoever writes the ad settings document: a button per ad
// event raises it by hand through the orchestrator, as the game's moments do, and the screen
// shows what came of it: the network the settings drew, each attempt of its failure chain with
// whether the network showed an ad, the delay left before the next attempt can pass, and the ad
// on screen.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class AdsTestPanel : public engine::Behaviour {
public:
    TILT_TYPE(AdsTestPanel)
    AdsTestPanel();

    // [Scene-set]
    engine::Ref<engine::ScreenText> Status;                // the orchestrator's state
    engine::Ref<engine::ScreenText> Outcome;               // what the last press did
    std::vector<engine::Ref<engine::ScreenText>> History;  // the latest attempts, newest first

    void update() override;

    // [Operations] The buttons: raise ad event n (1 to 10), close the ad on screen.
    void RaiseEvent(int event);
    void CloseAd();
    void BackToMenu();
    // Lets the next attempt through now, as if the delay had passed: a document's delay of
    // minutes would otherwise have its author wait for each show.
    void EndDelay();

    // What the last RaiseEvent did, as shown.
    const std::string& outcome() const { return outcome_; }

private:
    std::string outcome_;
    bool adWasUp_ = false;  // last frame: the back that closes an ad does not leave the screen
};
