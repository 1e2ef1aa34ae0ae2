// The stock page: nitrous and magnet units bought by tapping the 3D keys through the page's
// camera (or through the focusable screen buttons over them), the full stocks, a short
// balance, and the back key.
#include <gtest/gtest.h>

#include <string>

#include "engine/button.h"
#include "engine/headless_audio_device.h"
#include "engine/audio.h"
#include "engine/mesh_renderer.h"
#include "engine/screen_point.h"
#include "engine/text_mesh.h"
#include "garage/purchase_items.h"
#include "garage/store_fixture.h"

namespace {

// Opens the store on its stock page and drives it with timed scripts. Expected results are read
// from the stored counts and from what the page displays.
class StockTest : public storetest::StoreFixture {
protected:
    // Opens the store with the given stored values, then moves from the upgrades to the stock
    // page. A failed ASSERT here returns from this helper only, so the calling test still runs on.
    void openStock(std::initializer_list<std::pair<const char*, int>> keys) {
        open(keys);
        play("0.1 tap OpenStock\n", 0.3);
        ASSERT_TRUE(shown("StockPage"));
        ASSERT_FALSE(shown("UpgradesPage"));
    }
    // Looked up on each call, so the loop over cases keeps no pointer from an earlier opening of
    // the store.
    PurchaseItems* items() { return world.findObjectOfType<PurchaseItems>(); }
    // Counts the magnet marks that are switched on. It checks how many are lit, not which ones.
    int marksShown() {
        int n = 0;
        for (const auto* m : {&items()->MagnetPower1, &items()->MagnetPower2,
                              &items()->MagnetPower3, &items()->MagnetPower4})
            n += (*m)->activeSelf() ? 1 : 0;
        return n;
    }
    // Builds a script of taps 0.1 s apart, the first at 0.1 s: three taps fall at 0.1, 0.2 and
    // 0.3.
    std::string taps(const std::string& key, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += std::to_string(0.1 + 0.1 * i) + " tap " + key + "\n";
        return s;
    }
};

TEST_F(StockTest, TapsBuyUnitsUntilTheStockIsFullAndOnlyWhileTheCoinsLast) {
    // A nitrous unit costs 200 and a magnet 1000. With 500 coins and four taps, the balance goes
    // 500, 300, 100 and the last two taps buy nothing, leaving 2 units. At 99 units only the first
    // of three taps is charged, because 100 is the most the stock holds.
    const struct {
        const char* name;
        const char* key;
        int stock, balance, taps;
        int stockAfter, balanceAfter;
    } cases[] = {
        {"nitrous 99 to the full 100, then no more", "BuyNitrous", 99, 1000, 3, 100, 800},
        {"nitrous already full", "BuyNitrous", 100, 1000, 2, 100, 1000},
        {"nitrous on a short balance", "BuyNitrous", 5, 199, 2, 5, 199},
        {"nitrous while the coins last", "BuyNitrous", 0, 500, 4, 2, 100},
        {"magnets 3 to the full 4", "BuyMagnet", 3, 5000, 2, 4, 4000},
        {"magnets from none", "BuyMagnet", 0, 2000, 1, 1, 1000},
        {"magnets on a short balance", "BuyMagnet", 1, 999, 1, 1, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool nitrous = std::string(c.key) == "BuyNitrous";
        const char* stockKey = nitrous ? "NitrousCount" : "MagnetCount";
        openStock({{stockKey, c.stock}, {"TotalCoins", c.balance}});
        // Nitrous is displayed as a number, magnets as one lit mark for each unit held, so each
        // needs its own check.
        if (nitrous) {
            EXPECT_EQ(items()->NitrousCountTxt->text, std::to_string(c.stock));
        } else {
            EXPECT_EQ(marksShown(), c.stock);
        }
        // The run lasts 0.2 s past the last tap: three taps end at 0.3 and play stops at 0.5.
        play(taps(c.key, c.taps), 0.2 + 0.1 * c.taps);
        EXPECT_EQ(key(stockKey), c.stockAfter);
        EXPECT_EQ(key("TotalCoins"), c.balanceAfter);
        EXPECT_EQ(textOf("StoreCoins"), std::to_string(c.balanceAfter));
        if (nitrous) {
            EXPECT_EQ(items()->NitrousCountTxt->text, std::to_string(c.stockAfter));
        } else {
            EXPECT_EQ(marksShown(), c.stockAfter);
        }
        // The last key hit is recorded even when the tap bought nothing, as in the rows with a
        // full stock or a short balance.
        EXPECT_EQ(items()->hitObjName, c.key);
    }
}

TEST_F(StockTest, AKeyShowsPushedInWhileHeldAndTheBackKeyReturnsToTheUpgrades) {
    openStock({});
    // The position is taken while the stock page is showing, and the same point serves for the
    // press and the release.
    const glm::vec2 at = engine::screenPointOf(world, *object("BackBtn")).value();
    PurchaseItems* page = items();
    // Reads the material afresh on each call, so one lambda serves before, during and after the
    // press.
    auto texture = [&] { return page->BackRender->material().texture; };
    EXPECT_EQ(texture(), "key");
    const std::string x = std::to_string(at.x), y = std::to_string(at.y);
    // Only the press is sent, so the key must change its look while the page stays open. Leaving
    // the page waits for the release.
    play("0.1 pointer down " + x + " " + y + "\n", 0.3);
    EXPECT_EQ(texture(), "keyPressed");
    EXPECT_TRUE(shown("StockPage"));
    play("0.1 pointer up " + x + " " + y + "\n", 0.3);
    EXPECT_EQ(texture(), "key");
    EXPECT_FALSE(shown("StockPage"));
    EXPECT_TRUE(shown("UpgradesPage"));
    // The back key makes no sound; the buy keys click on their press.
    EXPECT_EQ(world.audio().headless()->timesPlayed("buttonClick"), 0);
    play("0.1 tap OpenStock\n0.3 tap BuyMagnet\n", 0.5);
    // The count rises from 0 to exactly 1, so the OpenStock tap adds no click of its own.
    EXPECT_EQ(world.audio().headless()->timesPlayed("buttonClick"), 1);

    // A click quick enough to press and release within one frame buys and leaves the key up.
    world.prefs().setInt("TotalCoins", 200);
    const glm::vec2 n = engine::screenPointOf(world, *object("BuyNitrous")).value();
    const std::string nx = std::to_string(n.x) + " " + std::to_string(n.y);
    play("0.1 pointer down " + nx + "\n0.1 pointer up " + nx + "\n", 0.3);
    EXPECT_EQ(key("NitrousCount"), 1);
    EXPECT_EQ(key("TotalCoins"), 0);
    // The release must win over the press in the same frame, or the key would stay drawn as pushed
    // in.
    EXPECT_EQ(page->BuyNitrousRender->material().texture, "key");
}

TEST_F(StockTest, TheFocusableButtonsOverTheKeysBuyOnceAClick) {
    // Enough coins for every purchase here: 200 and 1000 for the two clicks leave 8800, and the
    // later tap leaves 8600.
    openStock({{"TotalCoins", 10000}});
    // Enter or a gamepad on the focused button clicks it.
    ASSERT_TRUE(object("BuyNitrousFocus")->getComponent<engine::Button>()->click());
    ASSERT_TRUE(object("BuyMagnetFocus")->getComponent<engine::Button>()->click());
    world.runFrames(1, storetest::kStep);
    EXPECT_EQ(key("NitrousCount"), 1);
    EXPECT_EQ(key("MagnetCount"), 1);
    EXPECT_EQ(key("TotalCoins"), 8800);
    // The pointer goes through them to the keys themselves, so a tap buys one unit, not two.
    play("0.1 tap BuyNitrous\n", 0.3);
    EXPECT_EQ(key("NitrousCount"), 2);
    EXPECT_EQ(key("TotalCoins"), 8600);
    // They lie over the keys they stand for.
    const glm::vec2 key3d = engine::screenPointOf(world, *object("BuyNitrous")).value();
    const engine::ScreenRect cover =
        engine::RectTransform::screenRectOf(*object("BuyNitrousFocus"));
    EXPECT_TRUE(cover.contains(key3d));
    // The width check rules out a button that contains the key's centre but is only a sliver over
    // it.
    EXPECT_GT(cover.width, 100.0f);
    ASSERT_TRUE(object("BackBtnFocus")->getComponent<engine::Button>()->click());
    world.runFrames(1, storetest::kStep);
    EXPECT_TRUE(shown("UpgradesPage"));
}

TEST_F(StockTest, APressOutsideTheViewOrOnAScreenElementTapsNoKey) {
    // With 10000 coins a stray hit on a buy key could pay for itself, so an unchanged balance
    // means that nothing was bought.
    openStock({{"TotalCoins", 10000}});
    // The header's balance lies outside the view; the keys' ray would still run on below it.
    const glm::vec2 header = engine::screenPointOf(world, *object("StoreCoins")).value();
    const std::string at = std::to_string(header.x) + " " + std::to_string(header.y);
    play("0.1 pointer down " + at + "\n0.2 pointer up " + at + "\n", 0.4);
    // The page has recorded no key as hit, which also covers keys that cost nothing, such as the
    // back key.
    EXPECT_EQ(items()->hitObjName, "");
    EXPECT_EQ(key("TotalCoins"), 10000);
}

TEST_F(StockTest, FreeCoinsOffersOnlyAWayBack) {
    open({{"TotalCoins", 300}});
    // Download is logged but leaves the page open and the balance alone. BACK is logged too, and
    // returns to the upgrades.
    play("0.1 tap FreeCoins\n0.3 tap Download\n", 0.5);
    EXPECT_TRUE(shown("FreeCoinsPage"));
    EXPECT_TRUE(log.contains("FreeCoinsPage    Download"));
    play("0.1 tap BACK\n", 0.3);
    EXPECT_TRUE(log.contains("FreeCoinsPage    BACK"));
    EXPECT_FALSE(shown("FreeCoinsPage"));
    EXPECT_TRUE(shown("UpgradesPage"));
    EXPECT_EQ(key("TotalCoins"), 300);
}

// The panel is closed from the stock page, so reopening it has to reset the page shown and not
// resume where it was left.
TEST_F(StockTest, ClosingThePanelAndOpeningItAgainStartsOnTheUpgrades) {
    openStock({});
    play("0.1 tap StoreClose\n", 0.3);
    EXPECT_FALSE(shown("StorePanel"));
    play("0.1 tap OpenStore\n", 0.3);
    EXPECT_TRUE(shown("StorePanel"));
    EXPECT_TRUE(shown("UpgradesPage"));
    EXPECT_FALSE(shown("StockPage"));
}

}  // namespace
