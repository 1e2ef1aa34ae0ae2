#pragma once
// The gift-card screen after a level: the player taps a card and gets a reward from the tier
// of rewards that matches how far into the levels they are.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"
#include "shell/random_card_tier.h"

class RandomCardGiftGenerator : public engine::Behaviour {
public:
    TILT_TYPE(RandomCardGiftGenerator)
    RandomCardGiftGenerator();

    // [Scene-set]
    std::vector<engine::Ref<engine::GameObject>> Buttons;  // the cards
    bool HideButtonsOnGiftGive = true;
    std::vector<RandomCardTier> Tiers;  // from the first levels to the last
    engine::Ref<engine::GameObject> ReceiverAfterGift;
    std::string Message;  // the operation called on ReceiverAfterGift when the player is done
    engine::Ref<engine::GameObject> DoneButton;

    // [Run state]
    engine::Ref<engine::ScreenText> CardResultShowText;  // found by name at start

    void start() override;

    // [Operations]
    void GiveRandomGiftFromTier(int t);
    void GiveRandomGiftWithSelectedLevel();
    void GiftMessage();
    int GetTotalTiersCount() const { return static_cast<int>(Tiers.size()); }

    // The tier of a level: its share of the levels times the number of tiers, truncated, kept
    // inside the tier list.
    static int tierForLevel(int selectedLevel, int totalLevels, int tierCount);
};
