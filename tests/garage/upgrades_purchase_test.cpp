// The power-up upgrades bought by tapping the store's buttons: levels, prices, the marks, the
// not-enough-coins dialog, the top level, and the next ride's durations.
#include <gtest/gtest.h>

#include <string>

#include "garage/store_fixture.h"
#include "garage/upgrades_purchase.h"
#include "ride/game_play_controller.h"
#include "ride/power_ups_controller.h"

namespace {

using storetest::kStep;

// Drives the store panel by scripted taps and checks both what is stored and what is drawn. In
// these tests open() seeds levels and coins, play() taps the buttons, and the stored keys are then
// read back, in most tests with the dialogs too. Because open() wipes the store first, cases in
// one loop don't leak into each other. The helpers below find the panel in the loaded scene, so
// they work only after open(). The last test carries bought levels on into a ride in the same
// world.
class UpgradesTest : public storetest::StoreFixture {
protected:
    UpgradesPurchase* shop() { return world.findObjectOfType<UpgradesPurchase>(); }
    // Counts by each mark's own active flag, while shown() also needs the parents to be active.
    int marksShown(const UpgradesPurchase::Marks& marks) {
        int n = 0;
        for (const auto& m : marks) n += m->activeSelf() ? 1 : 0;
        return n;
    }
    // Any name other than "Magnet" or "Multiplier" reads the Boost text, and marksOf() falls
    // through the same way, so a new power needs a branch in both.
    std::string priceOf(const std::string& power) {
        UpgradesPurchase* s = shop();
        return (power == "Magnet"       ? s->MagnetPriceText
                : power == "Multiplier" ? s->MultiplierPriceText
                                        : s->BoostPriceText)
            ->text;
    }
    const UpgradesPurchase::Marks& marksOf(const std::string& power) {
        UpgradesPurchase* s = shop();
        return power == "Magnet"       ? s->MagnetPurchasedImage
               : power == "Multiplier" ? s->MultiplierPurchasedImage
                                       : s->BoostPurchasedImage;
    }
};

// Together the rows cover the price at each level: 500 from level 0, then 1500, 3000 and 10000. A
// balance equal to the price is enough, while 2999 against 3000 is refused. Multiplier at level 1
// with 1600 coins pays 1500, keeps 100 and then shows 3000. At level 4 the price text reads "0".
TEST_F(UpgradesTest, TappingUpgradeThenYesBuysTheNextLevelWhenTheBalanceCoversIt) {
    const struct {
        const char* name;
        const char* power;
        int level, balance;
        const char* priceBefore;
        bool bought;
        int levelAfter, balanceAfter;
        const char* priceAfter;
    } cases[] = {
        {"magnet 3 to 4 for 10000", "Magnet", 3, 10000, "10000", true, 4, 0, "0"},
        {"boost 0 to 1 with exactly 500", "Boost", 0, 500, "500", true, 1, 0, "1500"},
        {"multiplier 1 to 2", "Multiplier", 1, 1600, "1500", true, 2, 100, "3000"},
        {"magnet 2 to 3", "Magnet", 2, 3000, "3000", true, 3, 0, "10000"},
        {"multiplier 2 one coin short", "Multiplier", 2, 2999, "3000", false, 2, 2999, "3000"},
        {"boost 3 with nothing", "Boost", 3, 0, "10000", false, 3, 0, "10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string power = c.power;
        // The power's name is the stem of the stored key and of the scene's object names: "Magnet"
        // gives "MagnetPurchaseCount", "UpgradeMagnet" and "MagnetPurchaseDialog".
        const std::string levelKey = power + "PurchaseCount";
        open({{levelKey.c_str(), c.level}, {"TotalCoins", c.balance}});
        EXPECT_EQ(priceOf(power), c.priceBefore);
        // One mark is lit even at level 0, so level 3 shows four and the top level five.
        EXPECT_EQ(marksShown(marksOf(power)), c.level + 1);
        EXPECT_FALSE(shown("NotEnoughCoinsDialog"));

        play("0.1 tap Upgrade" + power + "\n", 0.3);
        // The first tap only picks a dialog: the question when the coins suffice, the refusal
        // otherwise. Coins and level are checked after the second tap.
        EXPECT_EQ(shown(power + "PurchaseDialog"), c.bought);
        EXPECT_EQ(shown("NotEnoughCoinsDialog"), !c.bought);
        if (c.bought) {
            // The question says what the level costs and what the balance keeps.
            std::string question = "<no price>";
            // The text is picked by its object's name, "Price". If none matches, the placeholder
            // stays and the comparison fails with a readable message.
            for (auto* t : object(power + "PurchaseDialog")
                               ->getComponentsInChildren<engine::ScreenText>(true))
                if (t->gameObject().name == "Price") question = t->text;
            EXPECT_EQ(question, std::string("The next level costs ") + c.priceBefore +
                                    " coins.\nYou have " + std::to_string(c.balance) + "; " +
                                    std::to_string(c.balanceAfter) + " will be left.");
            play("0.1 tap Upgrade" + power + "Yes\n", 0.3);
        } else {
            EXPECT_EQ(textOf("NotEnoughCoinsDialog"), "NOT ENOUGH COINS");
            play("0.1 tap NotEnoughCoinsOk\n", 0.3);
        }
        EXPECT_FALSE(shown(power + "PurchaseDialog"));
        EXPECT_FALSE(shown("NotEnoughCoinsDialog"));
        EXPECT_EQ(key(levelKey.c_str()), c.levelAfter);
        EXPECT_EQ(key("TotalCoins"), c.balanceAfter);
        EXPECT_EQ(textOf("StoreCoins"), std::to_string(c.balanceAfter));
        EXPECT_EQ(priceOf(power), c.priceAfter);
        EXPECT_EQ(marksShown(marksOf(power)), c.levelAfter + 1);
        // At level 4 the button and the price slot give way to the "Upgraded" object; below it the
        // reverse holds.
        const bool top = c.levelAfter == 4;
        EXPECT_EQ(shown("Upgrade" + power), !top);
        EXPECT_EQ(shown(power + "PriceSlot"), !top);
        EXPECT_EQ(shown(power + "Upgraded"), top);
    }
}

TEST_F(UpgradesTest, NoCloseTheDialogWithoutBuying) {
    // Boost has no stored level here and counts as level 0, so 5000 coins would easily cover its
    // 500.
    open({{"TotalCoins", 5000}});
    play("0.1 tap UpgradeBoost\n0.3 tap UpgradeBoostNo\n", 0.5);
    EXPECT_FALSE(shown("BoostPurchaseDialog"));
    EXPECT_EQ(key("BoostPurchaseCount"), 0);
    EXPECT_EQ(key("TotalCoins"), 5000);
}

TEST_F(UpgradesTest, TheTopLevelCannotBeBoughtPast) {
    // With 100000 coins the balance can't be the reason for a refusal; only the level can.
    open({{"MagnetPurchaseCount", 4}, {"TotalCoins", 100000}});
    EXPECT_FALSE(shown("UpgradeMagnet"));
    EXPECT_TRUE(shown("MagnetUpgraded"));
    // Not through the operations either (a dialog left open, a script).
    play(
        "0.1 call UpgradesPurchase.MagnetPurchase\n"
        "0.2 call UpgradesPurchase.MagnetPurchaseYesClick\n",
        0.4);
    EXPECT_FALSE(shown("MagnetPurchaseDialog"));
    EXPECT_EQ(key("MagnetPurchaseCount"), 4);
    EXPECT_EQ(key("TotalCoins"), 100000);
}

TEST_F(UpgradesTest, AYesAfterTheBalanceWentShortBuysNothing) {
    // The dialog opened with enough; the balance fell before the answer.
    open({{"TotalCoins", 1500}, {"MultiplierPurchaseCount", 1}});
    play("0.1 tap UpgradeMultiplier\n", 0.3);
    ASSERT_TRUE(shown("MultiplierPurchaseDialog"));
    // Written straight to the store while the dialog is open, so the Yes has to compare the price
    // of 1500 with the stored 1000, not with the balance seen at opening.
    world.prefs().setInt("TotalCoins", 1000);
    play("0.1 tap UpgradeMultiplierYes\n", 0.3);
    EXPECT_EQ(key("MultiplierPurchaseCount"), 1);
    EXPECT_EQ(key("TotalCoins"), 1000);
    EXPECT_TRUE(shown("NotEnoughCoinsDialog"));
}

TEST_F(UpgradesTest, AStoredLevelOutsideTheTableIsNotForSale) {
    // One value below and one above the levels 0 to 4. The stored number must also stay as it was,
    // not be clamped into range.
    for (int level : {-1, 7}) {
        SCOPED_TRACE(level);
        open({{"BoostPurchaseCount", level}, {"TotalCoins", 100000}});
        play("0.1 tap UpgradeBoost\n", 0.3);
        EXPECT_FALSE(shown("BoostPurchaseDialog"));
        EXPECT_EQ(key("BoostPurchaseCount"), level);
        EXPECT_EQ(key("TotalCoins"), 100000);
    }
}

TEST_F(UpgradesTest, TheNextRideRunsTheLevelBoughtHere) {
    // Exactly the two prices: 10000 for magnet 3 to 4 and 1500 for boost 1 to 2.
    open({{"MagnetPurchaseCount", 3}, {"BoostPurchaseCount", 1}, {"TotalCoins", 11500}});
    play(
        "0.1 tap UpgradeMagnet\n0.3 tap UpgradeMagnetYes\n"
        "0.5 tap UpgradeBoost\n0.7 tap UpgradeBoostYes\n",
        0.9);
    ASSERT_EQ(key("MagnetPurchaseCount"), 4);
    ASSERT_EQ(key("BoostPurchaseCount"), 2);
    ASSERT_EQ(key("TotalCoins"), 0);

    play("0.0 scene GamePlay 7\n", 0.2);
    ASSERT_EQ(world.sceneName(), "GamePlay");
    PowerUpsController* p = controller()->powerUpsHandler.get();
    ASSERT_NE(p, nullptr);
    // Seconds for magnet level 4, boost level 2 and the multiplier, which was never bought and
    // runs its level 0 time.
    EXPECT_EQ(p->magnetPowerTime, 23.0f);
    EXPECT_EQ(p->boostPowerTime, 9.0f);
    EXPECT_EQ(p->multiplierTime, 7.0f);

    // A magnet taken on the road lasts the level-4 time.
    ghostRider();
    {
        engine::World::BuildScope build(world);
        world.instantiate(controller()->powerPickups[0])
            ->transform()
            .setPosition(bike()->transform().position() + glm::vec3(0.0f, 2.5f, 6.0f));
    }
    ASSERT_TRUE(stepUntil([&] { return p->isMagnetPowerStarted; }, 2));
    const double taken = world.time().time;
    ASSERT_TRUE(stepUntil([&] { return !p->isMagnetPowerStarted; }, 30));
    // The start and the end are each noticed only on a step boundary, hence the two steps of
    // tolerance.
    EXPECT_NEAR(world.time().time - taken, 23.0, 2 * kStep);
}

}  // namespace
