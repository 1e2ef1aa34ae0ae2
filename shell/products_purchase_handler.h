#pragma once
// The product scene's list of products; the buy buttons call it with a product's position.
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"
#include "shell/product_info.h"

class ProductsPurchaseHandler : public engine::Behaviour {
public:
    TILT_TYPE(ProductsPurchaseHandler)
    ProductsPurchaseHandler();

    // [Scene-set]
    std::vector<ProductInfo> Products;
    // Says what a buy button did: bought, or why not (not enough coins or diamonds, owned
    // already, not sold for that currency). Optional.
    engine::Ref<engine::ScreenText> PurchaseMessage;

    // Numbers the products by position and loads their counts.
    void start() override;

    // [Operations] A position outside the list buys nothing.
    void PurchaseProductWithCoinsWithProductId(int ind);
    void PurchaseProductWithDiamondsWithProductId(int ind);

    ProductInfo* productAt(int ind);

private:
    void tell(const ProductInfo& p, bool bought, bool withCoins);
};
