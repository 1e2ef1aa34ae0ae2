#pragma once
// An end-of-run panel of 3D texts: banks the run's coins, counts up the coins and the distance,
// keeps the best distance ("BestDistance") and slides the end buttons in. It runs whenever its
// object is shown. A scene carries either this panel or the HUD's tally, never both: each banks
// the coins.
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text_mesh.h"

class EndScoreDisplayer : public engine::Behaviour {
public:
    TILT_TYPE(EndScoreDisplayer)
    EndScoreDisplayer();

    // [Scene-set]
    engine::Ref<engine::TextMesh> coinsText;
    engine::Ref<engine::TextMesh> distancetext;
    engine::Ref<engine::TextMesh> bestDistanceText;
    float coins = 0;  // where the coin count-up starts
    engine::Ref<engine::GameObject> playAgainButton;
    engine::Ref<engine::GameObject> mainMenuButton;
    engine::Ref<engine::GameObject> FbButton;
    engine::Ref<engine::GameObject> NewSticker;  // the badge of a new best distance
    // The buttons' local positions when the panel was shown: play again, main menu, share.
    std::vector<glm::vec3> originalPositions = std::vector<glm::vec3>(3);

    // Raised when the buttons start to slide in, with no sender and no arguments.
    static inline engine::Event<> showFullScreenAd;

    void onEnable() override;

    // [Operations]
    void changeCoinText(float newValue);
    void startDistanceCount();
    void changeDistanceText(float newValue);
    void BestDistance();
    void showButtons();

private:
    std::vector<engine::GameObject*> buttons() const;
};
