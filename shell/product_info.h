#pragma once
// One product of the product list: bought with coins or diamonds, any number of times when
// consumable, once otherwise. The count lives in the progress store ("Product" + id); this
// record mirrors it for the display. Operations act on the current world's store.
#include <string>

#include "shell/product_ui.h"

struct ProductInfo {
    // [Scene-set]
    int ProductId = 0;  // set to the position in the list when the list starts
    std::string ProductName;
    bool Consumeable = false;
    bool PurchaseWithCoins = false;
    bool PurchaseWithDiamonds = false;
    int PriceInCoins = 0;
    int PriceInDiamonds = 0;
    ProductUI Product;
    bool DoesContainsUI = false;

    // [Run state]
    int PurchasedCount = 0;

    // [Operations]
    void Init();
    bool TryPurchaseWithCoins();
    bool TryPurchaseWithDiamonds();
    bool CanPurchase() const;
    void UpdatePurchase();
    void RefreshUI();
};
