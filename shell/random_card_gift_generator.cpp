/*
 * Gives a reward from a tier, named directly or worked out from the selected level.
 * GiveRandomGiftWithSelectedLevel turns the stored level into a tier; GiveRandomGiftFromTier draws
 * the gift, shows its text and brings up the done button; GiftMessage then notifies the receiver.
 */
#include "shell/random_card_gift_generator.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"

RandomCardGiftGenerator::RandomCardGiftGenerator() {
    operation("GiveRandomGiftFromTier", &RandomCardGiftGenerator::GiveRandomGiftFromTier);
    operation("GiveRandomGiftWithSelectedLevel",
              &RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel);
    operation("GiftMessage", &RandomCardGiftGenerator::GiftMessage);
}

void RandomCardGiftGenerator::start() {
    if (auto* done = DoneButton.get()) done->setActive(false);
    if (auto* result = world().find("RandomCardResult"))
        CardResultShowText = result->getComponent<engine::ScreenText>();
}

void RandomCardGiftGenerator::GiveRandomGiftFromTier(int t) {
    engine::Log::line("Tier ", t);
    if (t < 0 || t >= GetTotalTiersCount()) {
        engine::Log::error("Gift card: no tier ", t, " (", GetTotalTiersCount(),
                           " tiers); nothing given");
        return;
    }
    // The gift is already credited when this returns. The text is empty if the tier gave nothing,
    // and the done button still appears.
    const std::string result = Tiers[static_cast<std::size_t>(t)].GiveRandomGift();
    if (auto* text = CardResultShowText.get()) text->text = result;
    // With this off the cards stay up, and a further call gives another gift.
    if (HideButtonsOnGiftGive)
        for (auto& b : Buttons)
            if (auto* o = b.get()) o->setActive(false);
    engine::Log::line("Gift Message 1");
    if (auto* done = DoneButton.get()) done->setActive(true);
}

int RandomCardGiftGenerator::tierForLevel(int selectedLevel, int totalLevels, int tierCount) {
    // An empty list has no valid clamp range; the 0 returned is then refused by
    // GiveRandomGiftFromTier.
    if (tierCount <= 0) return 0;
    // With no level count (the settings not read yet) every level is the first tier's, instead
    // of a division by zero.
    if (totalLevels <= 0) return 0;
    // Divided as floats, since whole numbers would give 0 for levels below the total. Level 7 of
    // 20 with 3 tiers: 0.35 * 3 = 1.05, so tier 1.
    const float share = static_cast<float>(selectedLevel) / static_cast<float>(totalLevels);
    const int tier = static_cast<int>(share * static_cast<float>(tierCount));
    // A level at or past the total would land beyond the list: 20 of 20 with 3 tiers gives 3, kept
    // at 2.
    return std::clamp(tier, 0, tierCount - 1);
}

void RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel() {
    const int s = world().prefs().getInt(keys::SelectedLevel);
    const int n = world().prefs().getInt(keys::TotalLevels);
    engine::Log::line("Selected Tier is ", s, "  Tier ", n);
    GiveRandomGiftFromTier(tierForLevel(s, n, GetTotalTiersCount()));
}

void RandomCardGiftGenerator::GiftMessage() {
    engine::Log::line("Gift Message 2");
    if (auto* receiver = ReceiverAfterGift.get()) receiver->sendMessage(Message);
}
