#include "scenes/rating_prompt.h"

#include <string>
#include <string_view>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "common/scene_kit.h"
#include "shell/rating_dialogue_handler.h"
#include "shell/rating_system.h"
#include "common/screen_layers.h"

using engine::GameObject;
using engine::World;

namespace scenes {
namespace {

constexpr glm::vec2 kPanelSize{660.0f, 540.0f};
constexpr glm::vec2 kAnswerSize{440.0f, 70.0f};
constexpr float kFrameMargin = 6.0f;

struct Answer {
    const char* name;
    const char* caption;
    const char* operation;
    float y;  // fraction of the panel's height
};
constexpr Answer kAnswers[] = {
    {"RateButton", "RATE NOW", "RateButtonPressed", 0.53f},
    {"RemindMeLaterButton", "REMIND ME LATER", "RemindMeLatterButtonPressed", 0.68f},
    {"NotNowButton", "NOT NOW", "NotNowButtonPressed", 0.83f},
};

GameObject* buildDialogue(World& w) {
    GameObject* root = w.createObject("RatingDialogue");
    auto* rect = root->addComponent<engine::RectTransform>();
    rect->stretch();
    rect->sortOrder = layers::Dialogue;
    // The dimmed screen takes every press that misses the panel, so nothing behind is pressed.
    image(*root, {0.0f, 0.0f, 0.0f, 0.62f});
    auto* handler = root->addComponent<RatingDialogueHandler>();

    GameObject* panel = centredElement(w, root, "Panel", {0.5f, 0.5f}, kPanelSize);
    image(*panel, {0.1f, 0.12f, 0.2f, 1.0f});
    GameObject* bar = element(w, *panel, "Accent", {0.5f, 0.0f}, {}, {kPanelSize.x, 8.0f});
    image(*bar, kGold)->raycastTarget = false;
    auto line = [&](const char* name, const char* s, float y, float size, glm::vec4 colour) {
        text(*centredElement(w, panel, name, {0.5f, y}, {kPanelSize.x - 40.0f, size * 1.5f}), s,
             size, engine::TextAlignment::MiddleCenter, colour);
    };
    line("Title", "ENJOYING TILTRIDE?", 0.13f, 46.0f, kGold);
    line("Message1", "If the ride makes you smile, please take", 0.27f, 26.0f, kInk);
    line("Message2", "a moment to rate it in the store.", 0.34f, 26.0f, kInk);
    line("Hint", "Enter: choose    Arrows: move    Esc: not now", 0.95f, 19.0f, kDim);

    for (const Answer& a : kAnswers) {
        GameObject* frame = centredElement(w, panel, std::string(a.name) + "Focus", {0.5f, a.y},
                                           kAnswerSize + glm::vec2(2.0f * kFrameMargin));
        image(*frame, {1.0f, 1.0f, 1.0f, 0.9f})->raycastTarget = false;
        engine::Button* b =
            button(w, *panel, a.name, a.caption, {0.5f, a.y}, {}, kAnswerSize, *root, a.operation);
        // Centred on its point like the frame behind it.
        b->gameObject().getComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
        // The dialogue moves its own focus (its frames) and takes its keys itself; Back is
        // "not now".
        b->navigable = false;
        b->isCancel = std::string_view(a.operation) == "NotNowButtonPressed";
        for (auto* t : b->gameObject().getComponentsInChildren<engine::ScreenText>())
            t->fontSize = 30.0f;
        handler->answers.push_back(b);
        handler->focusFrames.push_back(frame);
    }
    return root;
}

}  // namespace

engine::Prefab ratingDialogueTemplate() {
    return {"RatingDialogue", buildDialogue};
}

RatingSystem* addRatingSystem(World& w) {
    auto* rating = w.createObject("RatingSystem")->addComponent<RatingSystem>();
    // Launch conditions: after 4 hours of play time since the mark or 6 launches, whichever
    // comes first; after "remind me later", 6 hours or 12 launches.
    rating->OnLaunchDayLimit = 4;
    rating->OnLaunchDayReminder = 6;
    rating->OnLaunchLaunchLimit = 6;
    rating->OnLaunchLaunchReminder = 12;
    rating->LaunchConditionType = ConditionType::OR;
    // Only moments a player has just enjoyed: a level completed, a best score beaten, a
    // purchase made. Never right after a crash, at the start of a ride or when the player is
    // asking to leave: a prompt then reads as a nag and is answered in anger.
    rating->RatingEvents = {
        {"GameComplete", 3},
        {"NewBestScore", 5},
        {"AnyCoinPurchase", 4},
    };
    rating->RatingDialogueTemplate = ratingDialogueTemplate();
    return rating;
}

}  // namespace scenes
