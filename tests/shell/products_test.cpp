// The product list and the gift card: purchases with coins and diamonds, refusals that change
// nothing, the owned and count displays, and gifts drawn from the tier of the level.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "shell/products_purchase_handler.h"
#include "shell/rating_system.h"
#include "shell/random_card_gift_generator.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// One list of three products in a bare world. Their order is part of the setup: Fuel is 0, Helmet
// 1 and Gloves 2, and the tests use these positions both to buy and to read the stored "Product0"
// to "Product2".
class Products : public ::testing::Test {
protected:
    Products() {
        // The gift card's draws come out the same on each run.
        world.random().setSeed(11);
        engine::World::BuildScope build(world);
        engine::GameObject* o = world.createObject("Products");
        list = o->addComponent<ProductsPurchaseHandler>();
        ProductInfo fuel;  // consumable, coins only
        fuel.ProductName = "Fuel";
        fuel.Consumeable = true;
        fuel.PurchaseWithCoins = true;
        fuel.PriceInCoins = 100;
        // Consumeable is left unset here, and that makes the helmet a product that can be bought
        // only once.
        ProductInfo helmet;  // owned once, either currency, with a display
        helmet.ProductName = "Helmet";
        helmet.PurchaseWithCoins = helmet.PurchaseWithDiamonds = true;
        helmet.PriceInCoins = 500;
        helmet.PriceInDiamonds = 5;
        // Only the helmet has display objects. The other two leave their Product fields unset.
        helmet.DoesContainsUI = true;
        helmet.Product.Name = text("HelmetName");
        helmet.Product.ConsumablePurchasedCount = text("HelmetCount");
        helmet.Product.PriceInCoins = text("HelmetCoins");
        helmet.Product.PriceInDiamonds = text("HelmetDiamonds");
        helmet.Product.NonConsumableLockedImage = world.createObject("HelmetLocked");
        helmet.Product.NonConsumablePurchasedImage = world.createObject("HelmetOwned");
        ProductInfo gloves;  // diamonds only
        gloves.ProductName = "Gloves";
        gloves.Consumeable = true;
        gloves.PurchaseWithDiamonds = true;
        gloves.PriceInDiamonds = 10;
        // ProductId is not filled in here; the list numbers the products itself.
        list->Products = {fuel, helmet, gloves};
        list->PurchaseMessage = text("PurchaseMessage");
    }
    engine::ScreenText* text(const std::string& name) {
        return world.createObject(name)->addComponent<engine::ScreenText>();
    }
    // Runs the first frame. Stored counts that the list should load have to be set before this
    // call.
    void start() { world.runFrames(1, kStep); }
    // What a buy button does: the list's operation with the product's position.
    void buy(const char* op, int position) {
        world.find("Products")->sendMessage(op, engine::Arg(position));
        world.runFrames(1, kStep);
    }
    int coins() { return world.prefs().getInt("TotalCoins"); }
    int diamonds() { return world.prefs().getInt("TotalDiamonds"); }
    // Hidden objects too, which find() passes over.
    engine::GameObject* object(std::string_view name) {
        for (auto& o : world.objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    // The name has to belong to an object that was built, since the result of object() is used
    // without a null check.
    bool active(const char* name) { return object(name)->activeSelf(); }

    engine::ScopedLogCapture log;
    engine::World world;
    ProductsPurchaseHandler* list = nullptr;
};

TEST_F(Products, TheListNumbersProductsAndLoadsTheirStoredCounts) {
    // The count of the product at position N is kept under "ProductN".
    world.prefs().setInt("Product0", 4);
    world.prefs().setInt("Product1", 1);
    start();
    EXPECT_EQ(list->Products[2].ProductId, 2);
    EXPECT_EQ(list->Products[0].PurchasedCount, 4);
    EXPECT_EQ(object("HelmetName")->getComponent<engine::ScreenText>()->text, "Helmet");
    EXPECT_TRUE(active("HelmetOwned"));
    EXPECT_FALSE(active("HelmetLocked"));
    EXPECT_FALSE(active("HelmetCount")) << "an owned-once product shows no count";
    EXPECT_EQ(object("HelmetDiamonds")->getComponent<engine::ScreenText>()->text, "5");
}

TEST_F(Products, PurchasesChargeOnceAndRefusalsChangeNothing) {
    const struct {
        const char* name;
        int coins, diamonds;
        const char* op;
        int position;
        int coinsAfter, diamondsAfter, countAfter;
        const char* reason;  // logged for a refusal, empty for a purchase
        const char* said;    // on screen
    } cases[] = {
        {"exactly the price leaves 0", 100, 0, "PurchaseProductWithCoinsWithProductId", 0, 0, 0, 1,
         "", "BOUGHT: Fuel"},
        {"one coin short", 99, 0, "PurchaseProductWithCoinsWithProductId", 0, 99, 0, 0, "Out 2",
         "NOT ENOUGH COINS: Fuel COSTS 100, YOU HAVE 99"},
        {"diamonds only refuses coins", 1000, 0, "PurchaseProductWithCoinsWithProductId", 2, 1000,
         0, 0, "Out 1", "Gloves IS NOT SOLD FOR COINS"},
        {"bought with diamonds", 0, 12, "PurchaseProductWithDiamondsWithProductId", 2, 0, 2, 1, "",
         "BOUGHT: Gloves"},
        {"coins only refuses diamonds", 0, 50, "PurchaseProductWithDiamondsWithProductId", 0, 0, 50,
         0, "Out 1", "Fuel IS NOT SOLD FOR DIAMONDS"},
        {"too few diamonds", 0, 4, "PurchaseProductWithDiamondsWithProductId", 1, 0, 4, 0, "Out 2",
         "NOT ENOUGH DIAMONDS: Helmet COSTS 5, YOU HAVE 4"},
        {"a position past the list", 1000, 50, "PurchaseProductWithCoinsWithProductId", 3, 1000, 50,
         0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the counts the earlier cases left. Without this the Fuel bought in the first case
        // would still be counted in the second, which expects 0.
        world.prefs().deleteAll();
        world.prefs().setInt("TotalCoins", c.coins);
        world.prefs().setInt("TotalDiamonds", c.diamonds);
        // Each product also holds its count in memory. Init reads it again, so it has to come
        // after the stored values are cleared.
        for (auto& p : list->Products) p.Init();
        // The log is not cleared between cases and two of them share a reason such as "Out 2", so
        // the check is for one more entry than before.
        const int refusalsBefore = *c.reason ? log.count(c.reason) : 0;
        // Cleared so that a message from the case before cannot pass for this one's. It also lets
        // the position past the list prove that nothing is said.
        list->PurchaseMessage->text.clear();
        buy(c.op, c.position);
        EXPECT_EQ(list->PurchaseMessage->text, c.said);
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(diamonds(), c.diamondsAfter);
        // Position 3 has no product to look at, so that case checks only the money and the
        // message.
        if (c.position < 3) {
            EXPECT_EQ(list->Products[c.position].PurchasedCount, c.countAfter);
            EXPECT_EQ(world.prefs().getInt("Product" + std::to_string(c.position)), c.countAfter);
        }
        if (*c.reason) {
            EXPECT_EQ(log.count(c.reason), refusalsBefore + 1);
        }
        // The helmet is the one product with a display. Its case is a refusal, so the owned
        // picture has to stay hidden.
        if (c.position == 1) {
            EXPECT_EQ(active("HelmetOwned"), c.countAfter == 1);
        }
    }
}

TEST_F(Products, OnlyACoinPurchaseCountsTheRatingEvent) {
    {
        engine::World::BuildScope build(world);
        auto* rating = world.createObject("Rating")->addComponent<RatingSystem>();
        // The event's count is stored under the event's own name, which the check below reads.
        rating->RatingEvents = {{"AnyCoinPurchase", 100}};
    }
    // 100 coins pay for exactly one Fuel and 10 diamonds for one pair of Gloves. Of the three
    // calls below the first two succeed and only the first is paid in coins, so the event counts
    // 1.
    world.prefs().setInt("TotalCoins", 100);
    world.prefs().setInt("TotalDiamonds", 10);
    start();
    buy("PurchaseProductWithCoinsWithProductId", 0);
    buy("PurchaseProductWithDiamondsWithProductId", 2);
    buy("PurchaseProductWithCoinsWithProductId", 0);  // refused: no coins left
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(world.prefs().getInt("AnyCoinPurchase"), 1);
    // Instance is static and would otherwise point to a destroyed object once this test's world is
    // gone.
    RatingSystem::Instance = nullptr;
}

TEST_F(Products, AnOwnedProductIsRefusedASecondTimeAndCostsNothing) {
    // 1200 - 500 leaves 700, still enough for a second helmet. The second refusal can therefore
    // only come from owning it, not from a lack of coins.
    world.prefs().setInt("TotalCoins", 1200);
    start();
    EXPECT_TRUE(active("HelmetLocked"));
    EXPECT_FALSE(active("HelmetOwned"));
    buy("PurchaseProductWithCoinsWithProductId", 1);
    EXPECT_EQ(coins(), 700);
    EXPECT_TRUE(active("HelmetOwned"));
    EXPECT_FALSE(active("HelmetLocked"));
    buy("PurchaseProductWithCoinsWithProductId", 1);
    EXPECT_EQ(coins(), 700);
    EXPECT_EQ(log.count("Out 3"), 1);
    EXPECT_EQ(list->PurchaseMessage->text, "Helmet IS YOURS ALREADY");
    EXPECT_EQ(world.prefs().getInt("Product1"), 1);
}

// Adds a gift card to the product list. The base constructor has already run, so the list that
// takes the product gifts exists before the card does.
class GiftCard : public Products {
protected:
    GiftCard() {
        engine::World::BuildScope build(world);
        engine::GameObject* o = world.createObject("GiftCard");
        card = o->addComponent<RandomCardGiftGenerator>();
        // The label is not assigned to the card, which has to find it itself; result() looks it up
        // by the same name.
        text("RandomCardResult");
        card->DoneButton = world.createObject("Done");
        card->Buttons = {world.createObject("Card0"), world.createObject("Card1")};
        // Tier t gives product 0, 5 + t diamonds or 100 (t + 1) coins.
        for (int t = 0; t < 4; ++t) card->Tiers.push_back({{0}, {5 + t}, {100 * (t + 1)}, t});
    }
    std::string result() {
        return world.find("RandomCardResult")->getComponent<engine::ScreenText>()->text;
    }
    RandomCardGiftGenerator* card = nullptr;
};

TEST_F(GiftCard, TheTierFollowsTheLevelAndStaysInsideTheList) {
    // The results follow level * tiers / levels, truncated and then kept within 0 and tiers - 1.
    // With 3 tiers over 10 levels, level 3 gives 0.9 and so tier 0, level 4 gives 1.2 and so tier
    // 1, and level 7 gives 2.1 and so tier 2. Level 12 gives 3.6, which is cut back to tier 2.
    const struct {
        int level, levels, tiers, tier;
    } cases[] = {
        {9, 10, 4, 3},  // 3.6 truncated
        {0, 10, 3, 0},
        {3, 10, 3, 0},
        {4, 10, 3, 1},
        {6, 10, 3, 1},
        {7, 10, 3, 2},
        {9, 10, 3, 2},
        {12, 10, 3, 2},  // past the last level: the last tier, not
                         // one past the list
        {5, 0, 3, 0},    // no level count yet: no division by zero
        {-2, 10, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RandomCardGiftGenerator::tierForLevel(c.level, c.levels, c.tiers), c.tier)
            << c.level << "/" << c.levels << " of " << c.tiers << " tiers";
}

TEST_F(GiftCard, AGiftIsGivenOnceShownAndTheCardsMakeWayForDone) {
    start();
    EXPECT_FALSE(active("Done"));
    // Level 9 of 10 with the fixture's four tiers gives 3.6, so tier 3.
    world.prefs().setInt("SelectedLevel", 9);
    world.prefs().setInt("TotalLevels", 10);
    // Over many gifts from the last tier every kind comes up, each with the last tier's amount.
    int products = 0, coinGifts = 0, diamondGifts = 0;
    for (int i = 0; i < 60; ++i) {
        const int coinsBefore = coins(), diamondsBefore = diamonds();
        const int countBefore = world.prefs().getInt("Product0");
        world.find("GiftCard")->sendMessage("GiveRandomGiftWithSelectedLevel");
        world.runFrames(1, kStep);
        // The kind drawn is not reported, so it is told from which balance moved.
        if (coins() != coinsBefore) {
            ++coinGifts;
            EXPECT_EQ(coins() - coinsBefore, 400);
            EXPECT_EQ(result(), "Congratulations You Have Recieved 400 Coins");
        } else if (diamonds() != diamondsBefore) {
            ++diamondGifts;
            EXPECT_EQ(diamonds() - diamondsBefore, 8);
            EXPECT_EQ(result(), "Congratulations You Have Recieved 8");
        } else {
            // Neither balance moved, so this has to be a product. A call that gave nothing would
            // also land here and fail, because the count would not have risen.
            ++products;
            EXPECT_EQ(world.prefs().getInt("Product0"), countBefore + 1);
            // The stored count and the one the list holds in memory have to rise together, or the
            // list would show an old number.
            EXPECT_EQ(list->Products[0].PurchasedCount, countBefore + 1);
            EXPECT_EQ(result(), "Congratulations You Have Recieved Fuel");
        }
    }
    EXPECT_GT(products, 5);
    EXPECT_GT(coinGifts, 5);
    EXPECT_GT(diamondGifts, 5);
    EXPECT_FALSE(active("Card0"));
    EXPECT_TRUE(active("Done"));
}

TEST_F(GiftCard, BadTiersGiveNothingAndSayWhy) {
    // Tier 0 has nothing to draw from. Tier 1 holds only product 7, so the draw cannot avoid it,
    // and the list ends at position 2.
    card->Tiers = {{{}, {}, {}, 0}, {{7}, {}, {}, 1}};
    start();
    card->GiveRandomGiftFromTier(0);
    card->GiveRandomGiftFromTier(1);  // a product the list does not hold
    // The tiers here are 0 and 1, so 5 is past the end.
    card->GiveRandomGiftFromTier(5);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(diamonds(), 0);
    // Each bad call logs its own reason exactly once, with the tier's number in it, so a mistake
    // in the setup can be traced to its tier.
    EXPECT_EQ(log.count("Gift card: tier 0 has no rewards; nothing given"), 1);
    EXPECT_EQ(log.count("Gift card: tier 1 names product 7, which the product list does not hold; "
                        "nothing given"),
              1);
    EXPECT_EQ(log.count("Gift card: no tier 5 (2 tiers); nothing given"), 1);
}

}  // namespace
