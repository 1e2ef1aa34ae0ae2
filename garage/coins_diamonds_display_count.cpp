/*
 * Polls the stored coin and diamond counts every frame and writes each to its own text, skipping a
 * read-out that is not set.
 */
#include "garage/coins_diamonds_display_count.h"

#include <string>

#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"

void CoinsDiamondsDisplayCount::update() {
    const engine::PlayerPrefs& prefs = world().prefs();
    if (engine::ScreenText* t = CoinsCountDisplay.get())
        t->text = std::to_string(prefs.getInt(keys::TotalCoins));
    if (engine::ScreenText* t = DiamondsCountDisplay.get())
        t->text = std::to_string(prefs.getInt(keys::TotalDiamonds));
}
