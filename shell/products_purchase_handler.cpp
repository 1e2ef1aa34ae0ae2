/*
 * Turns a position in the product list into a purchase attempt on that product, for coins or for
 * diamonds. Start makes each product's id equal to its index, and both operations go through one
 * bounds check.
 */
#include "shell/products_purchase_handler.h"

ProductsPurchaseHandler::ProductsPurchaseHandler() {
    operation("PurchaseProductWithCoinsWithProductId",
              &ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId);
    operation("PurchaseProductWithDiamondsWithProductId",
              &ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId);
}

void ProductsPurchaseHandler::start() {
    for (std::size_t i = 0; i < Products.size(); ++i) {
        Products[i].ProductId = static_cast<int>(i);
        Products[i].Init();
    }
}

// The pointer leads into the vector itself, so it must not be kept across a change to Products.
ProductInfo* ProductsPurchaseHandler::productAt(int ind) {
    if (ind < 0 || static_cast<std::size_t>(ind) >= Products.size()) return nullptr;
    return &Products[static_cast<std::size_t>(ind)];
}

void ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId(int ind) {
    if (ProductInfo* p = productAt(ind)) p->TryPurchaseWithCoins();
}

void ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId(int ind) {
    if (ProductInfo* p = productAt(ind)) p->TryPurchaseWithDiamonds();
}
