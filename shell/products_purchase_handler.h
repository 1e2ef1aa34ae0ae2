#pragma once
// The product scene's list of products; the buy buttons call it with a product's position.
#include <vector>

#include "engine/behaviour.h"
#include "shell/product_info.h"

class ProductsPurchaseHandler : public engine::Behaviour {
public:
    TILT_TYPE(ProductsPurchaseHandler)
    ProductsPurchaseHandler();

    // [Scene-set]
    std::vector<ProductInfo> Products;

    // Numbers the products by position and loads their counts.
    void start() override;

    // [Operations] A position outside the list buys nothing.
    void PurchaseProductWithCoinsWithProductId(int ind);
    void PurchaseProductWithDiamondsWithProductId(int ind);

    ProductInfo* productAt(int ind);
};
