#include "app/shop_prices.h"

namespace app {

std::vector<ShopGood> GameShopPrices::goods(int vehicles) const {
    std::vector<ShopGood> out;
    for (int n = 1; n < vehicles; ++n)
        out.push_back(
            {"bike " + std::to_string(n), "LockBus" + std::to_string(n), 1, n * 1000, "", true, n});
    out.push_back({"city", "LockEnv1", 1, kCityPrice, "", false, 0});
    constexpr int kLevelPrices[] = {500, 1500, 3000, 10000};
    for (const char* power : {"magnet", "multiplier", "boost"}) {
        std::string key = power;
        key[0] = static_cast<char>(key[0] - 'a' + 'A');
        for (int level = 1; level <= 4; ++level)
            out.push_back({std::string(power) + " level " + std::to_string(level),
                           key + "PurchaseCount", level, kLevelPrices[level - 1], power, false, 0});
    }
    return out;
}

}  // namespace app
