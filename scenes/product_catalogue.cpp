/*
 * Turns a fixed price table into the product records that the product scene completes with its
 * displays.
 */
#include "scenes/product_catalogue.h"

namespace scenes {
namespace {

struct ProductLine {
    const char* name;
    bool consumable;
    int coins;     // 0: not sold for coins
    int diamonds;  // 0: not sold for diamonds
};

// Rows are matched by position, so reordering or removing one would shift the ids of those after
// it.
constexpr ProductLine kProducts[] = {
    {"GOLD HELMET", false, 3000, 5},
    {"CHROME RIMS", false, 0, 20},
    {"TYRE SMOKE", true, 400, 0},
    {"STICKER PACK", true, 150, 1},
};

}  // namespace

std::vector<ProductInfo> productCatalogue() {
    std::vector<ProductInfo> out;
    for (const ProductLine& line : kProducts) {
        ProductInfo p;
        p.ProductName = line.name;
        p.Consumeable = line.consumable;
        // A zero price switches that currency off: CHROME RIMS, at 0 coins and 20 diamonds, is
        // sold for diamonds only.
        p.PurchaseWithCoins = line.coins > 0;
        p.PriceInCoins = line.coins;
        p.PurchaseWithDiamonds = line.diamonds > 0;
        p.PriceInDiamonds = line.diamonds;
        out.push_back(p);
    }
    return out;
}

}  // namespace scenes
