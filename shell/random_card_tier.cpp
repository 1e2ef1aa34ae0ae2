#include "shell/random_card_tier.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "run_ui/total_coins.h"
#include "shell/products_purchase_handler.h"
#include "common/store_keys.h"

namespace {

enum Kind { kProduct = 0, kCoins = 1, kDiamonds = 2 };

int drawFrom(engine::Random& random, const std::vector<int>& list) {
    return list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
}

}  // namespace

std::string RandomCardTier::GiveRandomGift() {
    engine::World& w = engine::World::get();
    const std::vector<int>* lists[] = {&ProductIds, &Coins, &Diamonds};
    // A tier configured with an empty list would otherwise index past it; draw only among the
    // kinds it can give, which for a complete tier is the same uniform draw over all three.
    std::vector<int> kinds;
    for (int k = 0; k < 3; ++k)
        if (!lists[k]->empty()) kinds.push_back(k);
    if (kinds.empty()) {
        engine::Log::error("Gift card: tier ", TierId, " has no rewards; nothing given");
        return {};
    }
    const int kind = kinds.size() == 3 ? w.random().range(0, 3) : drawFrom(w.random(), kinds);

    std::string result;
    if (kind == kProduct) {
        const int position = drawFrom(w.random(), ProductIds);
        auto* list = w.findObjectOfType<ProductsPurchaseHandler>();
        ProductInfo* product = list ? list->productAt(position) : nullptr;
        if (!product) {
            engine::Log::error("Gift card: tier ", TierId, " names product ", position,
                               ", which the product list does not hold; nothing given");
            return {};
        }
        // A gift is counted like a purchase, whatever the product's price or ownership.
        product->UpdatePurchase();
        result = "Congratulations You Have Recieved " + product->ProductName;
    } else if (kind == kCoins) {
        const int amount = drawFrom(w.random(), Coins);
        TotalCoins::addToBalance(w.prefs(), amount);
        result = "Congratulations You Have Recieved " + std::to_string(amount) + " Coins";
    } else {
        const int amount = drawFrom(w.random(), Diamonds);
        w.prefs().addInt(keys::TotalDiamonds, amount);
        result = "Congratulations You Have Recieved " + std::to_string(amount);
    }
    engine::Log::line(result);
    return result;
}
