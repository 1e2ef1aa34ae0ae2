/*
 * Builds the list of goods afresh on each call: bikes, then the city, then each power-up's levels
 * in rising order.
 */
#include "app/shop_prices.h"

#include "garage/garage_store.h"
#include "garage/upgrades_purchase.h"
#include "scenes/main_menu_scene.h"
#include "common/store_keys.h"

namespace app {

std::vector<ShopGood> GameShopPrices::goods(int vehicles) const {
    std::vector<ShopGood> out;
    // Bike 0 is never listed: a count of 3 gives bikes 1 and 2.
    for (int n = 1; n < vehicles; ++n)
        out.push_back({"bike " + std::to_string(n), keys::LockBus(n), 1, garage::vehiclePrice(n),
                       "", true, n});
    out.push_back({"city", keys::LockEnv1, 1, scenes::kCityPrice, "", false, 0});
    for (const char* power : {"magnet", "multiplier", "boost"}) {
        std::string key = power;
        key[0] = static_cast<char>(key[0] - 'a' + 'A');
        // The price is looked up by the level before, so level 1 asks with 0; no price becomes 0
        // coins.
        for (int level = 1; level <= 4; ++level)
            out.push_back({std::string(power) + " level " + std::to_string(level),
                           key + "PurchaseCount", level,
                           UpgradesPurchase::priceOfNextLevel(level - 1).value_or(0), power, false,
                           0});
    }
    return out;
}

}  // namespace app
