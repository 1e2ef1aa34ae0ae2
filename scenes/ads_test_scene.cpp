/*
 * Lays out the ad test screen and wires it to an AdsTestPanel. The panel's object is made first
 * because every button names it as the target of its operation. The read-outs start empty and are
 * handed to the panel, whose update fills them, so this code sets places and looks but no live
 * text.
 */
#include "scenes/ads_test_scene.h"

#include <string>

#include "ads/advertisement_event_type.h"
#include "common/scene_kit.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "scenes/ads_test_panel.h"

using engine::GameObject;
using engine::World;

namespace scenes {

void buildAdsTestScene(World& w) {
    mainCamera(w, {0.08f, 0.1f, 0.16f, 1.0f});
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<engine::RectTransform>()->stretch();
    label(w, *canvas, "Title", "AD TEST", {0.5f, 0.0f}, {0.0f, 20.0f}, {900.0f, 70.0f}, 52.0f,
          engine::TextAlignment::MiddleCenter, kGold);

    GameObject* controller = w.createObject("AdsTest");
    auto* panel = controller->addComponent<AdsTestPanel>();

    // The ten events a game raises, two columns of five.
    for (int event = 1; event < kAdvertisementEventTypeCount; ++event) {
        const int i = event - 1;
        // Fills a column of five before starting the next: event 7 has i = 6, so column 1, row 1,
        // at x 290 and y 192.
        const glm::vec2 at{40.0f + 250.0f * static_cast<float>(i / 5),
                           110.0f + 82.0f * static_cast<float>(i % 5)};
        // The number travels as the button's argument and arrives as RaiseEvent's parameter, so
        // one operation serves all the event buttons.
        button(w, *canvas, "RaiseEvent" + std::to_string(event),
               std::string(toString(static_cast<AdvertisementEventType>(event))), {0.0f, 0.0f}, at,
               {240.0f, 70.0f}, *controller, "RaiseEvent", engine::Arg(event));
    }
    // Gives these two captions a smaller type. They are found by the names built in the loop
    // above, so changing that naming would silently leave them at the default size.
    for (GameObject* b : {w.find("RaiseEvent9"), w.find("RaiseEvent10")})
        if (b)
            if (auto* caption = b->transform().find("Label"))
                if (auto* t = caption->gameObject().getComponent<engine::ScreenText>())
                    t->fontSize = 17.0f;

    // The read-outs, right of the buttons.
    GameObject* readouts =
        element(w, *canvas, "Readouts", {0.0f, 0.0f}, {560.0f, 110.0f}, {690.0f, 480.0f});
    image(*readouts, {0.12f, 0.15f, 0.23f, 0.98f});
    panel->Status = label(w, *readouts, "AdsTestStatus", "", {0.0f, 0.0f}, {16.0f, 10.0f},
                          {660.0f, 60.0f}, 19.0f, engine::TextAlignment::MiddleLeft, kInk);
    panel->Outcome = label(w, *readouts, "AdsTestOutcome", "", {0.0f, 0.0f}, {16.0f, 74.0f},
                           {660.0f, 70.0f}, 19.0f, engine::TextAlignment::MiddleLeft, kGold);
    label(w, *readouts, "AdsTestHistoryTitle", "LATEST ATTEMPTS (GAME TIME, EVENT, NETWORK)",
          {0.0f, 0.0f}, {16.0f, 150.0f}, {660.0f, 36.0f}, 17.0f, engine::TextAlignment::MiddleLeft,
          kDim);
    // The order of insertion matters: the panel writes the newest attempt to History[0], the top
    // line. The eighth line starts at 190 + 7 * 35 = 435 and ends at 469, inside the 480 high
    // panel; more lines would need a taller one.
    for (int i = 0; i < 8; ++i)
        panel->History.push_back(
            label(w, *readouts, "AdsTestAttempt" + std::to_string(i), "", {0.0f, 0.0f},
                  {16.0f, 190.0f + 35.0f * static_cast<float>(i)}, {660.0f, 34.0f}, 19.0f,
                  engine::TextAlignment::MiddleLeft, kInk));

    // The two offsets lie 280 apart and the buttons are 260 wide, which leaves a gap of 20.
    button(w, *canvas, "AdsTestEndDelay", "END THE DELAY", {1.0f, 1.0f}, {-320.0f, -30.0f},
           {260.0f, 70.0f}, *controller, "EndDelay");
    button(w, *canvas, "AdsTestCloseAd", "CLOSE THE AD", {1.0f, 1.0f}, {-40.0f, -30.0f},
           {260.0f, 70.0f}, *controller, "CloseAd");
    button(w, *canvas, "AdsTestBack", "BACK", {0.0f, 1.0f}, {40.0f, -30.0f}, {200.0f, 70.0f},
           *controller, "BackToMenu");
}

}  // namespace scenes
