/*
 * Balance changes go to the preference store first; UpdateCoins then reads the stored value back
 * into the cached field and the label, so both show what was kept, even after a clamp.
 */
#include "run_ui/total_coins.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"

namespace {
const std::string& kKey = keys::TotalCoins;
constexpr int kDeveloperCoins = 1000;
}  // namespace

TotalCoins::TotalCoins() {
    operation("AddCoins", &TotalCoins::AddCoins);
    operation("deductCoins", &TotalCoins::deductCoins);
    operation("UpdateCoins", &TotalCoins::UpdateCoins);
    operation("ClearCoins", &TotalCoins::ClearCoins);
}

void TotalCoins::start() {
    staticInstance = this;
    UpdateCoins();
}

void TotalCoins::update() {
    if (developerShortcut && world().input().getKeyDown("g")) AddCoins(kDeveloperCoins);
}

int TotalCoins::getCoinCount() const {
    return world().prefs().getInt(kKey);
}

void TotalCoins::AddCoins(int coins) {
    addToBalance(world().prefs(), coins);
    UpdateCoins();
}

void TotalCoins::deductCoins(int coins) {
    // Widened before the minus sign, since negating the lowest int would overflow.
    addToBalance(world().prefs(), -static_cast<long long>(coins));
    UpdateCoins();
}

void TotalCoins::UpdateCoins() {
    totalCoins = getCoinCount();
    if (engine::TextMesh* text = coinsTxt.get()) text->text = std::to_string(totalCoins);
}

void TotalCoins::ClearCoins() {
    world().prefs().deleteAll();
    UpdateCoins();
}

void TotalCoins::addToBalance(engine::PlayerPrefs& prefs, long long coins) {
    // Read before addInt changes the store, and summed in 64 bits so the log can give the
    // unclamped figure: 2147483000 plus 1000 logs 2147484000 while the store keeps 2147483647.
    const long long wanted = static_cast<long long>(prefs.getInt(kKey)) + coins;
    if (prefs.addInt(kKey, coins))
        engine::Log::line("TotalCoins: balance ", wanted, " is out of range; kept at the limit");
}
