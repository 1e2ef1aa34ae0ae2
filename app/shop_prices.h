#pragma once
// What the shop sells and at what price, as the economy report needs it: each good is a store
// key set to a value when it is bought, in chains where a level needs the one before it. The
// report reads prices only through this, so that the shop's own classes can stand in for the
// table below once they exist.
#include <string>
#include <vector>

namespace app {

struct ShopGood {
    std::string name;     // as the report prints it: "bike 3", "magnet level 2"
    std::string key;      // the store key buying sets
    int value = 1;        // what it sets the key to
    int price = 0;        // coins
    std::string chain;    // goods of one chain are bought in order; empty: on its own
    bool ridden = false;  // a bike: once bought, the player rides it (key "SelectedBus")
    int bike = 0;
};

class ShopPrices {
public:
    virtual ~ShopPrices() = default;
    // Every good, each chain in its order.
    virtual std::vector<ShopGood> goods(int vehicles) const = 0;
};

// The prices the garage and the shop charge, read from them: the vehicles ("LockBus" + n), the
// city ("LockEnv1"), and the three power-ups' levels 1 to 4 ("MagnetPurchaseCount",
// "MultiplierPurchaseCount", "BoostPurchaseCount").
class GameShopPrices final : public ShopPrices {
public:
    std::vector<ShopGood> goods(int vehicles) const override;
};

}  // namespace app
