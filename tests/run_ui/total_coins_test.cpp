// The coin keeper of the menu and shop screens: the banked balance in "TotalCoins", shown as
// plain digits, added to and deducted from, and the store wiped by ClearCoins.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "ride/ride_fixture.h"
#include "run_ui/total_coins.h"

namespace {

// Runs a TotalCoins keeper in a small world and checks that the stored balance, the keeper's own
// count and the text agree. A test puts a balance in the world's prefs, builds a keeper, steps a
// frame so that it starts, then calls it or presses a key and compares the three. The current
// keeper is a static that outlives each test's world, so TearDown clears it. Tests that build
// several keepers share one store between them, so the order of their passes matters.
class KeeperTest : public ::testing::Test {
protected:
    void SetUp() override { world.setInputSource(&input); }
    void TearDown() override { TotalCoins::staticInstance = nullptr; }

    // Wires the text before returning and runs no frame, so a test can still change the keeper
    // before its first step.
    TotalCoins* keeper(const std::string& name = "Coins") {
        engine::World::BuildScope build(world);
        engine::GameObject* o = world.createObject(name);
        auto* k = o->addComponent<TotalCoins>();
        k->coinsTxt = o->addComponent<engine::TextMesh>();
        return k;
    }
    int stored() { return world.prefs().getInt("TotalCoins"); }

    // Declared before the world, so it is built first and destroyed last, and the world's whole
    // life falls inside the capture.
    engine::ScopedLogCapture log;
    engine::World world;
    ridetest::ScriptedInput input;
};

TEST_F(KeeperTest, StartShowsTheStoredBalanceAndBecomesTheCurrentKeeper) {
    const struct {
        bool stored;
        int balance;
        const char* shown;
    } cases[] = {{false, 0, "0"}, {true, 1250, "1250"}, {true, -40, "-40"}};
    // Keepers of earlier passes stay alive, so each pass also checks that the newest takes over
    // the static. The row with nothing stored has to come first, because later rows leave a
    // balance behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.stored) world.prefs().setInt("TotalCoins", c.balance);
        TotalCoins* k = keeper();
        world.step(1.0f / 60);
        EXPECT_EQ(TotalCoins::staticInstance.get(), k) << "the latest keeper to start";
        EXPECT_EQ(k->totalCoins, c.balance);
        EXPECT_EQ(k->getCoinCount(), c.balance);
        EXPECT_EQ(k->coinsTxt->text, c.shown);
    }
}

TEST_F(KeeperTest, AddAndDeductChangeTheStoreAndRefreshTheText) {
    const struct {
        const char* name;
        int start;
        int add, deduct;  // applied in this order
        int after;
    } cases[] = {
        {"add", 100, 50, 0, 150},
        {"deduct", 100, 0, 30, 70},
        {"deduct then add the same", 100, 25, 25, 100},
        {"deduct past zero is stored as is", 10, 0, 25, -15},
        {"add past the top stops there", INT_MAX - 5, 10, 0, INT_MAX},
        {"deduct past the bottom stops there", INT_MIN + 5, 0, 10, INT_MIN},
    };
    TotalCoins* k = keeper();
    world.step(1.0f / 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written behind the keeper's back: in the first row it started at 0, so reaching 150
        // proves that it works from the store and not from its own count.
        world.prefs().setInt("TotalCoins", c.start);
        k->deductCoins(c.deduct);
        k->AddCoins(c.add);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(k->totalCoins, c.after);
        EXPECT_EQ(k->coinsTxt->text, std::to_string(c.after));
    }
    // INT_MAX - 5 + 10 is 2147483652. The underflowing row goes past the other limit with a
    // different number, so this line is expected once.
    EXPECT_EQ(log.count("TotalCoins: balance 2147483652 is out of range; kept at the limit"), 1);
}

TEST_F(KeeperTest, ClearCoinsWipesTheWholeStore) {
    world.prefs().setInt("TotalCoins", 900);
    world.prefs().setInt("SelectedBus", 3);
    world.prefs().setInt("MagnetPurchaseCount", 2);
    world.prefs().setFloat("BestDistance", 1234.5f);
    TotalCoins* k = keeper();
    world.step(1.0f / 60);
    k->ClearCoins();
    EXPECT_TRUE(world.prefs().all().empty());
    EXPECT_EQ(k->totalCoins, 0);
    EXPECT_EQ(k->coinsTxt->text, "0");
}

TEST_F(KeeperTest, KeyGAddsAThousandOnlyWhereTheShortcutIsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        world.prefs().setInt("TotalCoins", 5);
        TotalCoins* k = keeper();
        k->developerShortcut = on;
        world.step(1.0f / 60);
        input.press("g");
        world.runFrames(4);  // held down: one press adds once
        input.release("g");
        world.step(1.0f / 60);
        EXPECT_EQ(stored(), on ? 1005 : 5);
        EXPECT_EQ(k->coinsTxt->text, on ? "1005" : "5");
        // Left alive, the first keeper still has its shortcut on and would add its thousand in the
        // second pass, where 5 must stay 5.
        world.destroy(&k->gameObject());
    }
}

}  // namespace
