// The score factor bought on the store's factor row: the first visit's write-back, the label
// and price, the top factor, and the ride's use of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "garage/single_purchase.h"
#include "garage/store_fixture.h"

namespace {

// Buys the score factor by taps in the store scene and checks that the stored keys, the texts and
// the visible objects agree. open() wipes the prefs and reloads the scene, so a case starts only
// from the keys it passes; play() then runs taps timed from that moment. The guard at the top
// factor is tried through direct calls, and the price rule without a scene.
class FactorTest : public storetest::StoreFixture {
protected:
    SinglePurchase* factor() { return world.findObjectOfType<SinglePurchase>(); }
};

TEST_F(FactorTest, TheFirstVisitStoresFactorOneAndOffersTwoForItsPrice) {
    const struct {
        const char* name;
        std::optional<int> stored;
        int factor;
        const char* label;
        const char* price;
    } cases[] = {
        {"fresh install", std::nullopt, 1, "2X", "2250"},
        {"stored 0", 0, 1, "2X", "2250"},
        {"damaged store", -3, 1, "2X", "2250"},
        {"factor 3", 3, 3, "4X", "6750"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh install is a missing key, not a stored 0, so the key is left out and the 1
        // expected below has to come from the scene.
        if (c.stored)
            open({{"MultiplierValue", *c.stored}});
        else
            open({});
        EXPECT_EQ(key("MultiplierValue"), c.factor);
        // The label names the factor on offer while the price follows the one held: with 3 stored,
        // 3 + 1 gives 4X and 3 * 2250 gives 6750.
        EXPECT_EQ(textOf("NextFactor"), c.label);
        EXPECT_EQ(textOf("FactorPriceSlot"), c.price);
        EXPECT_TRUE(shown("BuyMultiplierFactor"));
        EXPECT_FALSE(shown("FactorFullyUpgraded"));
        EXPECT_TRUE(log.contains("Multiplier value is ..........." + std::to_string(c.factor)));
    }
}

TEST_F(FactorTest, BuyingRaisesTheFactorUpToTheMaximum) {
    const struct {
        const char* name;
        int factor, balance;
        bool bought;
        int factorAfter, balanceAfter;
        const char* label;
        int priceAfter;
    } cases[] = {
        {"1 to 2", 1, 2250, true, 2, 0, "3X", 4500},
        {"4 to the maximum 5", 4, 9500, true, 5, 500, "5X", 11250},
        {"one coin short", 2, 4499, false, 2, 4499, "3X", 4500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({{"MultiplierValue", c.factor}, {"TotalCoins", c.balance}});
        play("0.1 tap BuyMultiplierFactor\n", 0.3);
        // The balance is judged at the first tap: 4499 is one short of 2 * 2250 = 4500, so the
        // refusal opens instead of the purchase dialog.
        EXPECT_EQ(shown("MultiplierFactorDialog"), c.bought);
        EXPECT_EQ(shown("NotEnoughCoinsDialog"), !c.bought);
        play(c.bought ? "0.1 tap BuyMultiplierFactorYes\n" : "0.1 tap NotEnoughCoinsOk\n", 0.3);
        EXPECT_FALSE(shown("MultiplierFactorDialog"));
        EXPECT_FALSE(shown("NotEnoughCoinsDialog"));
        EXPECT_EQ(key("MultiplierValue"), c.factorAfter);
        EXPECT_EQ(key("TotalCoins"), c.balanceAfter);
        EXPECT_EQ(textOf("StoreCoins"), std::to_string(c.balanceAfter));
        EXPECT_EQ(textOf("NextFactor"), c.label);
        // At the top the price field still works out as 5 * 2250 = 11250, although its slot is
        // hidden.
        EXPECT_EQ(factor()->Multiplierprice, c.priceAfter);
        const bool top = c.factorAfter == 5;
        EXPECT_EQ(shown("BuyMultiplierFactor"), !top);
        EXPECT_EQ(shown("FactorPriceSlot"), !top);
        EXPECT_EQ(shown("FactorFullyUpgraded"), top);
    }
}

TEST_F(FactorTest, AtTheMaximumNothingMoreIsSoldOrCharged) {
    open({{"MultiplierValue", 5}, {"TotalCoins", 50000}});
    EXPECT_EQ(textOf("NextFactor"), "5X");
    EXPECT_FALSE(shown("BuyMultiplierFactor"));
    // The button is hidden here, so both operations are called directly; each must refuse by
    // itself.
    play(
        "0.1 call SinglePurchase.multiplierPurchase\n"
        "0.2 call SinglePurchase.multiplierPurchaseYesClick\n",
        0.4);
    EXPECT_EQ(key("MultiplierValue"), 5);
    EXPECT_EQ(key("TotalCoins"), 50000);
    EXPECT_FALSE(shown("MultiplierFactorDialog"));
}

TEST_F(FactorTest, PriceIsTheFactorTimes2250AndHugeFactorsDoNotOverflow) {
    EXPECT_EQ(SinglePurchase::priceFor(1), 2250);
    EXPECT_EQ(SinglePurchase::priceFor(5), 11250);
    // 2000000000 * 2250 does not fit an int, so the price has to stop at the largest int instead
    // of wrapping to a negative one.
    EXPECT_EQ(SinglePurchase::priceFor(2000000000), 2147483647);
}

TEST_F(FactorTest, PlayOpensTheRideASecondLater) {
    open({});
    // The tap comes at 0.1 s and the check at 0.5 s, so the store is still loaded; the next second
    // passes the switch due at about 1.1 s.
    play("0.1 tap StorePlay\n", 0.5);
    EXPECT_TRUE(shown("LoadingSpin"));
    EXPECT_EQ(world.sceneName(), "StoreTest");
    play("", 1.0);
    EXPECT_EQ(world.sceneName(), "GamePlay");
}

}  // namespace
