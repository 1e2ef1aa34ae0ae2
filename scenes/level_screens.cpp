#include "scenes/level_screens.h"

#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "scenes/product_catalogue.h"
#include "common/scene_kit.h"
#include "shell/gameplay_screens_handler.h"
#include "shell/level_goal.h"
#include "shell/products_purchase_handler.h"
#include "shell/random_card_gift_generator.h"
#include "common/screen_layers.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

// A full-screen, dimmed screen with a centred panel and a title; hidden until shown.
GameObject* levelScreen(World& w, GameObject& root, const std::string& name,
                        const std::string& title, GameObject** panelOut) {
    GameObject* screen = w.createObject(name, &root.transform());
    screen->addComponent<engine::RectTransform>()->stretch();
    image(*screen, {0.0f, 0.0f, 0.0f, 0.8f})->raycastTarget = true;
    GameObject* panel = centredElement(w, screen, "Panel", {0.5f, 0.5f}, {760.0f, 420.0f});
    image(*panel, {0.12f, 0.15f, 0.23f, 0.98f});
    label(w, *panel, "Title", title, {0.5f, 0.0f}, {0.0f, 30.0f}, {700.0f, 70.0f}, 48.0f,
          engine::TextAlignment::MiddleCenter, kGold);
    *panelOut = panel;
    return screen;
}

}  // namespace

void addLevelScreens(World& w) {
    GameObject* root = w.createObject("LevelCanvas");
    auto* rt = root->addComponent<engine::RectTransform>();
    rt->stretch();
    rt->sortOrder = layers::Dialogue;

    GameObject* handlerObject = w.createObject("LevelScreens", &root->transform());
    auto* handler = handlerObject->addComponent<GameplayScreensHandler>();
    // The product list the gift cards give from, without displays.
    handlerObject->addComponent<ProductsPurchaseHandler>()->Products = productCatalogue();

    // The goal, under the ride's top read-outs.
    GameObject* goalPlate =
        plate(w, *root, "LevelGoalPlate", {0.5f, 0.0f}, {0.0f, 96.0f}, {420.0f, 44.0f});
    auto* goal = handlerObject->addComponent<LevelGoal>();
    goal->Readout =
        fillLabel(w, *goalPlate, "LevelGoalText", "", 26.0f, engine::TextAlignment::MiddleCenter);

    GameObject* panel = nullptr;
    GameObject* complete = levelScreen(w, *root, "GameCompleteScreen", "LEVEL COMPLETE", &panel);
    label(w, *panel, "Unlocked", "The next level is open.", {0.5f, 0.0f}, {0.0f, 130.0f},
          {700.0f, 60.0f}, 28.0f, engine::TextAlignment::MiddleCenter, kInk);
    button(w, *panel, "LevelNextBtn", "NEXT LEVEL", {0.5f, 1.0f}, {-250.0f, -40.0f},
           {220.0f, 80.0f}, *handlerObject, "NextLevelButtonPressed");
    button(w, *panel, "LevelRestartBtn", "RESTART", {0.5f, 1.0f}, {0.0f, -40.0f}, {220.0f, 80.0f},
           *handlerObject, "RestartButtonPressed");
    button(w, *panel, "LevelHomeBtn", "LEVELS", {0.5f, 1.0f}, {250.0f, -40.0f}, {220.0f, 80.0f},
           *handlerObject, "HomeButtonPressed")
        ->isCancel = true;  // Back (Escape, gamepad B)

    GameObject* failed = levelScreen(w, *root, "GameFailScreen", "LEVEL FAILED", &panel);
    label(w, *panel, "Why", "A crash before the goal. Your coins are banked.", {0.5f, 0.0f},
          {0.0f, 130.0f}, {700.0f, 60.0f}, 28.0f, engine::TextAlignment::MiddleCenter, kInk);
    button(w, *panel, "LevelRetryBtn", "TRY AGAIN", {0.5f, 1.0f}, {-130.0f, -40.0f},
           {220.0f, 80.0f}, *handlerObject, "RestartButtonPressed");
    button(w, *panel, "LevelFailHomeBtn", "LEVELS", {0.5f, 1.0f}, {130.0f, -40.0f}, {220.0f, 80.0f},
           *handlerObject, "HomeButtonPressed")
        ->isCancel = true;

    // The gift card: three face-down cards, a reward from the tier of the level, then done.
    GameObject* cards = levelScreen(w, *root, "RandomCardScreen", "PICK A CARD", &panel);
    auto* gift = cards->addComponent<RandomCardGiftGenerator>();
    label(w, *panel, "RandomCardResult", "", {0.5f, 0.0f}, {0.0f, 110.0f}, {700.0f, 60.0f}, 28.0f,
          engine::TextAlignment::MiddleCenter, kInk);
    for (int i = 0; i < 3; ++i) {
        engine::Button* card = button(w, *panel, "GiftCard" + std::to_string(i), "?", {0.5f, 0.5f},
                                      {-200.0f + 200.0f * static_cast<float>(i), 70.0f},
                                      {150.0f, 150.0f}, *cards, "GiveRandomGiftWithSelectedLevel");
        gift->Buttons.push_back(&card->gameObject());
    }
    engine::Button* done = button(w, *panel, "GiftDoneBtn", "DONE", {0.5f, 1.0f}, {0.0f, -40.0f},
                                  {220.0f, 80.0f}, *cards, "GiftMessage");
    gift->DoneButton = &done->gameObject();
    gift->ReceiverAfterGift = handlerObject;
    gift->Message = "GiftDidGivenNonStatic";
    // Rewards grow with the levels: the first third, the middle and the last. A coin card is
    // worth a minute or two of riding at the level's pace (an average rider takes some 150 to
    // 200 coins a minute), more for the longer levels; a short level played again and again
    // still pays less than riding on.
    gift->Tiers = {
        {{2, 3}, {1, 2}, {150, 250, 400}, 0},
        {{2, 3}, {2, 3, 5}, {400, 600, 800}, 1},
        {{0, 2, 3}, {5, 8, 10}, {800, 1200, 1600}, 2},
    };

    handler->GCScreen = complete;
    handler->GFScreen = failed;
    handler->RandomCardScreen = cards;
    handler->GiveCardOnLevelComplete = true;
    // Hidden from the start: each is a layer that holds the ride while it is shown.
    for (GameObject* screen : {complete, failed, cards}) screen->setActive(false);
}

}  // namespace scenes
