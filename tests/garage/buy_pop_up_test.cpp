// The ray-cast buy pop-up and the balance read-outs, on small fixtures of their own.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "engine/world.h"
#include "garage/buy_pop_up.h"
#include "garage/coins_controller.h"
#include "garage/coins_diamonds_display_count.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Input source fed by the test. Closures queued in next touch the world's input only when the
// world polls, so a press or release arrives inside a frame, as a real pointer event would.
class Pointer final : public engine::InputSource {
public:
    // Each queued closure runs once, in the order it was added, and is then dropped. A closure
    // must not add to next itself, since growing the vector could invalidate the loop over it.
    void poll(engine::World& world) override {
        for (auto& f : next) f(world.input());
        next.clear();
    }
    std::vector<std::function<void(engine::Input&)>> next;
};

class BuyPopUpTest : public testing::Test {
protected:
    BuyPopUpTest() {
        world.setInputSource(&pointer);
        auto* cameraObject = world.createObject("UICamera");
        camera = cameraObject->addComponent<engine::Camera>();
        // Three boxes at the same depth, centres 1.5 apart. Frame stands between the two answers
        // as something the ray can hit that is neither YES nor NO.
        for (auto [name, x] : {std::pair{"YES", -1.5f}, std::pair{"NO", 1.5f}, {"Frame", 0.0f}}) {
            auto* o = world.createObject(name);
            o->transform().localPosition = {x, 0.0f, 8.0f};
            o->addComponent<engine::BoxCollider>(glm::vec3(1.0f));
        }
        menu = world.createObject("BikesMenu");
        // The menu starts hidden so that the tests can see the pop-up bring it back.
        menu->setActive(false);
        popUp = world.createObject("BuyPopUp");
        cost = world.createObject("Cost")->addComponent<engine::TextMesh>();
        auto* b = popUp->addComponent<buyPopUP>();
        b->costText = cost;
        b->BIKESelectionMenu = menu;
        b->uiCamera = camera;
    }
    // Clicks the named object by projecting its world position to the screen, pressing there in
    // one frame and releasing in the next. The object must exist, as the result of find is used
    // unchecked.
    void release(const char* on) {
        const glm::vec3 at = camera->worldToScreenPoint(world.find(on)->transform().position());
        pointer.next.push_back([at](engine::Input& in) { in.pointerPress({at.x, at.y}); });
        world.runFrames(1, kStep);
        pointer.next.push_back([at](engine::Input& in) { in.pointerRelease({at.x, at.y}); });
        world.runFrames(1, kStep);
    }

    engine::World world;
    Pointer pointer;
    engine::Camera* camera = nullptr;
    engine::GameObject* menu = nullptr;
    engine::GameObject* popUp = nullptr;
    engine::TextMesh* cost = nullptr;
};

TEST_F(BuyPopUpTest, YesBuysTheSelectedBikeWhenTheBalancePays) {
    const struct {
        int coins, cost;
        // The rows are an exact balance (3000 - 3000 leaves 0), one coin too few, and a negative
        // cost, which would raise 100 coins to 150 if it were subtracted.
        bool bought;
    } cases[] = {{3000, 3000, true}, {2999, 3000, false}, {100, -50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Without the wipe, the purchase flags set by the first row would still read 1 in the
        // refused rows.
        world.prefs().deleteAll();
        world.prefs().setInt("TotalCoins", c.coins);
        // The selected number becomes part of the keys checked below: 3 gives isBIKE3Purchased and
        // LockBus3.
        world.prefs().setInt("SelectedBus", 3);
        buyPopUP::BIKECost = c.cost;
        popUp->setActive(false);  // opened afresh with this cost
        popUp->setActive(true);
        menu->setActive(false);
        world.runFrames(1, kStep);
        EXPECT_EQ(cost->text, " " + std::to_string(c.cost));
        release("YES");
        EXPECT_EQ(world.prefs().getInt("TotalCoins"), c.bought ? c.coins - c.cost : c.coins);
        EXPECT_EQ(world.prefs().getInt("isBIKE3Purchased"), c.bought ? 1 : 0);
        EXPECT_EQ(world.prefs().getInt("LockBus3"), c.bought ? 1 : 0);
        // YES closes the pop-up and returns to the menu whether or not the purchase went through.
        EXPECT_FALSE(popUp->activeSelf());
        EXPECT_TRUE(menu->activeSelf());
    }
    // The cost is static and outlives this fixture, so it is put back for later tests.
    buyPopUP::BIKECost = 0;
}

TEST_F(BuyPopUpTest, NoClosesAndOtherHitsDoNothing) {
    world.prefs().setInt("TotalCoins", 5000);
    buyPopUP::BIKECost = 1000;
    world.runFrames(1, kStep);
    release("Frame");
    EXPECT_TRUE(popUp->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    release("NO");
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(menu->activeSelf());
    // 5000 would have covered the cost of 1000, so the unchanged balance comes from the answer NO
    // and not from a lack of coins.
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 5000);
    buyPopUP::BIKECost = 0;
}

TEST(BalanceReadouts, FollowTheStoreEveryFrameWhereTheyHaveAText) {
    engine::World world;
    auto* coins = world.createObject("Coins")->addComponent<engine::ScreenText>();
    auto* diamonds = world.createObject("Diamonds")->addComponent<engine::ScreenText>();
    auto* one = world.createObject("One")->addComponent<CoinsController>();
    one->TotalCoinsText = coins;
    auto* both = world.createObject("Both")->addComponent<CoinsDiamondsDisplayCount>();
    both->DiamondsCountDisplay = diamonds;  // no coin read-out: skipped
    world.prefs().setInt("TotalCoins", 1234);
    world.prefs().setInt("TotalDiamonds", -5);
    world.runFrames(1, kStep);
    EXPECT_EQ(one->TotalCoins, 1234);
    EXPECT_EQ(coins->text, "1234");
    EXPECT_EQ(diamonds->text, "-5");
    // Changing the store between two frames shows that the text is read again and not only filled
    // in at the start.
    world.prefs().setInt("TotalCoins", 7);
    world.runFrames(1, kStep);
    EXPECT_EQ(coins->text, "7");
}

}  // namespace
