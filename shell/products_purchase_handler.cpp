/*
 * Turns a product position into a purchase attempt and puts the outcome on screen. The products
 * are numbered and their counts loaded at start, which must come before a purchase. After that
 * productAt guards each position, ProductInfo does the buying, and tell words the result.
 */
#include "shell/products_purchase_handler.h"

#include <string>

#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"

ProductsPurchaseHandler::ProductsPurchaseHandler() {
    operation("PurchaseProductWithCoinsWithProductId",
              &ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId);
    operation("PurchaseProductWithDiamondsWithProductId",
              &ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId);
}

void ProductsPurchaseHandler::start() {
    for (std::size_t i = 0; i < Products.size(); ++i) {
        // The position also selects the stored count, so reordering the list hands saved counts to
        // other products. It must be set before Init reads that count.
        Products[i].ProductId = static_cast<int>(i);
        Products[i].Init();
    }
}

// Null outside the list; the pointer aims into Products, so do not keep it across a resize.
ProductInfo* ProductsPurchaseHandler::productAt(int ind) {
    if (ind < 0 || static_cast<std::size_t>(ind) >= Products.size()) return nullptr;
    return &Products[static_cast<std::size_t>(ind)];
}

void ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId(int ind) {
    if (ProductInfo* p = productAt(ind)) tell(*p, p->TryPurchaseWithCoins(), true);
}

void ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId(int ind) {
    if (ProductInfo* p = productAt(ind)) tell(*p, p->TryPurchaseWithDiamonds(), false);
}

// Runs after the attempt. A refusal changes no balance, so the reason can be worked out again here
// in the order the attempt tested it: an owned product priced 50 with 20 coins left reads as not
// enough, not as owned already.
void ProductsPurchaseHandler::tell(const ProductInfo& p, bool bought, bool withCoins) {
    engine::ScreenText* message = PurchaseMessage.get();
    if (!message) return;
    const std::string currency = withCoins ? "COINS" : "DIAMONDS";
    const int price = withCoins ? p.PriceInCoins : p.PriceInDiamonds;
    const int balance = world().prefs().getInt(withCoins ? keys::TotalCoins : keys::TotalDiamonds);
    if (bought)
        message->text = "BOUGHT: " + p.ProductName;
    else if (!(withCoins ? p.PurchaseWithCoins : p.PurchaseWithDiamonds))
        message->text = p.ProductName + " IS NOT SOLD FOR " + currency;
    else if (balance < price)
        message->text = "NOT ENOUGH " + currency + ": " + p.ProductName + " COSTS " +
                        std::to_string(price) + ", YOU HAVE " + std::to_string(balance);
    else
        message->text = p.ProductName + " IS YOURS ALREADY";
    message->gameObject().setActive(true);
}
